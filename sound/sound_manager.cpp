/*
 * Plays effects and background loops from one map of players, sounds_, with a second map holding
 * the latest fade of each loop. loadSounds registers a player per name; playSound starts it, or a
 * duplicate on the same sound data when it is busy. Duplicates are given a name of their own, and
 * stopping uses that to remove them while registered players stay for the next play. playBgSound
 * cross-fades between lists and remembers the current list, so that resuming and the volume switch
 * can start the same loops again.
 */
#include "sound/sound_manager.h"

#include <algorithm>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"

namespace mossglen {

namespace {
constexpr const char* kStore = "mossGlen";
constexpr double kPriorityWindowMs = 10;
constexpr double kDelayedPauseMs = 100;
constexpr double kResumeFadeSeconds = 1;

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

SoundManager::SoundManager() { setUp(); }

SoundManager::~SoundManager() {
  mg::Runtime::instance().clearTimeout(priorityTimeout_);
  // Fades are killed before the players go, without their end step, which would stop and reset a
  // player.
  for (auto& [name, t] : bgSoundsTweens_)
    if (t) t->kill();
  for (auto& [key, skin] : sounds_) skin->destroy();
}

void SoundManager::setUp() {
  auto& store = mg::SettingsStore::open(kStore);
  baseSoundsPath = "data/sounds/";
  soundsVolume = 1;
  bgSoundsVolume = 1;
  // A saved volume replaces the default of 1, so switches turned off in an earlier run stay off.
  if (auto v = store.getNumber("soundsVolume")) soundsVolume = *v;
  if (auto v = store.getNumber("bgSoundsVolume")) bgSoundsVolume = *v;
  for (auto& [key, skin] : sounds_) skin->destroy();
  sounds_.clear();
  formatSoundIcons();
  mg::Runtime::instance().clearTimeout(priorityTimeout_);
  priorityTimeout_ = 0;
  prioritySounds_.clear();
  for (auto& [name, t] : bgSoundsTweens_)
    if (t) t->kill();
  bgSoundsTweens_.clear();
  bgSoundsList_.clear();
}

void SoundManager::removeKey(const std::string& key) {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return;
  // destroyOnComplete passes the player's own name as the key, so the key string lives inside the
  // object this copy holds on to.
  auto skin = it->second;  // outlives the erase, for a caller inside its event
  sounds_.erase(it);
  skin->destroy();
  bgSoundsTweens_.erase(key);
}

// ------------------------------------------------------------------------------- loading ---

void SoundManager::loadSounds(const std::vector<std::string>& names, bool purge) {
  if (purge) {
    // Keys are collected first, since erasing inside the loop would invalidate its iterator. A
    // sound still playing is spared, even if it is not in `names`.
    std::vector<std::string> drop;
    for (auto& [key, skin] : sounds_)
      if (!contains(names, key) && !skin->playing()) drop.push_back(key);
    for (auto& key : drop) removeKey(key);
  }
  for (auto& name : names) {
    if (sounds_.count(name)) continue;
    auto skin = std::make_shared<SoundSkin>();
    // The player holds this listener; a shared pointer in it would make the player own itself and
    // never be freed.
    std::weak_ptr<SoundSkin> weak = skin;
    skin->addListener(SoundSkinEvent::LOADED, mg::HandlerId::keyed(this, "loaded"), handle(), [this, weak](mg::Event&) {
      if (auto s = weak.lock()) onSoundLoaded(s.get());
    });
    // Registered before load(), so that a LOADED event raised during the call already finds the
    // player in the map.
    sounds_[name] = skin;
    skin->load(mg::Files::instance().installPath(baseSoundsPath + name + ".mp3"), false);
  }
  // Covers the case where each name was registered before and no further LOADED event will come.
  onSoundLoaded();
}

void SoundManager::decodeAhead(const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (auto& name : names) paths.push_back(mg::Files::instance().installPath(baseSoundsPath + name + ".mp3"));
  mg::SoundDevice::instance().decodeAhead(paths);
}

void SoundManager::onSoundLoaded(SoundSkin* from) {
  if (from) from->removeListener(SoundSkinEvent::LOADED, mg::HandlerId::keyed(this, "loaded"));
  // One unloaded player holds the callback back. Later calls that find everything loaded run it
  // again, so onAllLoaded must bear repeated calls.
  for (auto& [key, skin] : sounds_)
    if (!skin->loaded()) return;
  if (onAllLoaded) onAllLoaded();
}

// ------------------------------------------------------------------------------- playing ---

std::optional<std::string> SoundManager::playSound(const std::string& name, int loops, bool duplicates,
                                                   std::optional<std::string> duplicateKey) {
  auto it = sounds_.find(name);
  if (it == sounds_.end()) {
    // A name the scene never registered is a mistake in the code, not a sound still loading.
    if (!name.empty()) mg::debugLog("unknown sound \"" + name + "\"");
    return std::nullopt;
  }
  auto& base = it->second;
  // The registered player is used when it is idle and no own key is asked for. The result is the
  // key to stop the sound by, such as "pop" or "pop_1", or nothing when no sound was started.
  if (!base->playing() && !duplicateKey) {
    base->setVolume(soundsVolume);
    base->loops = loops;
    base->play();
    return name;
  }
  if (duplicates) return playDuplicateSound(name, loops, std::move(duplicateKey));
  return std::nullopt;
}

std::string SoundManager::playDuplicateSound(const std::string& name, int loops,
                                             std::optional<std::string> duplicateKey) {
  std::string key;
  if (duplicateKey) {
    key = *duplicateKey;
  } else {
    // Takes the lowest free number: with "pop_1" and "pop_3" in the map the new key is "pop_2".
    for (int n = 1;; ++n) {
      key = name + "_" + std::to_string(n);
      if (!sounds_.count(key)) break;
    }
  }
  // Reached only with a key chosen by the caller: the player under it is left alone, and no second
  // one starts.
  if (sounds_.count(key)) return key;
  auto base = sounds_.find(name);
  if (base == sounds_.end()) return key;  // no data to share: nothing plays
  auto skin = std::make_shared<SoundSkin>(base->second->sound());
  // A duplicate with a loop count removes itself on COMPLETE. With 0, the count playBgSound gives
  // its loops, it stays in the map until something else removes it.
  if (loops != 0) {
    std::weak_ptr<SoundSkin> weak = skin;
    skin->addListener(SoundSkinEvent::COMPLETE, mg::HandlerId::keyed(this, "complete"), handle(),
                      [this, weak](mg::Event&) {
                        if (auto s = weak.lock()) destroyOnComplete(s.get());
                      });
  }
  skin->loops = loops;
  skin->setVolume(soundsVolume);
  skin->play();
  skin->name = key;
  sounds_[key] = skin;
  return key;
}

void SoundManager::destroyOnComplete(SoundSkin* skin) {
  skin->removeListener(SoundSkinEvent::COMPLETE, mg::HandlerId::keyed(this, "complete"));
  if (!skin->name) return;
  auto it = sounds_.find(*skin->name);
  // The key may belong to another player by now; then only this one is destroyed and the map is
  // left alone.
  if (it != sounds_.end() && it->second.get() == skin) removeKey(*skin->name);
  else skin->destroy();
}

void SoundManager::stopSound(const std::string& key) {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return;
  auto skin = it->second;
  skin->stop();
  skin->reset();
  // Only duplicates leave the map; a registered player stays and can be started again.
  if (skin->name) removeKey(key);
}

void SoundManager::playSoundByPriority(const std::string& name, int priority) {
  prioritySounds_.push_back({name, priority});
  // Each request restarts the window: requests at 0, 6 and 12 ms lead to one choice at about 22
  // ms.
  mg::Runtime::instance().clearTimeout(priorityTimeout_);
  priorityTimeout_ = mg::Runtime::instance().setTimeout(kPriorityWindowMs, handle(), [this] { checkPriority(); });
}

void SoundManager::checkPriority() {
  priorityTimeout_ = 0;
  if (prioritySounds_.empty()) return;
  // The smallest number wins, and the strict comparison keeps the earlier of two equals: a=2, b=1,
  // c=1 plays b.
  auto best = prioritySounds_.begin();
  for (auto it = prioritySounds_.begin(); it != prioritySounds_.end(); ++it)
    if (it->priority < best->priority) best = it;
  // Copied out, because `best` points into the list cleared next.
  std::string name = best->sname;
  prioritySounds_.clear();
  playSound(name, 1, true);
}

// ------------------------------------------------------------------- background loops ---

mg::TweenPtr SoundManager::fade(const std::shared_ptr<SoundSkin>& skin, double seconds, double to, bool stopAtEnd) {
  SoundSkin* s = skin.get();  // the tween's owner handle guards it
  mg::TweenOptions opts;  // no ease: the tweening facility's default curve
  // Only a loop on its way out stops when its fade is over. Tween::end(true) runs this step early,
  // which is how pauseSounds and adjustSoundsVolume finish such a fade at once.
  if (stopAtEnd) opts.onComplete = [s] {
    s->stop();
    s->reset();
  };
  return mg::Runtime::instance().tweens().number(
      skin->handle(), [s] { return s->volume(); }, [s](double v) { s->setVolume(v); }, seconds, to,
      std::move(opts));
}

// Going from {a, b} to {b, c}, a fades to 0 and stops, b goes on from the volume it has, and c
// starts silent; b and c both rise or fall to bgSoundsVolume.
void SoundManager::playBgSound(const std::vector<std::string>& bgSoundsList, double time, const std::string& mod) {
  // Kept for resuming. unPauseSounds and toggleBgSoundsVolume pass this very member, so the
  // assignment can be to itself.
  bgSoundsList_ = bgSoundsList;
  std::vector<std::string> leaving;
  // Finished fades stay in this map, so its keys name the loops started earlier, not just those
  // still fading.
  for (auto& [name, tween] : bgSoundsTweens_)
    if (!contains(bgSoundsList, name)) leaving.push_back(name);
  for (auto& name : leaving) {
    auto it = sounds_.find(name);
    if (it == sounds_.end() || !it->second->playing()) continue;
    // A new fade ends the one running, where it stands and without its end step.
    if (auto& old = bgSoundsTweens_[name]) old->kill();
    bgSoundsTweens_[name] = fade(it->second, time, 0, true);
  }
  for (auto& name : bgSoundsList) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) continue;
    auto skin = it->second;
    skin->bgSound = true;
    if (auto& old = bgSoundsTweens_[name]) old->kill();
    // A loop already playing is not interrupted, unless "on" asks for a fresh start.
    if (!skin->playing() || mod == "on") {
      skin->stop();
      // Set to 0 before play(), so the loop is not heard at its old volume before the fade begins.
      skin->setVolume(0);
      skin->loops = 0;
      skin->reset();
      skin->play();
    }
    bgSoundsTweens_[name] = fade(skin, time, bgSoundsVolume, false);
  }
}

