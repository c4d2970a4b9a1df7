#include "chapter1/frame/layer_main.h"

#include <map>

#include "app/progress.h"
#include "app/save_document.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/frame/film_clip.h"
#include "chapter1/frame/location_clip.h"
#include "chapter1/frame/scene1_intro.h"
#include "menus/start_screen_clips.h"
#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/tap_ring.h"
#include "platform/tween.h"
#include "sound/sound_manager.h"

namespace mossglen {

namespace {
constexpr double kCollectionGapMs = 15000;
}  // namespace

LayerMain::LayerMain() {
  // Rests empty until the chapter starts at the saved label.
  script(1, [this] { stop(); });
  for (const auto& e : locationTable()) script(e.label, [this, &e] { enterLocation(e); });
}

ChapterRoot* LayerMain::chapterRoot() const { return dynamic_cast<ChapterRoot*>(parent()); }

mg::Clip* LayerMain::shownClip() const {
  for (auto& c : children())
    if (dynamic_cast<LocationClip*>(c.get()) || dynamic_cast<FilmClip*>(c.get()))
      return static_cast<mg::Clip*>(c.get());
  return nullptr;
}

void LayerMain::enterLocation(const LocationEntry& e) {
  prepareScene(e.background);
  auto* root = chapterRoot();
  if (e.layerDragOff && root) root->layersDragEnabled = false;

  mg::Clip* shown = nullptr;
  if (*e.child) {
    shown = childAs<mg::Clip>(e.child);
    if (!shown) mg::debugLog(std::string("layer_main: no ") + e.child + " on \"" + e.label + "\"");
  }
  // The steps in the table's order: the half mode, the child's jump, the hand-over label, the
  // skip control (a film sent to a label has that label's script run before it learns where
  // to hand over).
  auto* film = dynamic_cast<FilmClip*>(shown);
  if (film && e.goHalf) film->goHalf = true;
  if (shown) {
    switch (e.jump) {
      case ChildJump::None: break;
      case ChildJump::To: shown->gotoAndStop(e.childLabel); break;
      case ChildJump::PlaysFrom: shown->gotoAndPlay(e.childLabel); break;
      case ChildJump::PlaysFromStart: shown->gotoAndPlay(1); break;
    }
  }
  if (film && *e.goNext) film->goNext = e.goNext;
  // A film that hands over soon after where it starts has the next place made ready now.
  if (film) film->prepareHandOverIfNear();
  if (e.skip && film) film->initSkipScene();
  // A skip button that is not armed does nothing: it is not shown either.
  else if (film && !film->skipArmed()) film->showSkip(false);

  auto* scene = root ? root->scene() : nullptr;
  if (e.saved && scene) setAttr(scene->infoNode(), "goTo", e.label);
  if (e.endMovie) {
    if (scene) Progress(scene->sceneNode()).set(Attr::end_movie, 1);
    if (root) root->touchEnabled(false);
  }
}

void LayerMain::prepareScene(const std::string& background) {
  auto* root = chapterRoot();
  mg::Clip* bg = root ? root->layerBg() : nullptr;
  if (!bg) return;
  if (!background.empty()) {
    bg->gotoAndStop(background);
    bg->visible = true;
  } else {
    bg->visible = false;
  }
}

void LayerMain::drawAhead(const std::string& label) const {
  auto& prepare = mg::Runtime::instance().hooks().prepareClip;
  if (!prepare || !hasLabel(label)) return;
  const LocationEntry* e = findLocation(label);
  // The clip the label acts on shows its own label (a film sent on from "end2"), or frame 1.
  std::map<std::string, std::string> childLabels;
  if (e && *e->child && (e->jump == ChildJump::To || e->jump == ChildJump::PlaysFrom))
    childLabels[e->child] = e->childLabel;
  else if (e && *e->child && e->jump == ChildJump::PlaysFromStart)
    childLabels[e->child] = "";
  prepare(className, stageMatrix(), label, true, childLabels);
  auto* root = chapterRoot();
  mg::Clip* bg = root ? root->layerBg() : nullptr;
  if (bg && e && *e->background) prepare(bg->className, bg->stageMatrix(), e->background, true, {});
}

void LayerMain::gotoScene(const std::string& label, mg::Node* toRemove) {
  if (toRemove) {
    mg::Globals::instance().removeDisplayObject(toRemove);
    double now = mg::Runtime::instance().now();
    if (now - lastGCcall > kCollectionGapMs) {
      lastGCcall = now;
      mg::Globals::requestCollection();
    }
  }
  if (auto* root = chapterRoot())
    if (auto* s = root->sounds()) s->stopNotBgSounds();
  gotoAndStop(label);
}

void LayerMain::playTapSound() {
  if (auto* root = chapterRoot()) playSoundByPriority(root->sounds(), Snd::arrow_butt, 1);
}

void LayerMain::arrowFx(mg::Node* arrowReff) {
  if (!arrowReff) return;
  // The arrow's place in layer_main, for an arrow inside a location clip.
  mg::Node* holder = arrowReff->parent();
  mg::Point at{arrowReff->x + (holder ? holder->x : 0), arrowReff->y + (holder ? holder->y : 0)};
  mg::showTapRing(*this, at, {.className = "arrow_butt_anim2", .rotation = arrowReff->rotation, .seconds = 2, .growTo = 3});
  playTapSound();
}

void LayerMain::clickFx() {
  // The start screen's ring, which ignores the pointer with all its children: a second tap on
  // the same spot reaches the thing under it, not the fading ring.
  mg::showTapRing(*this, globalToLocal(mg::Runtime::instance().input().mousePosition()), ClickButtAnim2::tap());
  playTapSound();
}

}  // namespace mossglen
