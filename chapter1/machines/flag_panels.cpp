#include "chapter1/machines/flag_panels.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/machines/machine_rules.h"
#include "platform/library.h"
#include "platform/render_service.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr int kClosed = 1, kOpen = 50;
constexpr double kOpenSeconds = 0.5;
constexpr double kFadeSeconds = 0.3;
constexpr double kCloseAfterFlagMs = 300;  // the cabinet closes itself so the crane can be watched
}  // namespace

// --- the popup --------------------------------------------------------------------------------

FlagPanelPopup::FlagPanelPopup(const char* boardName) : boardName_(boardName) {
  // The closing tween comes back to frame 1: the set-up runs once.
  cue(kClosed, [this] {
    stop();
    if (!notFirstTime_) setUp();
  });
}

void FlagPanelPopup::setUp() {
  notFirstTime_ = true;
  boxVisible = false;
  if (mg::Node* bg = child("bg")) {
    bg->visible = false;
    listenOn(bg, mg::ev::Click, this, &FlagPanelPopup::bgClick);
  } else {
    missing("bg");
  }
  if (mg::Node* butt = child("spintele_butt")) listenOn(butt, mg::ev::Click, this, &FlagPanelPopup::buttClick);
  else missing("spintele_butt");
  if (mg::Node* close = child("butt_close")) {
    close->visible = false;
    listenOn(close, mg::ev::Click, this, &FlagPanelPopup::bgClick);
  } else {
    missing("butt_close");
  }
}

void FlagPanelPopup::takeTaps(bool on) {
  if (mg::Node* bg = child("bg")) bg->mouseEnabled = on;
  if (auto* b = board()) b->mouseEnabled = b->mouseChildren = on;
}

FlagPanelBoard* FlagPanelPopup::board() const { return childAs<FlagPanelBoard>(boardName_); }

FlagPanelThumb* FlagPanelPopup::thumb() const {
  auto* loc = parent();
  return loc ? loc->childAs<FlagPanelThumb>("spintele_draw") : nullptr;
}

void FlagPanelPopup::showBox() {
  if (mg::Node* bg = child("bg")) bg->visible = true;
  if (auto* b = board()) b->visible = true;
  if (auto* t = thumb()) t->visible = false;
  takeTaps(true);
  if (openTween) openTween->kill();
  openTween = mg::Runtime::instance().tweens().to(this, kOpenSeconds, {{mg::Prop::Frame, double(kOpen)}},
                                                  {.ease = mg::ease::quartOut, .onComplete = [this] {
                                                     if (mg::Node* close = child("butt_close")) close->visible = true;
                                                   }});
  if (auto* root = chapterRoot()) root->layersDragEnabled2 = false;
  boxVisible = true;
}

void FlagPanelPopup::hideBox() {
  if (auto* t = thumb()) t->redrawBox();
  // Whatever is on its way out lets taps through at once: an arrow tapped just after the close
  // answers, and a tap on the dimmed place does not start the close again.
  takeTaps(false);
  if (mg::Node* close = child("butt_close")) close->visible = false;
  if (openTween) openTween->kill();
  openTween = mg::Runtime::instance().tweens().to(this, kOpenSeconds, {{mg::Prop::Frame, double(kClosed)}},
                                                  {.ease = mg::ease::quartOut, .onComplete = [this] {
                                                     if (mg::Node* bg = child("bg")) bg->visible = false;
                                                     if (auto* b = board()) b->visible = false;
                                                     if (auto* t = thumb()) t->visible = true;
                                                   }});
  if (auto* root = chapterRoot()) root->layersDragEnabled2 = true;
  boxVisible = false;
}

void FlagPanelPopup::bgClick() { hideBox(); }

// --- the boards ----------------------------------------------------------------------------------

FlagPanelThumb* FlagPanelBoard::thumb() const {
  auto* p = popup();
  return p ? p->thumb() : nullptr;
}

void FlagPanelBoard::armFlags(std::vector<const char*> extra) {
  for (const FlagHole& h : holes_) extra.push_back(h.flag);
  for (const char* name : extra) {
    mg::Node* flag = child(name);
    if (!flag) {
      missing(name);
      continue;
    }
    flag->buttonMode = true;
    listenOn(flag, mg::ev::Click, this, &FlagPanelBoard::takeFlag);
  }
}

void FlagPanelBoard::formatBox(const std::string& which) {
  formatBefore();
  const Progress p = progress();
  for (const FlagHole& h : holes_) {
    mg::Node* flag = child(h.flag);
    if (!flag) continue;
    if (!p.done(h.attr)) {
      flag->visible = false;
      continue;
    }
    flag->visible = true;
    flag->mouseEnabled = true;
    flag->alpha = 1;
    if (which == h.which) {
      // The picture already shows the flag standing; on the open board it fades in.
      if (auto* t = thumb()) t->redrawBox();
      flag->alpha = 0;
      fades_.push_back(mg::Runtime::instance().tweens().to(flag, kFadeSeconds, {{mg::Prop::Alpha, 1}},
                                                           {.ease = mg::ease::sineOut}));
    }
  }
  formatAfter(which);
}

