/*
 * Puts a multiplication question between a link's button and the opener that leaves the game.
 * openOutsideLink() opens the address at once when the setting is off; otherwise it finds the
 * dialog panel above the button and hands the address to its gate. The gate keeps that address
 * while the question shows, and only the right button passes it on. Answer, wrong number and
 * cancel all end in done(), which also hides the panel if the gate was what brought it up.
 */
#include "menus/parental_gate.h"

#include "app/app_settings.h"
#include "menus/game_controller.h"
#include "menus/settings_menu.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/text.h"

namespace mossglen {

namespace {
SettingsMenu* panelFor(mg::Node* from) {
  for (mg::Node* n = from; n; n = n->parent())
    if (auto* game = dynamic_cast<GameController*>(n)) return game->settingsMenu();
  return nullptr;
}
}  // namespace

// Only the exact value "off" disables the gate; a missing or misspelt setting leaves it on.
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
  // A panel that is still fading out fails this test too, so it is shown again and later closes
  // with the gate.
  if (panel->shownSteadily()) {
    gate->open(address, false);
    return;
  }
  // From outside the panel (the ending): the panel shows with the gate alone on it.
  panel->show();
  if (mg::Clip* page = panel->inner()) page->visible = false;
  gate->open(address, true);
}

namespace {
constexpr double kShowSeconds = 0.2;
// The left edges of the four answer places on the board, in the gate's units.
constexpr double kPlaceX[GateQuestion::kChoices] = {57, 187, 317, 447};
constexpr const char* kWrongButtons[] = {"butt_wrong1", "butt_wrong2", "butt_wrong3"};

void label(mg::Node* button, const std::string& text) {
  if (auto* t = dynamic_cast<mg::Text*>(button ? button->child("txt") : nullptr)) t->setText(text);
}
}  // namespace

ParentalGate::ParentalGate() {
  // Handlers belong to the named buttons, not to places on the board, so ask() can move the
  // buttons without registering anything again.
  script(1, [this] {
    stop();
    visible = false;
    if (mg::Node* b = child("butt_answer")) listenOn(b, mg::ev::Click, this, &ParentalGate::onAnswer);
    else mg::debugLog("parental_gate: no butt_answer");
    for (const char* name : kWrongButtons) {
      if (mg::Node* b = child(name)) listenOn(b, mg::ev::Click, this, &ParentalGate::onWrong);
      else mg::debugLog(std::string("parental_gate: no ") + name);
    }
    if (mg::Node* c = child("butt_cancel")) {
      label(c, "Cancel");
      listenOn(c, mg::ev::Click, this, &ParentalGate::onCancel);
    }
  });
}

void ParentalGate::ask() {
  question_ = makeGateQuestion([] { return mg::Runtime::instance().random(); });
  if (auto* t = dynamic_cast<mg::Text*>(child("txt_gate"))) t->setText(question_.text);
  for (int place = 0, wrong = 0; place < GateQuestion::kChoices; ++place) {
    const bool right = place == question_.answerPlace;
    // The counter advances only on wrong places, so it stays within the three names. With
    // answerPlace 2, butt_wrong1 and butt_wrong2 go to x 57 and 187, butt_answer to 317 and
    // butt_wrong3 to 447.
    mg::Node* b = child(right ? "butt_answer" : kWrongButtons[wrong++]);
    if (!b) continue;
    b->x = kPlaceX[place];
    label(b, std::to_string(question_.choices[place]));
  }
}

void ParentalGate::open(const std::string& address, bool closesPanel) {
  address_ = address;
  closesPanel_ = closesPanel;
  ask();
  visible = true;
  alpha = 0;
  mg::Runtime::instance().tweens().to(this, kShowSeconds, {{mg::Prop::Alpha, 1}}, {.ease = mg::ease::sineOut});
  mg::debugLog("parental gate");
}

void ParentalGate::close() {
  visible = false;
  address_.clear();
}

void ParentalGate::onAnswer() {
  if (!visible) return;
  // Copied first, because done() reaches close(), which clears address_.
  std::string address = address_;
  done();
  mg::Services::instance().openUrl(address);
}

// A wrong number closes the gate: a child tapping at random gets one try per opening, and the
// next opening asks something else.
void ParentalGate::onWrong() {
  if (!visible) return;
  mg::debugLog("parental gate: not the answer; the link does not open");
  done();
}

void ParentalGate::onCancel() { done(); }

void ParentalGate::done() {
  // Must be read before close() resets visible. Cancel arrives without a check of its own, so this
  // also keeps a hidden gate from hiding the panel.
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
