#include "chapter1/tools/hints_box.h"

#include <algorithm>

#include "app/progress.h"
#include "app/session.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_motion.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/tools/hint_demo.h"
#include "chapter1/tools/top_menu.h"
#include "menus/game_controller.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace mossglen {

namespace {
// The board: 900 units wide, centred on the canvas, in three slices (top, a middle that
// stretches, bottom); the content starts 44 units in and 40 down.
constexpr double kCanvasWidth = 1080;
constexpr double kBoardWidth = 900;
constexpr double kContentX = 44, kContentY = 40, kContentWidth = 812;
constexpr double kButtonGap = 22;   // between the description and the button beside it
constexpr double kButtonPill = 78;  // the button's drawn pill, without its shadow
constexpr double kWaitIcon = 90;    // the hourglass drawing
constexpr double kTopSlice = 50, kMidSlice = 20, kBottomSlice = 60;
constexpr double kBoardFrame = 80;   // board height beyond the inner height
constexpr double kScreenMargin = 8;  // kept free below the board
constexpr double kFlyInX = 500;      // the panel comes from and goes to this far right
constexpr int kBackdropOpen = 60;
constexpr const char* kPrefix = "Hint: ";

// "Hint: " in bold, the hint itself plain.
std::vector<mg::TextRun> hintRuns(const std::string& text) {
  if (text.rfind(kPrefix, 0) == 0) return {{kPrefix, true}, {text.substr(6), false}};
  return {{text, false}};
}

double textHeight(mg::Node* n) {
  auto* t = dynamic_cast<mg::Text*>(n);
  return t ? t->textSize().y : 0;
}
}  // namespace

HintsBox::HintsBox() {
  script(1, [this] {
    dialogVisible = false;
    visible = false;
    if (mg::Node* b = part("bg")) bg_y = b->y;
    if (mg::Node* c = content()) c->visible = false;
    if (auto* btn = part("btn_get_hint")) listenOn(btn, mg::ev::Click, this, &HintsBox::hintBtnClick);
    if (mg::Node* t = part("txt_title")) titleX_ = t->x;
    if (mg::Node* t = part("txt_hint1")) hint1X_ = t->x;
    if (mg::Node* t = part("txt_hint2")) hint2X_ = t->x;
  });
}

TopMenu* HintsBox::bar() const { return dynamic_cast<TopMenu*>(parent()); }

mg::Node* HintsBox::part(const char* name) const {
  if (mg::Node* n = child(name)) return n;
  mg::Node* c = content();
  return c ? c->child(name) : nullptr;
}

double HintsBox::boardHeight(double innerHeight) { return innerHeight + kBoardFrame; }

void HintsBox::setTexts(const std::string& title, const std::string& first, const std::string& second) {
  hTitle = title;
  hint1 = first;
  hint2 = second;
}

double HintsBox::restX() const { return (kCanvasWidth - kBoardWidth * fit_) / 2; }

// The board and the content at their resting places for the current fit.
void HintsBox::place() {
  if (mg::Node* c = content()) {
    c->x = restX() + kContentX * fit_;
    c->y = bg_y + kContentY * fit_;
    c->scaleX = c->scaleY = fit_;
  }
}

void HintsBox::setInnerHeight(double h) {
  innerHeight_ = h;
  mg::Node* in = part("bg") ? part("bg")->child("bg_in") : nullptr;
  if (!in) return;
  double board = boardHeight(h);
  if (mg::Node* mid = in->child("mid")) {
    // The middle runs 2 units under each neighbour, so no seam shows where slices meet.
    mid->y = kTopSlice - 2;
    mid->scaleY = (std::max(0.0, board - kTopSlice - kBottomSlice) + 4) / kMidSlice;
  }
  if (mg::Node* bottom = in->child("bottom")) bottom->y = std::max(kTopSlice, board - kBottomSlice);
}

