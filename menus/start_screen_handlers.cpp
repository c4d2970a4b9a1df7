// The start screen's handlers on the game controller: its buttons, the player carousel, the
// dialog panel's pages, and the click ring.
#include "app/session.h"
#include "menus/carousel.h"
#include "menus/game_controller.h"
#include "menus/settings_menu.h"
#include "menus/start_screen_clips.h"
#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/tap_ring.h"
#include "platform/text.h"
#include "platform/tween.h"

namespace mossglen {

namespace {
// In milliseconds, the unit setTimeout is given here; the carousel time below is in seconds.
constexpr double kPlayDelayMs = 700;
constexpr double kCarouselSeconds = 0.3;

using Handler = void (GameController::*)();
// Ties a node name to the member function its click calls, so a new button of this kind needs one
// table row and no further code.
struct ButtonHandler {
  const char* button;
  Handler handler;
};
// The buttons of the start screen besides Play, registered in the game controller's set-up.
const ButtonHandler kStartScreenButtons[] = {
    {"butt_player_left", &GameController::onClickPlayerLeft},
    {"butt_player_right", &GameController::onClickPlayerRight},
    {"butt_music", &GameController::onClickMusic},
    {"butt_sound", &GameController::onClickSound},
    {"butt_info", &GameController::onClickInfo},
    {"butt_player_settings", &GameController::onClickPlayerSettings},
    {"butt_chapter2", &GameController::onClickChapter2},
};

// Takes either a text node itself or a holder with a text child named "txt". A null node gives
// null, so lookups can be passed in unchecked.
mg::Text* textOf(mg::Node* n) {
  if (auto* t = dynamic_cast<mg::Text*>(n)) return t;
  return n ? dynamic_cast<mg::Text*>(n->child("txt")) : nullptr;
}
}  // namespace

mg::Node* GameController::startScreenChild(const char* name) const {
  mg::Node* ss = startScreen();
  return ss ? ss->find(name) : nullptr;
}

// Looks among the inner clip's own children, so callers move that clip to the wanted frame first.
// A name that isn't there is logged and gives null.
mg::Node* GameController::page(const char* name) const {
  SettingsMenu* panel = settingsMenu();
  mg::Clip* inner = panel ? panel->inner() : nullptr;
  mg::Node* n = inner ? inner->child(name) : nullptr;
  if (!n) mg::debugLog(std::string("settings_menu/inner has no ") + name);
  return n;
}

// A button that is not found is logged and the loop goes on, so the others still get their
// handlers.
void GameController::registerStartScreenHandlers() {
  for (const auto& b : kStartScreenButtons) {
    if (mg::Node* n = startScreenChild(b.button)) listenOn(n, mg::ev::Click, this, b.handler);
    else mg::debugLog(std::string("start_screen has no ") + b.button);
  }
}

// Frame 1 of each icon stands for on and frame 2 for off; an icon that is absent is passed over.
void GameController::formatIcons(bool soundOn, bool musicOn) {
  if (auto* icon = dynamic_cast<mg::Clip*>(startScreenChild("icon_sound"))) icon->gotoAndStop(soundOn ? 1 : 2);
  if (auto* icon = dynamic_cast<mg::Clip*>(startScreenChild("icon_music"))) icon->gotoAndStop(musicOn ? 1 : 2);
}

// ---------------------------------------------------------------------- the player carousel ---

void GameController::setUpCarousel() {
  mg::Node* menu = startScreenChild("player_menu");
  mg::Node* container = menu ? menu->child("txt_mc_container") : nullptr;
  mg::Node* first = container ? container->child("txt_mc1") : nullptr;
  if (!first) {
    mg::debugLog("start_screen has no player_menu/txt_mc_container/txt_mc1");
    return;
  }
  // The container and the width must be set before setMenuName runs at the end, because it places
  // the slots from both.
  container_reff = container;
  txt_w = first->width();
  container->setMask(menu->child("txt_mask"));
  first->x = -txt_w;
  for (int k = 1; k <= kSlots; ++k)
    if (auto* t = textOf(container->child("txt_mc" + std::to_string(k)))) t->setText("");
  // Direction 0 starts the slots at their resting places, so the first name appears without a
  // slide. Without a session the number is 1.
  setMenuName(mainReff ? mainReff->currentUserNr() : 1, 0);
}

// Queues a move when given a number, then starts the oldest queued move if none is running. Two
// quick clicks to the right therefore play one after the other: the second waits in dir_arr until
// the first one's tween ends.
void GameController::setMenuName(std::optional<int> nr, int dir) {
  // 1.
  if (nr) dir_arr.push_back({*nr, dir});
  // 2.
  if (menuPlaying || dir_arr.empty()) return;
  mg::Node* container = container_reff.get();
  // Leaving here, before the flag is raised and the queue is popped, keeps the waiting moves for a
  // later call.
  if (!container) return;
  menuPlaying = true;
  MenuMove move = dir_arr.front();
  dir_arr.pop_front();
  auto places = carouselPlaces(move.nr, txt_w);
  auto& tweens = mg::Runtime::instance().tweens();
  for (int k = 1; k <= kSlots; ++k) {
    mg::Node* mc = container->child("txt_mc" + std::to_string(k));
    if (!mc) continue;
    double rest = places[static_cast<size_t>(k - 1)];
    // The slots start one width off and slide to rest. With txt_w 200 and a resting place of 0,
    // direction 1 starts at 200 and moves left, while -1 starts at -200 and moves right.
    mc->x = rest + move.dir * txt_w;
    mg::TweenOptions opts{.ease = mg::ease::cubicOut};
    // All slots share one duration, so the end of slot 1 stands for the end of the move.
    // setUpCarousel does not start the carousel without that slot.
    if (k == 1)
      opts.onComplete = [this] {
        // The flag has to drop before the next call, which would otherwise return at its
        // menuPlaying check.
        menuPlaying = false;
        if (!dir_arr.empty()) setMenuName();
      };
    tweens.to(mc, kCarouselSeconds, {{mg::Prop::X, rest}}, std::move(opts));
  }
}

// -------------------------------------------------------------------------------- effects ---

void GameController::clickFx() {
  // The ring is shown on this controller, so the pointer position is converted to the controller's
  // own coordinates.
  mg::showTapRing(*this, globalToLocal(mg::Runtime::instance().input().mousePosition()), ClickButtAnim2::tap());
  sounds().playSound("arrow_butt", 1, true);
}

// ------------------------------------------------------------------- start screen buttons ---

void GameController::onClickButtPlay() {
  clickFx();
  auto& rt = mg::Runtime::instance();
  // A second click restarts the wait instead of adding another start: clicks at 0 and 300 ms lead
  // to one playGame at 1000 ms.
  rt.clearTimeout(playGameTimeout);
  playGameTimeout = rt.setTimeout(kPlayDelayMs, handle(), [this] { playGame(); });
  // The scene's sounds decode during the wait, so that its loads are served at once.
  if (newPlay && mainReff)
    if (const auto* list = mainReff->sceneSounds(sceneToPlay()))
      sounds().decodeAhead(*list);
  // And its drawings are rasterised, off the frame loop, for the place it will show.
  if (newPlay) prepareSceneAhead();
  // The timeout is already set, so returning for want of a panel does not stop the game from
  // starting.
  SettingsMenu* panel = settingsMenu();
  if (!panel) return;
  if (mg::Clip* inner = panel->inner()) inner->gotoAndStop(1);
  panel->show("nobg");
}

void GameController::onClickPlayerRight() {
  clickFx();
  // The slot changes first, because the number handed to the carousel is read from the session
  // afterwards.
  nextSlot();
  setMenuName(mainReff->currentUserNr(), 1);
}

void GameController::onClickPlayerLeft() {
  clickFx();
  previousSlot();
  // Direction -1 brings the names in from the left, the mirror of the right button.
  setMenuName(mainReff->currentUserNr(), -1);
}

void GameController::onClickMusic() {
  sounds().toggleBgSoundsVolume();
  clickFx();
}

void GameController::onClickSound() {
  // The click sound that follows already obeys the new setting.
  sounds().toggleSoundsVolume();
  clickFx();
}

void GameController::onClickInfo() {
  clickFx();
  SettingsMenu* panel = settingsMenu();
  if (!panel || !panel->inner()) return;
  // The page's frame comes before the lookup of butt_close, a name that the chapter 2 page uses as
  // well.
  panel->inner()->gotoAndStop("info");
  if (mg::Node* close = page("butt_close")) listenOn(close, mg::ev::Click, this, &GameController::onClickInfoClose);
  panel->show();
}

void GameController::onClickPlayerSettings() {
  clickFx();
  SettingsMenu* panel = settingsMenu();
  if (!panel || !panel->inner()) return;
  panel->inner()->gotoAndStop("player");
  if (auto* title = textOf(page("txt_title")))
    title->setText("Player " + std::to_string(mainReff->currentUserNr()) + " Settings", true);
  if (auto* field = textOf(page("txt_name"))) field->setText(attrText(infoNode, "playerName"));
  // The box goes back to frame 1 at each opening, before the player can touch it.
  if (auto* box = dynamic_cast<mg::Clip*>(page("checkbox_beginning"))) box->gotoAndStop(1);
  if (mg::Node* b = page("butt_beginning")) listenOn(b, mg::ev::Click, this, &GameController::onClickCheckbox);
  if (mg::Node* b = page("butt_ok")) listenOn(b, mg::ev::Click, this, &GameController::onClickPlayerOK);
  if (mg::Node* b = page("butt_cancel")) listenOn(b, mg::ev::Click, this, &GameController::onClickPlayerCancel);
  panel->show();
}

void GameController::onClickChapter2() {
  clickFx();
  SettingsMenu* panel = settingsMenu();
  if (!panel || !panel->inner()) return;
  panel->inner()->gotoAndStop("chapter2");
  // Shares its close handler with the information page, since closing takes the same steps on
  // both.
  if (mg::Node* close = page("butt_close")) listenOn(close, mg::ev::Click, this, &GameController::onClickInfoClose);
  panel->show();
}

// ---------------------------------------------------------------------- player settings ---

void GameController::onClickCheckbox() {
  clickFx();
  if (auto* box = dynamic_cast<CheckBox*>(page("checkbox_beginning"))) box->toggle();
}

void GameController::onClickPlayerOK() {
  clickFx();
  auto* field = textOf(page("txt_name"));
  // Kept on the controller before the branch, as neither call below is handed the name. Without a
  // field the name is empty.
  desiredPlayerName = field ? field->text() : "";
  auto* box = dynamic_cast<CheckBox*>(page("checkbox_beginning"));
  // A ticked box goes through loadData; otherwise setWhenDataLoaded is called directly on what is
  // there.
  if (box && box->ticked()) mainReff->loadData(true);
  else setWhenDataLoaded();
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

// Leaves desiredPlayerName and the session untouched; it takes the page's three listeners off and
// hides the panel.
void GameController::onClickPlayerCancel() {
  clickFx();
  if (mg::Node* b = page("butt_beginning")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickCheckbox);
  if (mg::Node* b = page("butt_ok")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickPlayerOK);
  if (mg::Node* b = page("butt_cancel"))
    b->removeEventListener(mg::ev::Click, this, &GameController::onClickPlayerCancel);
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

// ------------------------------------------------------------------ information, chapter 2 ---

void GameController::onClickInfoClose() {
  clickFx();
  // Serves whichever page is showing, because page() looks the button up on the current frame.
  if (mg::Node* close = page("butt_close"))
    close->removeEventListener(mg::ev::Click, this, &GameController::onClickInfoClose);
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

// -------------------------------------------------------------------- exit confirmation ---

void GameController::showExitForm() {
  // Plays no click effect, unlike the button handlers; the answers to the form do that.
  SettingsMenu* panel = settingsMenu();
  if (!panel || !panel->inner()) return;
  panel->inner()->gotoAndStop("exit");
  if (mg::Node* b = page("butt_no")) listenOn(b, mg::ev::Click, this, &GameController::onClickExitNo);
  if (mg::Node* b = page("butt_yes")) listenOn(b, mg::ev::Click, this, &GameController::onClickExitYes);
  panel->show();
}

void GameController::onClickExitYes() {
  clickFx();
  // Either answer removes both listeners, so the next showExitForm adds them to buttons that no
  // longer carry them.
  if (mg::Node* b = page("butt_no")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickExitNo);
  if (mg::Node* b = page("butt_yes")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickExitYes);
  mainReff->exitApp();
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

void GameController::onClickExitNo() {
  clickFx();
  if (mg::Node* b = page("butt_no")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickExitNo);
  if (mg::Node* b = page("butt_yes")) b->removeEventListener(mg::ev::Click, this, &GameController::onClickExitYes);
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

}  // namespace mossglen
