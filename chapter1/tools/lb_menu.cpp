#include "chapter1/tools/lb_menu.h"

#include <cmath>

#include "app/progress.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/drop_targets.h"
#include "chapter1/tools/flag_board.h"
#include "platform/debug_log.h"
#include "platform/input.h"
#include "sound/sound_manager.h"

namespace mossglen {

namespace {
constexpr double kOpenY = 0, kClosedY = 100;  // the panel's y: open, and slid below the screen
constexpr double kFirstX = 150, kGap = 20, kSlotY = 6;

// Both flag slots share the count menu_flag, so an item name alone does not identify a slot.
struct SlotItem {
  const char* slot;
  Attr item;  // the count it shows; its name is the slot's objName
};
// The slots in the order the bar lays them out.
constexpr std::array<SlotItem, 5> kSlots = {{
    {"mc_apple", Attr::menu_apple},
    {"mc_gear", Attr::menu_gear},
    {"mc_flag1", Attr::menu_flag},
    {"mc_flag2", Attr::menu_flag},
    {"mc_key", Attr::menu_key},
}};

// An unknown name falls back to index 0, the apple's slot, so callers must pass a name from the
// table. The same index is used for places_.
size_t slotIndex(const std::string& slotName) {
  for (size_t i = 0; i < kSlots.size(); ++i)
    if (slotName == kSlots[i].slot) return i;
  return 0;
}

// The count attribute of an item name, if it is one of the four.
std::optional<Attr> itemCount(const std::string& item) {
  for (const auto& c : kInventoryCounts)
    if (item == name(c.attr)) return c.attr;
  return std::nullopt;
}

// A held count: missing, or not a number, counts as 0.
int heldCount(const Progress& p, Attr item) {
  // Fractions round down: "2.7" counts as 2.
  double v = looseNumber(p.text(item));
  return std::isfinite(v) ? static_cast<int>(std::floor(v)) : 0;
}

Progress progressOf(const mg::Node* n) {
  auto* root = ChapterRoot::of(n);
  auto* scene = root ? root->scene() : nullptr;
  return scene ? Progress(scene->sceneNode()) : Progress();
}

void playOnce(const mg::Node* n, Snd sound) {
  if (auto* root = ChapterRoot::of(n)) playSound(root->sounds(), sound, 1, true);
}
}  // namespace

LbMenu::LbMenu() {
  script(1, [this] {
    menuVisible = false;
    mg::Node* panel = inner();
    if (panel) panel->y = kClosedY;
    for (const auto& s : kSlots)
      if (mg::Node* n = slot(s.slot)) listenOn(n, mg::ev::MouseDown, this, &LbMenu::mousePress);
    if (mg::Node* butt = child("lb_menu_butt")) {
      butt->buttonMode = true;
      listenOn(butt, mg::ev::MouseDown, this, &LbMenu::lb_menu_butt_Press);
    }
    if (mg::Node* bg = panel ? panel->child("bg") : nullptr)
      listenOn(bg, mg::ev::MouseDown, this, &LbMenu::lb_menu_butt_Press);
  });
}

mg::Node* LbMenu::slot(const std::string& name) const {
  mg::Node* panel = inner();
  return panel ? panel->child(name) : nullptr;
}

std::string LbMenu::objName(const std::string& slotName) {
  for (const auto& s : kSlots)
    if (slotName == s.slot) return mossglen::name(s.item);
  return "";
}

LbMenu::SlotPlace& LbMenu::placeOf(const std::string& slotName) { return places_[slotIndex(slotName)]; }

LayerMain* LbMenu::layerMain() const {
  auto* root = ChapterRoot::of(this);
  return root ? root->layerMain() : nullptr;
}

// Works in two passes: the first places every visible slot, the second animates the new item,
// because the animation needs the resting place stored by the first.
void LbMenu::buildMenu(const std::string& newItem) {
  Progress p = progressOf(this);
  // Counts above their maximum (or below 0, or not numbers) are cut back and written back.
  for (const auto& c : kInventoryCounts) {
    if (!p.has(c.attr)) continue;
    int n = heldCount(p, c.attr);
    int cut = std::clamp(n, c.min, c.max);
    // The second test catches text whose whole part is in range but which is not that whole
    // number: "1.5" gives n = 1 and cut = 1, yet 1.5 differs from 1, so 1 is written back.
    if (cut != n || looseNumber(p.text(c.attr)) != cut) p.set(c.attr, cut);
  }
  const int flags = heldCount(p, Attr::menu_flag);
  auto shown = [&](size_t i) {
    // With one flag only the first flag slot shows; with two both do.
    if (i == 3) return flags >= 2;  // the second flag slot
    return heldCount(p, kSlots[i].item) >= 1;
  };

  double x = kFirstX;
  bool any = false;
  for (size_t i = 0; i < kSlots.size(); ++i) {
    mg::Node* s = slot(kSlots[i].slot);
    if (!s) continue;
    if (!shown(i)) {
      s->visible = false;
      continue;
    }
    any = true;
    // The resting place is kept apart from the node's own x and y, since the drag and the entrance
    // tween move those.
    places_[i].initX = x;
    places_[i].initY = kSlotY;
    s->x = x;
    s->y = kSlotY;
    s->visible = true;
    // Hidden slots take no room. If the first visible slot is 80 wide, it sits at 150 and the next
    // one at 150 + 80 + 20 = 250.
    x += s->width() + kGap;
  }
  for (size_t i = 0; i < kSlots.size(); ++i) {
    mg::Node* s = slot(kSlots[i].slot);
    if (!s || !shown(i)) continue;
    if (i == 2 && flags != 1) continue;  // the first flag slot arrives only with the first flag
    animateItemShow(s, newItem, mossglen::name(kSlots[i].item));
  }

  mg::Node* panel = inner();
  mg::Node* butt = child("lb_menu_butt");
  if (panel) panel->visible = any;
  if (butt) butt->visible = any;
  if (!any) lbMenuHide();
}

void LbMenu::animateItemShow(mg::Node* s, const std::string& newItem, const std::string& slotItem) {
  // Slots holding other items stay as they were laid out; only the item just added drops in from
  // 50 units above its place.
  if (newItem != slotItem) return;
  if (!menuVisible) lbMenuShow();
  SlotPlace& place = placeOf(s->name);
  if (place.showTween) place.showTween->kill();
  s->alpha = 0;
  s->y = place.initY - 50;
  place.showTween = mg::Runtime::instance().tweens().to(s, 0.35, {{mg::Prop::Alpha, 1}, {mg::Prop::Y, place.initY}},
                                                         {.delay = 0.1, .ease = mg::ease::sineOut});
}

void LbMenu::addItem(const std::string& item) {
  auto count = itemCount(item);
  if (!count) {
    mg::debugLog("lb_menu: no item \"" + item + "\" to add");
    return;
  }
  Progress p = progressOf(this);
  int n = heldCount(p, *count);
  // The count may pass its maximum here; buildMenu cuts it back before the slots are laid out. The
  // sounds play even then.
  p.set(*count, n <= 0 ? 1 : n + 1);
  buildMenu(item);
  if (*count == Attr::menu_flag) playOnce(this, Snd::flag_take);
  playOnce(this, Snd::menu_take);
}

void LbMenu::removeItem(const std::string& item) {
  auto count = itemCount(item);
  if (!count) {
    mg::debugLog("lb_menu: no item \"" + item + "\" to remove");
    return;
  }
  Progress p = progressOf(this);
  int n = heldCount(p, *count);
  if (n <= 0) {
    p.set(*count, 0);
    mg::debugLog("Atimama daugiau is meniu nei yra");
  } else {
    p.set(*count, n - 1);
  }
  // Laying out again closes the gap of a slot that has just emptied, and hides the whole bar once
  // nothing is held.
  buildMenu();
  if (*count == Attr::menu_flag) playOnce(this, Snd::flag_put);
}

void LbMenu::slideTo(double y, double seconds, mg::Ease ease) {
  mg::Node* panel = inner();
  if (!panel) return;
  // The running slide is stopped first, so that a quick open and close do not pull the panel two
  // ways; the new one starts from wherever the panel is.
  if (menuTween) menuTween->kill();
  menuTween = mg::Runtime::instance().tweens().to(panel, seconds, {{mg::Prop::Y, y}}, {.ease = ease});
}

bool LbMenu::holdsAnything() const {
  Progress p = progressOf(this);
  for (const auto& s : kSlots)
    if (heldCount(p, s.item) >= 1) return true;
  return false;
}

void LbMenu::lbMenuShow() {
  // An empty bar stays hidden: opened, it would only be there for the next Back to close unseen.
  if (!holdsAnything()) return;
  slideTo(kOpenY, 0.3, mg::ease::expoOut);
  menuVisible = true;
  // Armed 10 ms later, so that the press that opened the bar does not close it again.
  auto& rt = mg::Runtime::instance();
  rt.clearTimeout(rootListenTimer_);
  rootListenTimer_ = rt.setTimeout(10, handle(), [this] { setMouseListener(); });
}

void LbMenu::setMouseListener() {
  if (auto* root = ChapterRoot::of(this)) listenOn(root, mg::ev::MouseDown, this, &LbMenu::lb_menu_butt_Press);
}

void LbMenu::lbMenuHide() {
  slideTo(kClosedY, 0.2, mg::ease::sineInOut);
  menuVisible = false;
  // A pending timer would otherwise arm the chapter-wide listener on a closed bar, and the next
  // press anywhere would open it.
  mg::Runtime::instance().clearTimeout(rootListenTimer_);
  if (auto* root = ChapterRoot::of(this)) root->removeEventListener(mg::ev::MouseDown, this, &LbMenu::lb_menu_butt_Press);
}

void LbMenu::lbMenuTogle(bool withSound) {
  if (withSound)
    if (auto* root = ChapterRoot::of(this)) playSound(root->sounds(), Snd::lb_click, 1, false);
  if (menuVisible) lbMenuHide();
  else lbMenuShow();
}

// Serves the button, the panel's background and, while the bar is open, the whole chapter.
void LbMenu::lb_menu_butt_Press(mg::Event& e) {
  // A press on the avatar is left to the avatar's own tap, which toggles the bar: closing here
  // as well would open the bar again at the end of that very tap.
  if (e.currentTarget != child("lb_menu_butt") && lb_reff && lb_reff->isAncestorOf(e.target)) return;
  lbMenuTogle(true);
}

// The result tells the caller whether the name was recognised.
bool LbMenu::callOperation(const std::string& name) {
  if (name != "lbMenuTogle") return false;
  lbMenuTogle();
  return true;
}

void LbMenu::mousePress(mg::Event& e) {
  mg::Node* s = e.currentTarget;
  mg::Node* panel = inner();
  // One item at a time: another press is ignored until the release clears drag_item.
  if (!s || !panel || drag_item) return;
  drag_item = s;
  itemDragging = true;
  itemWentUp_ = false;
  s->startDrag();
  if (auto held = panel->removeChild(s)) panel->addChild(held);  // drawn above the other slots
  if (auto* root = ChapterRoot::of(this)) root->layersDragEnabled = false;
  lbMenuHide();
  // Invisible until itemUp has lifted it, so that the jump against the sliding panel is not seen.
  s->alpha = 0;
  auto& rt = mg::Runtime::instance();
  rt.clearTimeout(itemUpTimer_);
  mg::NodeRef ref(s);
  itemUpTimer_ = rt.setTimeout(10, handle(), [this, ref] { itemUp(ref); });
  listenOn(&rt.stage(), mg::ev::MouseUp, this, &LbMenu::mouseRelease);
}

void LbMenu::itemUp(mg::NodeRef item) {
  // A press and release inside these 10 ms has already put the item back in its slot.
  mg::Node* s = item.get();
  if (!s || drag_item.get() != s) return;
  // From here the fade-in tween brings the alpha back, so the release need not.
  itemWentUp_ = true;
  s->alpha = 0;
  if (menuItemTween) menuItemTween->kill();
  menuItemTween = mg::Runtime::instance().tweens().to(s, 0.2, {{mg::Prop::Alpha, 1}}, {.ease = mg::ease::expoIn});
  // Up by the 100 units the panel slides down, so that the item stays under the finger.
  s->y -= 100;
}

void LbMenu::mouseRelease() {
  auto& rt = mg::Runtime::instance();
  mg::Node* s = drag_item.get();
  // The release listener goes first, whatever the drop does to the chapter.
  rt.stage().removeEventListener(mg::ev::MouseUp, this, &LbMenu::mouseRelease);
  std::erase_if(listenersArr, [&](const mg::ListenerRecord& r) {
    return r.type == mg::ev::MouseUp && r.target.get() == &rt.stage();
  });
  if (auto* root = ChapterRoot::of(this)) root->layersDragEnabled = true;
  if (!s) return;
  s->stopDrag();
  mg::NodeRef ref(s);
  // The drop comes before the slot goes back, as it tests the item where it was let go. A miss
  // opens the bar again.
  if (!dropOnTarget(*s, objName(s->name))) {
    answer("what");
    lbMenuShow();
  }
  drag_item = mg::NodeRef();
  itemDragging = false;
  itemDragEndTick = rt.tickCount();
  rt.clearTimeout(itemUpTimer_);
  // The reference is checked again because the drop may have removed the node. The place is also
  // read only now, since using up a flag lays the bar out anew.
  if (mg::Node* back = ref.get()) {
    const SlotPlace& place = placeOf(back->name);
    back->x = place.initX;
    back->y = place.initY;
    if (!itemWentUp_) back->alpha = 1;  // released before its fade-in began
  }
}

bool LbMenu::dropOnTarget(mg::Node& item, const std::string& name) {
  LayerMain* layer = layerMain();
  mg::Clip* shown = layer ? layer->shownClip() : nullptr;
  Progress p = progressOf(this);
  // The callback lets the search ask progress whether a given hole is already done.
  const DropTarget* hit = findDropTarget(name, item, shown, [&](Attr hole) { return p.done(hole); });
  if (!hit) return false;
  answer("idea");
  // A target with a frame name only changes the shown clip; the held count is not touched on this
  // path. Otherwise the target is a flag hole.
  if (*hit->itemFrame) {
    shown->gotoAndStop(hit->itemFrame);
    return true;
  }
  // The hole is marked in progress before the board is told to redraw it, and the flag is taken
  // from the bar last. A missing board is only logged: the flag is still used up.
  p.set(*hit->freeAttr, 1);
  mg::Node* guide = shown->find(hit->target);
  if (auto* board = dynamic_cast<FlagBoard*>(guide ? guide->parent() : nullptr)) board->formatBox(hit->hole);
  else mg::debugLog(std::string("lb_menu: the board of ") + hit->target + " cannot show its flags");
  removeItem("menu_flag");
  return true;
}

void LbMenu::answer(const char* message) {
  auto* avatar = lb_reff.as<BoruzeLevitate>();
  if (!avatar) {
    mg::debugLog(std::string("lb_menu: no avatar to say \"") + message + "\"");
    return;
  }
  avatar->say(message, 0, 1);
}

}  // namespace mossglen