void HintsBox::showHB() {
  auto& tweens = mg::Runtime::instance().tweens();
  // 1.
  dialogVisible = true;
  constructHB();
  animateHB("start", 0.3);
  // 2.
  visible = true;
  mouseEnabled = mouseChildren = true;
  if (mg::Node* c = content()) c->visible = true;
  // 3. A close still running must not hide the dialog at its end; the backdrop takes taps only
  // once it is open.
  if (bgAnimTween) bgAnimTween->kill();
  for (const char* closer : {"bgbg", "butt_close"})
    if (mg::Node* n = part(closer)) n->removeEventListener(mg::ev::Click, this, &HintsBox::exitClick);
  mg::Node* anim = part("bg_anim");
  if (!anim) return;
  mg::NodeRef self(this);
  bgAnimTween = tweens.to(anim, 0.7, {{mg::Prop::Frame, kBackdropOpen}},
                          {.ease = mg::ease::quartOut, .onComplete = [this, self] {
                             if (!self || !dialogVisible) return;
                             for (const char* closer : {"bgbg", "butt_close"})
                               if (mg::Node* n = part(closer)) listenOn(n, mg::ev::Click, this, &HintsBox::exitClick);
                           }});
}

void HintsBox::hideHB() {
  auto& tweens = mg::Runtime::instance().tweens();
  // 1.
  dialogVisible = false;
  if (demoOnClose) {
    demoOnClose = false;
    if (TopMenu* top = bar(); top && top->demo()) top->demo()->play();
  }
  // The backdrop stops listening here, whatever closed the dialog (a tap, or Back), and the
  // dialog on its way out takes no tap: the hint button right after Back answers.
  for (const char* closer : {"bgbg", "butt_close"})
    if (mg::Node* n = part(closer)) n->removeEventListener(mg::ev::Click, this, &HintsBox::exitClick);
  mouseEnabled = mouseChildren = false;
  // 2.
  for (mg::TweenPtr* t : {&txt_titleTween, &txt_hint1Tween, &txt_hint2Tween, &lineTween, &txt_descriptionTween, &btnTween})
    if (*t) (*t)->end(false);
  if (mg::Node* c = content()) c->visible = false;
  // 3.
  animateHB("finish", 0);
  // 4.
  if (bgAnimTween) bgAnimTween->kill();
  mg::Node* anim = part("bg_anim");
  if (!anim) {
    visible = false;
    return;
  }
  mg::NodeRef self(this);
  bgAnimTween = tweens.to(anim, 0.4, {{mg::Prop::Frame, 1}}, {.ease = mg::ease::quartOut, .onComplete = [this, self] {
                                                                if (self && !dialogVisible) visible = false;
                                                              }});
}

void HintsBox::exitClick() {
  hideHB();
}

