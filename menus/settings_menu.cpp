/*
 * Runs the dialog panel with its fades, the texts and links of its pages, and two small button
 * clips. show() and hide() share the two tweens and hiding_: each call replaces the backdrop's
 * fade, so whichever came last decides whether the panel stays. The page clip does its work in
 * frame scripts, so the captions and links of a page are set when its labelled frame is entered,
 * and a click on a link goes through openOutsideLink.
 */
#include "menus/settings_menu.h"

#include "app/app_settings.h"
#include "app/build_info.h"
#include "menus/parental_gate.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/text.h"

namespace mossglen {

namespace {
constexpr double kBackdropSeconds = 0.3;
constexpr double kPageSeconds = 0.2;
constexpr double kPageRise = 30;
constexpr unsigned kWhite = 16777215;

// The address is looked up at the click, by the name of its setting.
void openLink(mg::Node* from, const char* setting) { openOutsideLink(from, AppSettings::instance().get(setting)); }
}  // namespace

// ------------------------------------------------------------------------------ the panel ---

SettingsMenu::SettingsMenu() {
  script(1, [this] {
    // Must be taken before show() moves the page: by is where the rise ends and what the fade-out
    // is measured from.
    if (mg::Clip* page = inner()) by = page->y;
    visible = false;
  });
}

ParentalGate* SettingsMenu::gate() const { return childAs<ParentalGate>("gate"); }

mg::Node* SettingsMenu::dimming() const {
  mg::Node* b = backdrop();
  return b ? b->child("bg") : nullptr;
}

void SettingsMenu::show(const std::string& mode) {
  auto& tweens = mg::Runtime::instance().tweens();
  mg::Node* b = backdrop();
  mg::Clip* page = inner();
  // Checked before anything changes, so a panel lacking either part stays as it was.
  if (!b || !page) {
    mg::debugLog("settings_menu: no bg or inner");
    return;
  }
  visible = true;
  hiding_ = false;
  // A page opens without a gate over it (a gate that showed the panel alone hid the page).
  if (ParentalGate* g = gate()) g->close();
  page->visible = true;
  b->alpha = 0;
  // Set on each show, so that a "nobg" show does not leave the next one without dimming.
  if (mg::Node* dim = dimming()) dim->visible = mode != "nobg";
  // A new fade of the same thing replaces the one running (a hide's end must not hide this show).
  if (bgTween_) bgTween_->kill();
  bgTween_ = tweens.to(b, kBackdropSeconds, {{mg::Prop::Alpha, 1}}, {.ease = mg::ease::sineOut});
  // The page starts 30 lower and fully transparent, waits 0.2 s while the backdrop fades in, and
  // reaches by at 0.4 s.
  page->y = by + kPageRise;
  page->alpha = 0;
  if (pageTween_) pageTween_->kill();
  pageTween_ = tweens.to(page, kPageSeconds, {{mg::Prop::Alpha, 1}, {mg::Prop::Y, by}},
                         {.delay = kPageSeconds, .ease = mg::ease::sineOut});
}

void SettingsMenu::hide() {
  auto& tweens = mg::Runtime::instance().tweens();
  mg::Node* b = backdrop();
  if (!b) return;
  if (ParentalGate* g = gate()) g->close();
  if (bgTween_) bgTween_->kill();
  // From here shownSteadily() is false, although visible stays true until the backdrop's tween
  // completes, 0.3 + 0.3 = 0.6 s later.
  hiding_ = true;
  // The callback runs later, so it goes through a reference and checks it instead of using this.
  mg::NodeRef self(this);
  bgTween_ = tweens.to(b, kBackdropSeconds, {{mg::Prop::Alpha, 0}},
                       {.delay = kBackdropSeconds, .ease = mg::ease::sineOut, .onComplete = [self] {
                          if (auto* panel = self.as<SettingsMenu>()) {
                            panel->visible = false;
                            panel->hiding_ = false;
                          }
                        }});
  // Null until the first show(). The page leaves without a delay, in 0.2 s, before the backdrop
  // starts to fade at 0.3 s.
  if (pageTween_)
    pageTween_->retarget(kPageSeconds, {{mg::Prop::Alpha, 0}, {mg::Prop::Y, by + kPageRise}},
                         {.ease = mg::ease::sineOut});
}

// ------------------------------------------------------------------------------ the pages ---

MainSettingsMenu::MainSettingsMenu() {
  script(1, [this] { stop(); });
  script("player", [this] {
    caption("butt_ok", "OK", true);
    caption("butt_cancel", "Cancel");
  });
  script("info", [this] {
    caption("butt_close", "Close");
    if (auto* t = childAs<mg::Text>("txt_version")) t->setText(versionText());
    link("btn1", &MainSettingsMenu::onInfoLink1);
    link("btn2", &MainSettingsMenu::onInfoLink2);
    link("btn3", &MainSettingsMenu::onInfoLink3);
    link("btn4", &MainSettingsMenu::onInfoLink4);
  });
  script("exit", [this] {
    caption("butt_yes", "Yes exit", true);
    caption("butt_no", "No");
  });
  script("chapter2", [this] {
    caption("butt_close", "Close");
    link("btn1", &MainSettingsMenu::onChapter2Link);
  });
}

// A missing button and a missing txt inside it both end in the same log line.
void MainSettingsMenu::caption(const char* button, const std::string& text, bool bold) {
  mg::Node* b = child(button);
  auto* t = b ? dynamic_cast<mg::Text*>(b->child("txt")) : nullptr;
  if (t) t->setText(text, bold);
  else mg::debugLog(std::string("main_settings_menu: no ") + button + "/txt");
}

template <class M>
void MainSettingsMenu::link(const char* button, M member) {
  if (mg::Node* b = child(button)) listenOn(b, mg::ev::Click, this, member);
  else mg::debugLog(std::string("main_settings_menu: no ") + button);
}

void MainSettingsMenu::onInfoLink1() { openLink(this, "link_product_site"); }
void MainSettingsMenu::onInfoLink2() { openLink(this, "link_contact_mail"); }
void MainSettingsMenu::onInfoLink3() { openLink(this, "link_other_product"); }
void MainSettingsMenu::onInfoLink4() { openLink(this, "link_maker_site"); }
// Shares its setting with the fourth link of the information page.
void MainSettingsMenu::onChapter2Link() { openLink(this, "link_maker_site"); }

// ------------------------------------------------------------------------- small buttons ---

ButtWhite::ButtWhite() {
  script(1, [this] {
    mouseEnabled = true;
    mouseChildren = false;
    buttonMode = true;
    if (auto* t = childAs<mg::Text>("txt")) t->color = kWhite;
    stop();
    listenOn(this, mg::ev::MouseDown, this, &ButtWhite::onDown);
    listenOn(this, mg::ev::MouseUp, this, &ButtWhite::onUpOrOut);
    listenOn(this, mg::ev::MouseOut, this, &ButtWhite::onUpOrOut);
  });
}

void ButtWhite::onDown() { gotoAndStop("press"); }
// Also runs when the pointer slides off, so the pressed look does not stick.
void ButtWhite::onUpOrOut() { gotoAndStop(1); }

CheckBox::CheckBox() {
  script(1, [this] { stop(); });
}

// The frame itself is the state that ticked() reads, so there is no separate flag to keep in step.
void CheckBox::toggle() { gotoAndStop(currentFrame() == 1 ? 2 : 1); }

}  // namespace mossglen
