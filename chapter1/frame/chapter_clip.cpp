/*
 * Gives chapter clips their shared helpers: lookups of the chapter's parts, ladybug poses, sounds
 * and delayed jumps. A lookup walks up to the chapter root at the time of the call and goes on
 * from there to the layer, the bar, the sounds or the scene. Nothing is cached, and a missing link
 * gives a null or empty result that the helpers test before use. Timers are tied to the clip's own
 * handle.
 */
#include "chapter1/frame/chapter_clip.h"

#include <algorithm>

#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "platform/debug_log.h"
#include "sound/sound_manager.h"

namespace mossglen {

void ChapterClip::missing(const std::string& what) const {
  mg::debugLog((className.empty() ? std::string("clip") : className) + ": no " + what);
}

void ChapterClip::handsOverTo(int frame, std::string label) {
  // With the lead of 60, a hand-over at frame 200 starts drawing ahead at frame 140; one at frame
  // 40 would give -20, so it is raised to frame 1. The layer is looked up when the frame plays,
  // not when the script is registered.
  script(std::max(1, frame - kHandOverLead), [this, label = std::move(label)] {
    if (auto* layer = layerMain()) layer->drawAhead(label);
  });
}

ChapterRoot* ChapterClip::chapterRoot() const { return ChapterRoot::of(this); }

LayerMain* ChapterClip::layerMain() const {
  auto* root = chapterRoot();
  return root ? root->layerMain() : nullptr;
}

InventoryBar* ChapterClip::inventory() const {
  auto* root = chapterRoot();
  return root ? root->lbMenu() : nullptr;
}

SoundManager* ChapterClip::sounds() const {
  auto* root = chapterRoot();
  return root ? root->sounds() : nullptr;
}

Progress ChapterClip::progress() const {
  auto* root = chapterRoot();
  auto* scene = root ? root->scene() : nullptr;
  return scene ? Progress(scene->sceneNode()) : Progress();
}

pugi::xml_node ChapterClip::info() const {
  auto* root = chapterRoot();
  auto* scene = root ? root->scene() : nullptr;
  return scene ? scene->infoNode() : pugi::xml_node();
}

void ChapterClip::touch(bool on) const {
  if (auto* root = chapterRoot()) root->touchEnabled(on);
  else missing("chapter root for the touch gate");
}

std::optional<std::string> ChapterClip::sound(Snd s, int loops, bool duplicates) const {
  return playSound(sounds(), s, loops, duplicates);
}

void ChapterClip::stopSound(const std::string& key) const {
  if (auto* s = sounds()) s->stopSound(key);
}

mg::Clip* ChapterClip::poseClip() const {
  auto* lb = childAs<mg::Clip>("lb");
  if (!lb) return nullptr;
  // Both levels share the name "lb", so the inner one must be tried first; otherwise a location's
  // avatar would be posed on its outer clip.
  if (auto* inner = lb->childAs<mg::Clip>("lb")) return inner;
  return lb;
}

void ChapterClip::pose(const std::string& label) const {
  if (auto* p = poseClip()) p->gotoAndStop(label);
  else missing("ladybug lb for the pose \"" + label + "\"");
}

void ChapterClip::gotoPlay(mg::Clip* clip, const std::string& label) {
  if (clip) clip->gotoAndPlay(label);
}

void ChapterClip::gotoStop(mg::Clip* clip, const std::string& label) {
  if (clip) clip->gotoAndStop(label);
}

mg::TimerId ChapterClip::later(double ms, std::function<void()> fn) {
  return mg::Runtime::instance().setTimeout(ms, handle(), std::move(fn));
}

mg::TimerId ChapterClip::gotoPlayLater(double ms, mg::Clip* clip, const std::string& label) {
  // The timer hangs on this clip, not on the target, so the target is held as a NodeRef and
  // resolved only when the timer fires; gotoPlay skips a null result.
  mg::NodeRef ref(clip);
  return later(ms, [ref, label] { gotoPlay(ref.as<mg::Clip>(), label); });
}

mg::TimerId ChapterClip::gotoStopLater(double ms, mg::Clip* clip, const std::string& label) {
  mg::NodeRef ref(clip);
  return later(ms, [ref, label] { gotoStop(ref.as<mg::Clip>(), label); });
}

}  // namespace mossglen