void HintsBox::constructHB() {
  TopMenu* top = bar();
  double allowance = top ? top->hintsCurrently : 0;
  auto* title = dynamic_cast<mg::Text*>(part("txt_title"));
  auto* first = dynamic_cast<mg::Text*>(part("txt_hint1"));
  auto* second = dynamic_cast<mg::Text*>(part("txt_hint2"));
  auto* description = dynamic_cast<mg::Text*>(part("txt_description"));
  mg::Node* line = part("line");
  mg::Node* button = part("btn_get_hint");
  if (!title || !first || !second || !description || !line || !button) {
    mg::debugLog("hints_box: the content is incomplete");
    return;
  }
  // 1.
  title->setRuns({{hTitle, true}});
  first->setRuns(hintRuns(hint1));
  second->setRuns(hintRuns(hint2));
  // The tallest content this point can have decides the board's scale, so that the board keeps
  // one size while hints are revealed and never runs off the bottom of the screen.
  double tallest = title->y + textHeight(title) + 16 + textHeight(first) + 5 + textHeight(second) + 5 + 5 + 30 + 20;
  double visibleBottom = kCanvasHeight;
  if (ChapterRoot* root = ChapterRoot::of(this))
    if (Scene1Intro* s = root->scene(); s && s->loaderReff)
      visibleBottom = kCanvasHeight - 2 * canvasOverhang(s->loaderReff->scaleY, mg::Runtime::instance().stageSize().y);
  double room = visibleBottom - bg_y - kScreenMargin;
  double needed = boardHeight(tallest + 91);
  fit_ = needed > room && room > 0 ? room / needed : 1;
  place();
  // 2.
  double y = title->y + textHeight(title) + 16;
  // 3., 4.
  for (auto [text, shown] : {std::pair{first, hintVisible1}, std::pair{second, hintVisible2}}) {
    text->visible = shown;
    if (!shown) continue;
    text->y = y;
    y += textHeight(text) + 5;
  }
  // 5.
  y += 5;
  line->y = y;
  lineY_ = y;
  // 6.
  auto* caption = dynamic_cast<mg::Text*>(button->child("txt"));
  // Beside the button the description leaves it room; alone it takes the whole width.
  description->boxW = kContentWidth;
  auto offer = [&](const char* text, const char* label) {
    description->setText(text);
    description->boxW = button->x - kButtonGap;
    button->visible = true;
    if (caption) caption->setText(label, true);
    y += 30;
  };
  mg::Node* wait = part("ico_wait");
  if (wait) wait->visible = false;
  if (allowance == 0 && !(hintVisible1 && hintVisible2)) {
    y += 16;
    description->setText("You have no more hints.");
    button->visible = false;
    // The hourglass says "later" to a child who cannot read the count-down beside it.
    if (wait) {
      wait->visible = true;
      description->boxW = wait->x - kButtonGap;
    }
  } else if (hintVisible2) {
    // Both hints are out: the hand can show them again, for free.
    offer("You can't use more hints at the moment.", "Show me again");
  } else if (hintVisible1) {
    offer("You have 1 hint remaining", "Get second hint");
  } else {
    offer(allowance == 1 ? "You have 1 hint remaining" : "You have 2 hints remaining", "Get first hint");
  }
  // 7. The footer is one band where the button's pill lies: the description is centred on it
  // with or without the button, and the hourglass too, so a footer without a button does not
  // hug the vine above a band of empty board.
  const double band = y + 12;
  description->y = descriptionY_ = band + std::max(0.0, (kButtonPill - textHeight(description)) / 2);
  button->y = buttonY_ = band;
  if (wait) wait->y = band + (kButtonPill - kWaitIcon) / 2;
  y += 20;
  // 8.
  if (bgInTween) bgInTween->kill();
  mg::WeakHandle self = handle();
  bgInTween = mg::Runtime::instance().tweens().number(
      self, [this] { return innerHeight_; }, [this](double h) { setInnerHeight(h); }, 0.7, y + 91,
      {.ease = mg::ease::expoOut});
}

void HintsBox::setDescription(const std::string& text) {
  if (auto* d = dynamic_cast<mg::Text*>(part("txt_description"))) d->setText(text);
}

void HintsBox::enterSideways(mg::Node* n, mg::TweenPtr& slot, double delay) {
  if (!n) return;
  if (slot) slot->end(false);
  double own = n == part("txt_title") ? titleX_ : n == part("txt_hint1") ? hint1X_ : hint2X_;
  n->alpha = 0;
  n->x = own + 40;
  slot = mg::Runtime::instance().tweens().to(n, 0.6, {{mg::Prop::Alpha, 1}, {mg::Prop::X, own}},
                                             {.delay = delay, .ease = mg::ease::backOut});
}

void HintsBox::enterFromBelow(mg::Node* n, mg::TweenPtr& slot, double delay) {
  if (!n) return;
  if (slot) slot->end(false);
  double own = n == part("line") ? lineY_ : n == part("txt_description") ? descriptionY_ : buttonY_;
  n->alpha = 0;
  n->y = own + 20;
  slot = mg::Runtime::instance().tweens().to(n, 0.5, {{mg::Prop::Alpha, 1}, {mg::Prop::Y, own}},
                                             {.delay = delay, .ease = mg::ease::backOut});
}

