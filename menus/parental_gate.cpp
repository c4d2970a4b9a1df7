/*
 * Holds back an outside link until a button has been held down long enough. openOutsideLink finds
 * the dialog panel by climbing the parents of the asking node, then hands the address to the gate,
 * which keeps it until the hold timer runs out or the gate closes. Passing, cancelling and hiding
 * the panel all end in close, so the hold, the bar and the address are reset together.
 */
#include "menus/parental_gate.h"

#include "app/app_settings.h"
#include "menus/game_controller.h"
#include "menus/settings_menu.h"
#include "platform/debug_log.h"
#include "platform/services.h"
#include "platform/text.h"

namespace mossglen {

namespace {
constexpr double kShowSeconds = 0.2;

SettingsMenu* panelFor(mg::Node* from) {
  for (mg::Node* n = from; n; n = n->parent())
    if (auto* game = dynamic_cast<GameController*>(n)) return game->settingsMenu();
  return nullptr;
}
}  // namespace

// A missing setting counts as on. The comparison is exact, so "Off" is logged and leaves the gate
// on.
bool parentalGateOn() {
  const auto& settings = AppSettings::instance();
  if (!settings.has("parental_gate")) return true;
  std::string v = settings.get("parental_gate");
  if (v == "off") return false;
  if (v != "on") mg::debugLog("setting parental_gate is \"" + v + "\", not on or off: the gate stays on");
  return true;
}

void openOutsideLink(mg::Node* from, const std::string& address) {
  if (!parentalGateOn()) {
    mg::Services::instance().openUrl(address);
    return;
  }
  SettingsMenu* panel = panelFor(from);
  ParentalGate* gate = panel ? panel->gate() : nullptr;
  if (!gate) {
    // Never past the gate without it: the link stays closed.
    mg::debugLog("no parental gate for " + address + "; the link does not open");
    return;
  }
  // A panel that is fading out does not count here: it takes the path below, where show() replaces
  // the fade.
  if (panel->shownSteadily()) {
    gate->open(address, false);
    return;
  }
  // From outside the panel (the ending): the panel shows with the gate alone on it.
  panel->show();
  // The order matters: show() makes the page visible and closes the gate, so hiding the page and
  // opening the gate have to follow it.
  if (mg::Clip* page = panel->inner()) page->visible = false;
  gate->open(address, true);
}

ParentalGate::ParentalGate() {
  script(1, [this] {
    stop();
    visible = false;
    if (mg::Node* b = child("butt_gate")) {
      listenOn(b, mg::ev::MouseDown, this, &ParentalGate::onHoldStart);
      listenOn(b, mg::ev::MouseUp, this, &ParentalGate::onHoldEnd);
      listenOn(b, mg::ev::MouseOut, this, &ParentalGate::onHoldEnd);
    } else {
      mg::debugLog("parental_gate: no butt_gate");
    }
    if (mg::Node* c = child("butt_cancel")) {
      if (auto* t = dynamic_cast<mg::Text*>(c->child("txt"))) t->setText("Cancel");
      listenOn(c, mg::ev::Click, this, &ParentalGate::onCancel);
    }
    if (mg::Node* b = bar()) b->scaleX = 0;
  });
}

void ParentalGate::open(const std::string& address, bool closesPanel) {
  // Drops a hold left from an earlier address, so its timer cannot open the new one.
  onHoldEnd();
  address_ = address;
  closesPanel_ = closesPanel;
  visible = true;
  alpha = 0;
  mg::Runtime::instance().tweens().to(this, kShowSeconds, {{mg::Prop::Alpha, 1}}, {.ease = mg::ease::sineOut});
  mg::debugLog("parental gate");
}

void ParentalGate::close() {
  onHoldEnd();
  visible = false;
  address_.clear();
}

void ParentalGate::onHoldStart() {
  // A second press during a hold is ignored; otherwise the first timer's id would be lost and
  // letting go could not clear it.
  if (!visible || holdTimer_) return;
  if (mg::Node* b = bar()) {
    b->scaleX = 0;
    barTween_ = mg::Runtime::instance().tweens().to(b, kHoldMs / 1000, {{mg::Prop::ScaleX, 1}},
                                                    {.ease = mg::ease::linear});
  }
  // The timer decides, the bar only shows: the tween's 3000 / 1000 = 3 seconds match the timer's
  // 3000 ms.
  holdTimer_ = mg::Runtime::instance().setTimeout(kHoldMs, handle(), [this] {
    holdTimer_ = 0;
    pass();
  });
}

// Let go (or slid off) before the three seconds: nothing opens, the bar empties.
void ParentalGate::onHoldEnd() {
  if (holdTimer_) mg::Runtime::instance().clearTimeout(holdTimer_);
  holdTimer_ = 0;
  if (barTween_) barTween_->kill();
  barTween_.reset();
  if (mg::Node* b = bar()) b->scaleX = 0;
}

void ParentalGate::onCancel() { done(); }

void ParentalGate::pass() {
  // Copied first, because done() clears address_ through close().
  std::string address = address_;
  done();
  mg::Services::instance().openUrl(address);
}

void ParentalGate::done() {
  // Read before close(), which sets visible to false.
  bool hidePanel = closesPanel_ && visible;
  close();
  if (!hidePanel) return;
  for (mg::Node* n = parent(); n; n = n->parent())
    if (auto* panel = dynamic_cast<SettingsMenu*>(n)) {
      panel->hide();
      break;
    }
}

}  // namespace mossglen
