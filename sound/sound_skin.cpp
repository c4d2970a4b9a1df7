/*
 * Plays one piece of sound data, which players may share, through one channel at a time, and turns
 * the ends of loading and of passes into its own events. play() opens a channel at the play-head;
 * when that channel ends, the next pass starts or the player resets and reports completion.
 * Stopping drops the channel, so the play-head alone carries the position to the next start.
 * destroy() is final and releases both data and channel.
 */
#include "sound/sound_skin.h"

#include <algorithm>
#include <cmath>

namespace mossglen {

namespace {
// Turns the NaN or infinity of a division by zero into 0, as when nothing is loaded yet.
double orZero(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

SoundSkin::SoundSkin(std::shared_ptr<mg::Sound> sound, int loopsWanted, double startMs)
    : loops(loopsWanted), sound_(std::move(sound)), playHead_(startMs) {
  loaded_ = sound_ != nullptr;
  if (!sound_) sound_ = std::make_shared<mg::Sound>();
}

SoundSkin::~SoundSkin() { destroy(); }

void SoundSkin::raise(const char* type) {
  SoundSkinEvent e(type, this);
  notify(e);
}

void SoundSkin::load(const std::string& path, bool autoPlay, double bufferSeconds) {
  if (destroyed_ || sound_->hasSource() || percentLoaded() != 0) return;
  autoPlay_ = autoPlay;
  sound_->addEventListener(mg::sound_ev::Progress, this, &SoundSkin::onProgress);
  sound_->addEventListener(mg::sound_ev::Loaded, this, &SoundSkin::onLoaded);
  sound_->load(path, bufferSeconds * 1000);
}

void SoundSkin::onProgress() {
  // Each progress event tries again until a channel plays; then the listener goes, so later
  // progress cannot restart a sound that was stopped.
  if (autoPlay_ && percentLoaded() > 0) play();
  if (playing()) sound_->removeEventListener(mg::sound_ev::Progress, this, &SoundSkin::onProgress);
}

void SoundSkin::onLoaded() {
  // A listener of the event below may release the last owner; this reference keeps the player
  // alive until the function returns.
  auto keep = weak_from_this().lock();
  sound_->removeEventListener(mg::sound_ev::Loaded, this, &SoundSkin::onLoaded);
  loaded_ = true;
  raise(SoundSkinEvent::LOADED);
}

double SoundSkin::length() const { return sound_ ? sound_->length() : 0.0; }

double SoundSkin::percentLoaded() const { return sound_ ? orZero(sound_->loadedFraction()) : 0.0; }

double SoundSkin::estimatedLength() const {
  if (loaded_) return length();
  // Scales the length so far by the loaded part: 3000 ms at 0.25 loaded gives 12000 ms.
  return orZero(length() / percentLoaded());
}

void SoundSkin::play() {
  if (destroyed_ || playing() || !(percentLoaded() > 0)) return;
  // Counted passes each get a channel without repeats, so that onChannelEnd() can count them;
  // endless sounds leave the repeating to the device.
  int repeats = loops <= 0 ? mg::kEndlessRepeats : 0;
  // A channel the device stopped may still be held here; its listener must go before it is
  // replaced.
  dropChannel();
  channel_ = sound_->play(playHead_, repeats, effectiveVolume(), pan_);
  if (channel_) channel_->addEventListener(mg::sound_ev::ChannelEnd, this, &SoundSkin::onChannelEnd);
}

void SoundSkin::dropChannel() {
  if (!channel_) return;
  channel_->removeEventListener(mg::sound_ev::ChannelEnd, this, &SoundSkin::onChannelEnd);
  channel_.reset();
}

void SoundSkin::onChannelEnd() {
  // Listeners may drop the last owner of this player while it raises its event.
  auto keep = weak_from_this().lock();
  dropChannel();
  ++loopCount_;
  // With loops = 3, the first two ends make the count 1 and 2 and start another pass; the third
  // makes it 3 and completes.
  if (loops <= 0 || loopCount_ < loops) {
    playHead_ = 0;
    play();
    raise(SoundSkinEvent::LOOP);
  } else {
    // Resets before raising, so a listener that calls play() starts from 0 with a fresh count.
    reset();
    raise(SoundSkinEvent::COMPLETE);
  }
}

void SoundSkin::stop() {
  if (!playing()) return;
  if (loops <= 0) {
    playHead_ = 0;
  } else {
    double pos = channel_->position();
    // Folds a position past the end back into one pass: 2500 ms in a 1000 ms sound becomes 500.
    double len = length();
    // A silent sound of length 0 has nowhere else to stand.
    playHead_ = len > 0 ? pos - std::floor(pos / len) * len : 0.0;
  }
  channel_->stop();
  dropChannel();
}

void SoundSkin::togglePlayback() {
  if (playing()) stop();
  else play();
}

void SoundSkin::rewind() {
  if (playing()) {
    stop();
    // Must follow stop(), which writes the channel's position into the play-head.
    playHead_ = 0;
    play();
  } else {
    playHead_ = 0;
  }
}

void SoundSkin::reset() {
  loopCount_ = 0;
  rewind();
}

void SoundSkin::destroy() {
  if (destroyed_) return;
  stop();
  if (sound_) {
    sound_->removeEventListener(mg::sound_ev::Progress, this, &SoundSkin::onProgress);
    sound_->removeEventListener(mg::sound_ev::Loaded, this, &SoundSkin::onLoaded);
    // A duplicate counts as loaded, so it never aborts the load of the data it shares.
    if (!loaded_ && sound_->hasSource() && !sound_->loaded()) sound_->close();
  }
  sound_.reset();
  channel_.reset();
  destroyed_ = true;
}

double SoundSkin::position() const {
  if (channel_) return channel_->position();
  return playHead_;
}

void SoundSkin::setPosition(double ms) {
  if (destroyed_) return;
  bool was = playing();
  stop();
  double len = length();
  // Set after stop(), which would overwrite it. The limit is the length known now, so during
  // loading a later position is cut back to it.
  playHead_ = std::isnan(ms) ? 0.0 : std::clamp(ms, 0.0, len);
  if (was) play();
}

double SoundSkin::percentPlayback() const {
  double v = position() / estimatedLength();
  if (!std::isfinite(v)) return 0.0;
  // Keeps only the fraction of a pass: 1.5 gives 0.5, and exactly 1 gives 0.
  return v - std::floor(v);
}

void SoundSkin::setPercentPlayback(double value) { setPosition(estimatedLength() * value); }

void SoundSkin::setVolume(double v) {
  volume_ = v;
  if (channel_) channel_->setVolume(effectiveVolume());
}

void SoundSkin::setMute(bool m) {
  mute_ = m;
  if (channel_) channel_->setVolume(effectiveVolume());
}

void SoundSkin::setPan(double p) {
  pan_ = std::isnan(p) ? 0.0 : std::clamp(p, -1.0, 1.0);
  if (channel_) channel_->setPan(pan_);
}

}  // namespace mossglen