void HintsBox::footer(double d) {
  enterFromBelow(part("line"), lineTween, d);
  enterFromBelow(part("txt_description"), txt_descriptionTween, d + 0.1);
  enterFromBelow(part("btn_get_hint"), btnTween, d + 0.2);
}

void HintsBox::animateHB(const std::string& kind, double d) {
  auto& tweens = mg::Runtime::instance().tweens();
  mg::Node* panel = part("bg");
  if (kind == "start") {
    if (panel) {
      if (panelTween) panelTween->kill();
      panel->alpha = 0;
      panel->scaleX = panel->scaleY = 0.1;
      panel->x = restX() + kFlyInX;
      panelTween = tweens.to(panel, 0.8,
                             {{mg::Prop::Alpha, 1}, {mg::Prop::X, restX()}, {mg::Prop::Y, bg_y},
                              {mg::Prop::ScaleX, fit_}, {mg::Prop::ScaleY, fit_}},
                             {.delay = d, .ease = mg::ease::expoOut});
    }
    enterSideways(part("txt_title"), txt_titleTween, d + 0.3);
    enterSideways(part("txt_hint1"), txt_hint1Tween, d + 0.4);
    enterSideways(part("txt_hint2"), txt_hint2Tween, d + 0.5);
    footer(d + 0.6);
  } else if (kind == "hint1") {
    enterSideways(part("txt_hint1"), txt_hint1Tween, d);
    enterSideways(part("txt_hint2"), txt_hint2Tween, d + 0.1);
    footer(d + 0.2);
  } else if (kind == "hint2") {
    enterSideways(part("txt_hint2"), txt_hint2Tween, d);
    footer(d + 0.1);
  } else if (kind == "footer") {
    footer(d);
  } else if (kind == "finish") {
    if (!panel) return;
    if (panelTween) panelTween->kill();
    panelTween = tweens.to(panel, 0.6,
                           {{mg::Prop::Alpha, 0}, {mg::Prop::X, restX() + kFlyInX}, {mg::Prop::Y, bg_y},
                            {mg::Prop::ScaleX, 0.1}, {mg::Prop::ScaleY, 0.1}},
                           {.delay = d, .ease = mg::ease::expoOut});
  } else {
    mg::debugLog("hints_box: no animation " + kind);
  }
}

void HintsBox::hintBtnClick() {
  TopMenu* top = bar();
  if (!top) return;
  Progress progress;
  if (ChapterRoot* root = ChapterRoot::of(this))
    if (Scene1Intro* s = root->scene()) progress = Progress(s->sceneNode());
  auto log = [&](const std::string& name) {
    ChapterRoot* root = ChapterRoot::of(this);
    Scene1Intro* s = root ? root->scene() : nullptr;
    if (s && s->loaderMainReff) s->loaderMainReff->logEvent(name);
  };
  // With no hint to spend the button is hidden; a tap that reaches it anyway spends nothing.
  bool canSpend = top->hintsCurrently > 0;
  if (!hintVisible1 && canSpend) {
    log("Hint used: " + std::to_string(top->hbCurrentID) + " - 1");
    hintVisible1 = true;
    progress.set(Attr::hintsUsed, 1);
    top->removeHint();
    constructHB();
    animateHB("hint1", 0.2);
  } else if (hintVisible1 && !hintVisible2 && canSpend) {
    log("Hint used: " + std::to_string(top->hbCurrentID) + " - 2");
    hintVisible2 = true;
    demoOnClose = true;
    progress.set(Attr::hintsUsed, 2);
    top->removeHint();
    constructHB();
    animateHB("hint2", 0.2);
  } else if (hintVisible1 && hintVisible2) {
    // "Show me again": the dialog closes and the hand shows the point once more.
    demoOnClose = true;
    hideHB();
    return;
  }
  top->update_hint();
}

}  // namespace mossglen
