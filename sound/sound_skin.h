// SoundSkin: one piece of sound data and one playback of it, with passes, a play-head that
// remembers where playback stopped, volume, pan and mute, and events for load and pass ends.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/sound_device.h"

namespace mossglen {

class SoundSkin;

// An event with only a type (and the player that raised it); it neither bubbles nor cancels.
struct SoundSkinEvent : mg::Event {
  static constexpr const char* LOADED = "soundSkinLoaded";      // loading has completed
  static constexpr const char* LOOP = "soundSkinLoop";          // a pass ended, the next began
  static constexpr const char* COMPLETE = "soundSkinComplete";  // the last pass ended; reset
  static constexpr const char* FADE = "soundSkinFade";          // for fades; never raised here
  SoundSkinEvent(std::string t, SoundSkin* from) : skin(from) { type = std::move(t); }
  SoundSkin* skin;
};

class SoundSkin : public mg::EventSource, public std::enable_shared_from_this<SoundSkin> {
 public:
  // With no data an empty sound is made and the player is not loaded; with data it is at once.
  explicit SoundSkin(std::shared_ptr<mg::Sound> sound = nullptr, int loops = 1, double startMs = 0);
  SoundSkin(const SoundSkin&) = delete;
  SoundSkin& operator=(const SoundSkin&) = delete;
  ~SoundSkin() override;
  bool alive() const override { return !destroyed_; }

  int loops = 1;         // passes to play; 0 or less: endless
  bool bgSound = false;  // marked by the sound manager on background loops
  std::optional<std::string> name;  // set by the sound manager on duplicates, to their key

  // Loads the file, once, into a sound that has no source yet; auto-play starts it on arrival.
  void load(const std::string& path, bool autoPlay = false, double bufferSeconds = 1);
  // Starts at the play-head (endless when loops <= 0); a refused channel leaves it stopped.
  void play();
  // Keeps the play-head where the channel stood (at 0 for an endless sound).
  void stop();
  void togglePlayback();
  // Play-head to 0, playing on if it was.
  void rewind();
  // Loop count to 0, then rewind().
  void reset();
  // Stops, aborts its own unfinished load, drops data and channel; nothing works afterwards.
  void destroy();

  const std::shared_ptr<mg::Sound>& sound() const { return sound_; }
  const std::shared_ptr<mg::SoundChannel>& channel() const { return channel_; }
  bool loaded() const { return loaded_; }
  // A channel the device stopped all at once (its reopening) counts as gone.
  bool playing() const { return channel_ && channel_->playing(); }
  bool destroyed() const { return destroyed_; }
  double length() const;
  double estimatedLength() const;
  double percentLoaded() const;
  int loopCount() const { return loopCount_; }
  double playHead() const { return playHead_; }

  double percentPlayback() const;
  void setPercentPlayback(double value);
  double position() const;
  void setPosition(double ms);
  double volume() const { return volume_; }
  void setVolume(double v);
  bool mute() const { return mute_; }
  void setMute(bool m);
  void toggleMute() { setMute(!mute_); }
  double pan() const { return pan_; }
  void setPan(double p);
  // What the channel plays at: 0 while muted, otherwise the volume.
  double effectiveVolume() const { return mute_ ? 0.0 : volume_; }

 private:
  void onProgress();
  void onLoaded();
  void onChannelEnd();
  void dropChannel();
  void raise(const char* type);

  std::shared_ptr<mg::Sound> sound_;
  std::shared_ptr<mg::SoundChannel> channel_;
  int loopCount_ = 0;
  double playHead_ = 0;
  double volume_ = 1;
  double pan_ = 0;
  bool mute_ = false;
  bool loaded_ = false;
  bool autoPlay_ = false;
  bool destroyed_ = false;
};

}  // namespace mossglen
