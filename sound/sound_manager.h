// The sound manager: the registry of players by key, duplicates, the priority window, background
// loops and their fades, pause and resume with the app, and the two switches kept in the store.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lifetime.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "sound/sound_skin.h"

namespace mossglen {

class SoundManager : public mg::Lifetime {
 public:
  using Registry = std::map<std::string, std::shared_ptr<SoundSkin>>;

  // Runs the set-up.
  SoundManager();
  ~SoundManager() override;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Called once every registered player is loaded: the current scene's soundsLoaded().
  std::function<void()> onAllLoaded;
  // Shows the start screen's switch icons (sound effects on, music on).
  std::function<void(bool soundOn, bool musicOn)> onFormatIcons;

  std::string baseSoundsPath = "data/sounds/";
  double soundsVolume = 1;    // the sound-effects switch, 0 or 1
  double bgSoundsVolume = 1;  // the music switch, 0 or 1

  // Opens the store, reads the switches, empties the registry and lists, shows the icons.
  void setUp();

  // Registers and loads the named sounds; with purge, drops the others that are not playing.
  void loadSounds(const std::vector<std::string>& names, bool purge = true);
  // Starts decoding the named sounds before they are loaded (a scene's, during the Play wait);
  // registers nothing and changes no load or completion order.
  void decodeAhead(const std::vector<std::string>& names);
  // The all-loaded check; `from` is the player whose load just completed, if any.
  void onSoundLoaded(SoundSkin* from = nullptr);

  // Starts the base player, or a duplicate; returns the key that plays, or nothing.
  std::optional<std::string> playSound(const std::string& name = "", int loops = 1, bool duplicates = false,
                                       std::optional<std::string> duplicateKey = std::nullopt);
  // Starts a player on the base player's data under a key of its own; returns that key.
  std::string playDuplicateSound(const std::string& name, int loops,
                                 std::optional<std::string> duplicateKey = std::nullopt);
  // Stops and rewinds the key's player; a duplicate also goes.
  void stopSound(const std::string& key);
  // Of the requests less than 10 ms apart, plays the one with the smallest number (first of equals).
  void playSoundByPriority(const std::string& name = "", int priority = 1);
  // Fades the loops of the list in (starting those not playing) and the other loops out.
  void playBgSound(const std::vector<std::string>& bgSoundsList, double time, const std::string& mod = "");

  // Stops everything: fades to their ends, counted sounds rewound, duplicates gone.
  void pauseSounds();
  // pauseSounds() 100 ms later; an activation does not cancel it.
  void pauseSoundsDelayed();
  // Restarts the loops of the last list, fading in over 1 s.
  void unPauseSounds();
  void stopNotBgSounds();
  void stopBgSounds();

  // Freezes the fades of the current loops and sets every player to its switch's volume; a loop
  // that was fading out ends.
  void adjustSoundsVolume();
  void toggleSoundsVolume();
  void toggleBgSoundsVolume();
  void formatSoundIcons();

  const Registry& sounds() const { return sounds_; }
  const std::vector<std::string>& bgSoundsList() const { return bgSoundsList_; }
  // The fade of a background loop, if it has one.
  mg::TweenPtr bgSoundTween(const std::string& name) const;

  // For automation and tests.
  bool isPlaying(const std::string& key) const;
  std::vector<std::string> keysPlaying() const;  // sorted
  std::optional<double> effectiveVolume(const std::string& key) const;

 private:
  // Stops every player (but the background loops when keepBg), and drops the duplicates' keys.
  void stopSounds(bool keepBg);
  struct PriorityRequest {
    std::string sname;
    int priority;
  };
  void checkPriority();
  void destroyOnComplete(SoundSkin* skin);
  void removeKey(const std::string& key);
  mg::TweenPtr fade(const std::shared_ptr<SoundSkin>& skin, double seconds, double to, bool stopAtEnd);

  Registry sounds_;
  std::vector<PriorityRequest> prioritySounds_;
  mg::TimerId priorityTimeout_ = 0;
  mg::TimerId pendingPause_ = 0;  // the delayed pause of going to the background
  std::map<std::string, mg::TweenPtr> bgSoundsTweens_;
  std::vector<std::string> bgSoundsList_;
};

}  // namespace mossglen