mg::TweenPtr SoundManager::bgSoundTween(const std::string& name) const {
  auto it = bgSoundsTweens_.find(name);
  return it == bgSoundsTweens_.end() ? nullptr : it->second;
}

// ----------------------------------------------------------------------- pause, resume ---

void SoundManager::pauseSounds() {
  // Works on a copy, because end(true) runs end steps that act on players, and the copy also keeps
  // each tween alive meanwhile. Arriving loops jump to their target volume, leaving ones stop.
  auto fades = bgSoundsTweens_;
  for (auto& [name, tween] : fades)
    if (tween) tween->end(true);
  // Stops the background too, but bgSoundsList_ stays as it is for unPauseSounds.
  stopSounds(false);
}

void SoundManager::pauseSoundsDelayed() {
  auto& rt = mg::Runtime::instance();
  // Repeated calls leave one pending pause, counted from the last call.
  rt.clearTimeout(pendingPause_);
  pendingPause_ = rt.setTimeout(kDelayedPauseMs, handle(), [this] {
    pendingPause_ = 0;
    pauseSounds();
  });
}

void SoundManager::unPauseSounds() {
  // Back within the delay: the pause still to come would silence the loops resumed here.
  mg::Runtime::instance().clearTimeout(pendingPause_);
  pendingPause_ = 0;
  // Loops stopped by the pause start again from silence; one still playing keeps its place.
  playBgSound(bgSoundsList_, kResumeFadeSeconds);
}