void FlagPanelBoard::taken(mg::Node& flag) {
  for (const FlagHole& h : holes_)
    if (flag.name == h.flag) progress().set(h.attr, 0);
}

void FlagPanelBoard::takeFlag(mg::Event& e) {
  mg::Node* flag = e.currentTarget;
  if (!flag || !flag->mouseEnabled || !flag->visibleInTree()) return;
  flag->mouseEnabled = false;
  taken(*flag);
  if (auto* inv = inventory()) inv->addItem("menu_flag");
  else missing("inventory for the flag");
  // Only the fades still running are kept.
  std::erase_if(fades_, [](const mg::TweenPtr& t) { return !t || t->finished(); });
  fades_.push_back(mg::Runtime::instance().tweens().to(flag, kFadeSeconds, {{mg::Prop::Alpha, 0}},
                                                       {.ease = mg::ease::sineOut, .onComplete = [this] { formatBox(); }}));
}

// The tree cabinet -------------------------------------------------------------------------

MedisSpintele::MedisSpintele()
    : FlagPanelBoard({{"1", Attr::tree_box_flag1, "veliava1"},
                      {"2", Attr::tree_box_flag2, "veliava2"},
                      {"3", Attr::tree_box_flag3, "veliava3"}}) {
  cue(1, [this] { setUp(); });
}

void MedisSpintele::setUp() {
  Progress p = progress();
  // Every flag there is: carried, or standing in a hole of either panel. Fewer than two means one
  // was lost on some path: the spare flag is back behind the doors.
  flags_sk = 0;
  if (p.has(Attr::menu_flag) && p.integer(Attr::menu_flag) != 0) flags_sk += p.integer(Attr::menu_flag);
  for (Attr a : {Attr::tree_box_flag1, Attr::tree_box_flag2, Attr::tree_box_flag3, Attr::katapultas_box_flag1,
                 Attr::katapultas_box_flag2, Attr::katapultas_box_flag3, Attr::katapultas_box_flagp1,
                 Attr::katapultas_box_flagp2})
    if (p.has(a)) flags_sk += p.integer(a);
  if (machines::spareFlagBack(flags_sk)) p.set(Attr::medis_veliava2, 0);

  if (mg::Node* d = doors()) listenOn(d, mg::ev::MouseDown, this, &MedisSpintele::fl_MouseBeginHandler);
  else missing("dureles");
  rangeFrom = 237;
  rangeTo = 385;
  old_pos = 0;
  armFlags({"medis_veliava2"});
  formatBox();
  if (mg::Node* d = doors(); d && p.has(Attr::tree_box_doors)) {
    // A saved position outside the doors' range (a damaged save) is brought back into it.
    d->x = std::clamp(p.number(Attr::tree_box_doors), rangeFrom, rangeTo);
  }
}

void MedisSpintele::formatBefore() {
  const bool unlocked = progress().done(Attr::tree_box_key);
  const machines::DoorRange r = machines::doorRange(unlocked);
  rangeFrom = r.from;
  rangeTo = r.to;
  if (mg::Node* key = find("dureles/raktas")) key->visible = unlocked;
}

void MedisSpintele::formatAfter(const std::string& which) {
  if (mg::Node* spare = child("medis_veliava2")) {
    spare->visible = !progress().done(Attr::medis_veliava2);
    if (spare->visible) {
      spare->alpha = 1;
      spare->mouseEnabled = true;
    }
  }
  auto* pop = popup();
  if ((which == "1" || which == "2" || which == "3") && pop && pop->boxVisible) {
    mg::NodeRef target(pop);
    later(kCloseAfterFlagMs, [target] {
      if (auto* p = target.as<FlagPanelPopup>()) p->hideBox();
    });
  }
}

void MedisSpintele::taken(mg::Node& flag) {
  if (flag.name == "medis_veliava2") progress().set(Attr::medis_veliava2, 1);
  else FlagPanelBoard::taken(flag);
}

void MedisSpintele::fl_MouseBeginHandler(mg::Event&) {
  mg::Node* d = doors();
  if (!d || dragging_) return;
  dragging_ = true;
  // The primary finger or the mouse: a second finger on the board does not take the doors.
  d->startDrag(false, mg::Rect{rangeFrom, d->y, rangeTo - rangeFrom, 0});
  // The release is heard on the display root: a finger lifted over a bar still lets go.
  listenOn(&mg::Runtime::instance().stage(), mg::ev::MouseUp, this, &MedisSpintele::fl_MouseEndHandler);
  listenOn(this, mg::ev::EnterFrame, this, &MedisSpintele::eachFrame);
}

