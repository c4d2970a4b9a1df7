#include "chapter1/frame/scene1_intro.h"

#include "app/progress.h"
#include "app/save_document.h"
#include "app/session.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/layer_motion.h"
#include "chapter1/frame/open_panel.h"
#include "menus/game_controller.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace mossglen {

Scene1Intro::Scene1Intro() {
  script(1, [this] {
    // The chapter reads its location from the save document; this is only the contract's value.
    goTo = "still";
    listenersArr.clear();
    visible = false;
  });
}

ChapterRoot* Scene1Intro::chapterRoot() const { return childAs<ChapterRoot>("main"); }

SoundManager* Scene1Intro::sounds() const { return loaderReff ? &loaderReff->sounds() : nullptr; }
pugi::xml_node Scene1Intro::infoNode() const { return loaderReff ? loaderReff->infoNode : pugi::xml_node(); }
pugi::xml_node Scene1Intro::sceneNode() const {
  return loaderReff ? loaderReff->currentSceneNode : pugi::xml_node();
}

void Scene1Intro::pauseGame() {
  if (loaderReff) loaderReff->pauseGame();
}

void Scene1Intro::prepareToPause() {
  if (loaderReff) loaderReff->prepareStartScreenAhead();
}

void Scene1Intro::init() {
  visible = false;
  if (auto* s = sounds()) s->loadSounds(chapterSounds());
  if (auto* root = chapterRoot())
    if (auto* top = root->topMenu()) top->init();
}

void Scene1Intro::soundsLoaded() {
  startScene();
  if (auto* s = sounds()) s->playBgSound({"pieva_loop_002"}, 3);
}

void Scene1Intro::startScene() {
  visible = true;
  auto* root = chapterRoot();
  if (!root) {
    mg::debugLog("scene1_intro: no chapter root");
    return;
  }
  if (auto* layer = root->layerMain()) {
    std::string label = attrText(infoNode(), "goTo");
    if (!layer->hasLabel(label)) {
      // A location the chapter does not have would leave an empty screen: start at the opening.
      mg::debugLog("scene1_intro: no location \"" + label + "\", starting at \"still\"");
      label = "still";
    }
    layer->gotoAndStop(label);
  }
  auto* menu = root->lbMenu();
  auto* top = root->topMenu();
  if (menu) menu->x = 0;
  double scaleY = loaderReff ? loaderReff->scaleY : 1;
  auto places = barPlaces(scaleY, mg::Runtime::instance().stageSize().y);
  if (menu) menu->y = places.lbMenuY;
  if (top) top->y = places.topMenuY;
  if (loaderMainReff && menu) loaderMainReff->setMenuFunctionTarget(mg::NodeRef(menu));
  if (menu) menu->buildMenu();
}

bool Scene1Intro::openedDialogs() {
  auto* root = chapterRoot();
  if (!root) return false;
  auto* menu = root->lbMenu();
  auto* hb = root->topMenu() ? root->topMenu()->hb() : nullptr;
  return (menu && menu->menuVisible) || (hb && hb->dialogVisible) || shownPanel();
}

OpenPanel* Scene1Intro::shownPanel() {
  auto* root = chapterRoot();
  auto* layer = root ? root->layerMain() : nullptr;
  return layer ? openPanelIn(layer->shownClip()) : nullptr;
}

// A held count set from outside (menu_apple, menu_gear, menu_flag, menu_key): the bar is rebuilt
// from the counts as an added or removed item rebuilds it, without the arrival animation.
// Any attribute set from outside is no milestone reached through play.
void Scene1Intro::progressChanged(const std::string& name) {
  auto* root = chapterRoot();
  if (!root) return;
  if (root->milestones.started()) {
    Progress p(sceneNode());
    root->milestones.accept([&p](Attr a) { return p.done(a); });
  }
  if (name.rfind("menu_", 0) != 0) return;
  if (auto* menu = root->lbMenu()) menu->buildMenu();
}

void Scene1Intro::closeOpenedDialogs() {
  auto* root = chapterRoot();
  if (!root) return;
  if (auto* menu = root->lbMenu(); menu && menu->menuVisible) menu->lbMenuHide();
  if (auto* hb = root->topMenu() ? root->topMenu()->hb() : nullptr; hb && hb->dialogVisible) hb->hideHB();
  if (OpenPanel* panel = shownPanel()) panel->closePanel();
}

}  // namespace mossglen