void SoundManager::stopNotBgSounds() { stopSounds(true); }

void SoundManager::stopSounds(bool keepBg) {
  // Over a copy of the keys: stopping a player may end it and drop its key.
  std::vector<std::string> keys;
  for (auto& [key, skin] : sounds_) keys.push_back(key);
  for (auto& key : keys) {
    auto it = sounds_.find(key);
    if (it == sounds_.end()) continue;
    auto skin = it->second;
    // Background loops are passed over when only the effects are to stop.
    bool stops = !(keepBg && skin->bgSound);
    if (stops && skin->playing()) skin->stop();
    if (stops && skin->loops > 0) skin->reset();
    if (skin->name) removeKey(key);
  }
}

void SoundManager::stopBgSounds() {
  // The players stay in the map, which lets toggleBgSoundsVolume start them again.
  for (auto& [key, skin] : sounds_) {
    if (!skin->bgSound) continue;
    if (skin->playing()) skin->stop();
    if (skin->loops > 0) skin->reset();
  }
}

// ---------------------------------------------------------------------------- switches ---

void SoundManager::adjustSoundsVolume() {
  // A loop of the current list stops fading and takes the switch's volume; a loop on its way out
  // (a cross-fade between two lists) ends now, as its fade would have ended it, instead of
  // coming back at full volume beside the new one.
  auto fades = bgSoundsTweens_;
  for (auto& [name, tween] : fades) {
    if (!tween) continue;
    // A running fade would overwrite the volume set below at its next step, so it is frozen first.
    if (contains(bgSoundsList_, name)) tween->pause();
    else tween->end(true);
  }
  for (auto& [key, skin] : sounds_) {
    if (skin->bgSound && !contains(bgSoundsList_, key)) continue;  // ended above, or already silent
    skin->setVolume(skin->bgSound ? bgSoundsVolume : soundsVolume);
  }
}