void MedisSpintele::eachFrame() {
  mg::Node* d = doors();
  if (!d) return;
  if (d->x != old_pos && (d->x == rangeFrom || d->x == rangeTo)) sound(Snd::door_hit, 1, kDup);
  old_pos = d->x;
}

void MedisSpintele::fl_MouseEndHandler() {
  auto& stage = mg::Runtime::instance().stage();
  stage.removeEventListener(mg::ev::MouseUp, this, &MedisSpintele::fl_MouseEndHandler);
  removeEventListener(mg::ev::EnterFrame, this, &MedisSpintele::eachFrame);
  std::erase_if(listenersArr, [&](const mg::ListenerRecord& r) {
    return (r.type == mg::ev::MouseUp && r.target.get() == &stage) || r.type == mg::ev::EnterFrame;
  });
  dragging_ = false;
  mg::Node* d = doors();
  if (!d) return;
  d->stopDrag();
  progress().set(Attr::tree_box_doors, d->x);
}

// The catapult's panel ---------------------------------------------------------------------

KatapultasLenta::KatapultasLenta()
    : FlagPanelBoard({{"1", Attr::katapultas_box_flag1, "veliava1"},
                      {"2", Attr::katapultas_box_flag2, "veliava2"},
                      {"3", Attr::katapultas_box_flag3, "veliava3"},
                      {"p1", Attr::katapultas_box_flagp1, "veliavap1"},
                      {"p2", Attr::katapultas_box_flagp2, "veliavap2"}}) {
  cue(1, [this] {
    armFlags();
    formatBox();
  });
}

// --- the picture --------------------------------------------------------------------------------

FlagPanelThumb::FlagPanelThumb(const char* boardPath, int w, int h) : width(w), height(h), boardPath_(boardPath) {
  cue(1, [this] {
    stop();
    if (!picture()) {
      auto bmp = mg::make<mg::Bitmap>();
      bmp->name = "picture";
      bmp->w = width;
      bmp->h = height;
      bmp->smoothing = true;
      // Not quite 1: the picture is drawn scaled, with smoothing, never snapped to pixels.
      bmp->scaleX = bmp->scaleY = 0.999;
      bmp->mouseEnabled = false;
      addChild(bmp);
    }
    // The board is made after this picture: it is painted at the next tick, then hidden until the
    // panel opens.
    later(1, [this] {
      redrawBox();
      if (auto* b = board()) b->visible = false;
    });
  });
}

mg::Bitmap* FlagPanelThumb::picture() const { return childAs<mg::Bitmap>("picture"); }

FlagPanelBoard* FlagPanelThumb::board() const {
  auto* loc = parent();
  return loc ? dynamic_cast<FlagPanelBoard*>(loc->find(boardPath_)) : nullptr;
}

namespace {
// The height of a board in its own units, from its drawings alone: neither the board's visibility
// (hidden while closed) nor the scale of the popup around it (0 at some moment of a tween) enters.
double ownHeight(const mg::Node& board) {
  double top = 0, bottom = 0;
  for (const auto& c : board.children()) {
    auto box = c->contentBounds();
    if (!box || c->kind() != mg::NodeKind::Drawing) continue;
    top = std::min(top, c->y + box->y * c->scaleY);
    bottom = std::max(bottom, c->y + box->bottom() * c->scaleY);
  }
  return bottom - top;
}
}  // namespace

void FlagPanelThumb::redrawBox() {
  FlagPanelBoard* b = board();
  mg::Bitmap* bmp = picture();
  if (!b || !bmp) return missing(b ? "picture" : std::string("board ") + boardPath_);
  // The board's own height, whatever the popup's scale: a board shrunk to nothing has none, and
  // then the picture keeps what it showed.
  const double own = ownHeight(*b);
  if (own <= 0) return;
  scale = height / own;
  // Painting is the costly part, and only a drawn frame or a screenshot would show it.
  if (!mg::picturesWatched()) return;
  auto fresh = mg::paintToPicture(*b, scale, width, height);
  if (!fresh) return;
  if (!bmp->picture) {
    bmp->picture = fresh;
    return;
  }
  // The same picture, repainted: whoever shows it sees the new version.
  const unsigned long version = bmp->picture->version + 1;
  *bmp->picture = std::move(*fresh);
  bmp->picture->version = version;
}

void registerFlagPanels() {
  auto& lib = mg::Library::instance();
  lib.registerClass<SpintelePopup>(SpintelePopup::kClassName);
  lib.registerClass<KatapultasBox>(KatapultasBox::kClassName);
  lib.registerClass<MedisSpintele>(MedisSpintele::kClassName);
  lib.registerClass<KatapultasLenta>(KatapultasLenta::kClassName);
  lib.registerClass<MedisSpinteleDraw>(MedisSpinteleDraw::kClassName);
  lib.registerClass<KatapultasSpinteleDraw>(KatapultasSpinteleDraw::kClassName);
}

}  // namespace mossglen