void SoundManager::toggleSoundsVolume() {
  // Switches between 0 and 1 only: a saved 0.5 becomes 0, and the next switch gives 1.
  soundsVolume = soundsVolume == 0 ? 1 : 0;
  adjustSoundsVolume();
  mg::SettingsStore::open(kStore).set("soundsVolume", soundsVolume);
  formatSoundIcons();
}

void SoundManager::toggleBgSoundsVolume() {
  if (bgSoundsVolume == 0) {
    // Set before playBgSound, which takes it as the target of the new fades; with the old 0 the
    // loops would start and remain silent.
    bgSoundsVolume = 1;
    adjustSoundsVolume();
    playBgSound(bgSoundsList_, kResumeFadeSeconds, "on");
  } else {
    // Stops the loops first; the adjustment then freezes the current list's fades and sets its
    // players to 0.
    stopBgSounds();
    bgSoundsVolume = 0;
    adjustSoundsVolume();
  }
  mg::SettingsStore::open(kStore).set("bgSoundsVolume", bgSoundsVolume);
  formatSoundIcons();
}

void SoundManager::formatSoundIcons() {
  // The icons get on or off, not a level, and are skipped while no callback is set.
  if (onFormatIcons) onFormatIcons(soundsVolume != 0, bgSoundsVolume != 0);
}

// -------------------------------------------------------------------------- automation ---

bool SoundManager::isPlaying(const std::string& key) const {
  auto it = sounds_.find(key);
  return it != sounds_.end() && it->second->playing();
}

std::vector<std::string> SoundManager::keysPlaying() const {
  std::vector<std::string> keys;
  for (auto& [key, skin] : sounds_)
    if (skin->playing()) keys.push_back(key);
  return keys;  // the map keeps them sorted
}

std::optional<double> SoundManager::effectiveVolume(const std::string& key) const {
  auto it = sounds_.find(key);
  // No value means an unknown key, which a caller can tell from a known sound at volume 0.
  if (it == sounds_.end()) return std::nullopt;
  return it->second->effectiveVolume();
}

}  // namespace mossglen
