// The sound device: sound data decoded off the frame loop, channels that play it, and their
// bookkeeping on the game clock, over an output layer that mixes the audio (or is silent).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/events.h"

namespace mg {

namespace sound_ev {
inline constexpr const char* Progress = "soundProgress";  // on a Sound: data has arrived
inline constexpr const char* Loaded = "soundLoaded";      // on a Sound: the load has completed
inline constexpr const char* ChannelEnd = "channelEnd";   // on a SoundChannel: its last pass ended
}  // namespace sound_ev

// The repeat count that means "until stopped".
inline constexpr int kEndlessRepeats = 2147483647;

// Decoded audio as an output layer keeps it.
class DecodedSound {
 public:
  virtual ~DecodedSound() = default;
  double lengthMs = 0;
  std::size_t bytes = 0;  // memory taken by the decoded samples
};

// The layer that makes sound heard. The device hands out voices 0 .. voiceCount()-1, one per
// playing channel, and halts a voice before it hands it out again.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual std::string name() const = 0;
  virtual bool audible() const = 0;
  virtual int voiceCount() const = 0;
  // Decodes a whole file; runs on the loading worker. nullptr, with `error` set, when it cannot.
  virtual std::shared_ptr<DecodedSound> decode(const std::string& path, std::string& error) = 0;
  // The same length as decode gives, with no samples where the output can tell it without
  // decoding (otherwise it decodes); for a run that never sounds its data. Runs on the worker.
  virtual std::shared_ptr<DecodedSound> measure(const std::string& path, std::string& error) {
    return decode(path, error);
  }
  // Sounds the data on a voice from fromMs, then `repeats` more passes from fromMs again.
  virtual void start(int voice, const std::shared_ptr<DecodedSound>& data, double fromMs, int repeats,
                     double volume, double pan) = 0;
  virtual void setLevels(int voice, double volume, double pan) = 0;
  virtual void stop(int voice) = 0;
};

class SoundChannel;

// One piece of sound data: empty, loading, then loaded. A file that is missing or cannot be
// decoded completes its load too, as silent data of length 0, after one debug line naming it.
class Sound : public EventSource {
 public:
  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound() override;

  // Starts decoding the file; Progress and then Loaded follow at a later tick. Files are decoded
  // whole, so the playback buffer is accepted for the callers' sake and changes nothing.
  void load(const std::string& path, double bufferMs = 1000);
  // Aborts a load in progress: its completion never comes.
  void close();
  bool hasSource() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  bool loaded() const { return loaded_; }
  bool failed() const { return failed_; }
  // 0 until the load completes, then 1.
  double loadedFraction() const { return loaded_ ? 1.0 : 0.0; }
  double length() const;
  std::size_t decodedBytes() const;

  // Plays from fromMs (kept within the data), then `repeats` more passes from fromMs again
  // (kEndlessRepeats: until stopped). nullptr when no channel is free or nothing has arrived.
  std::shared_ptr<SoundChannel> play(double fromMs, int repeats, double volume, double pan);

 private:
  friend class SoundDevice;
  std::string path_;
  std::shared_ptr<DecodedSound> data_;
  bool loaded_ = false;
  bool failed_ = false;
  std::uint64_t loadId_ = 0;  // the load whose completion is awaited; 0 = none
};

// A running playback. Its position and the end of its passes follow the game clock, so they are
// the same with a real device, a silent one and in headless runs.
class SoundChannel : public EventSource {
 public:
  // Milliseconds into the data: where it plays now, or where it stood when it stopped.
  double position() const;
  bool playing() const { return playing_; }
  // Stops without the end event.
  void stop();
  double volume() const { return volume_; }
  double pan() const { return pan_; }
  void setVolume(double v);
  void setPan(double p);
  bool endless() const { return repeats_ >= kEndlessRepeats || repeats_ < 0; }

 private:
  friend class SoundDevice;
  double positionAt(double nowMs) const;
  double endMs() const;  // game time of the end of the last pass (endless: never)

  std::shared_ptr<DecodedSound> data_;
  double lengthMs_ = 0;
  double fromMs_ = 0;
  double startMs_ = 0;
  double stoppedAt_ = 0;
  int repeats_ = 0;
  double volume_ = 1;
  double pan_ = 0;
  int voice_ = -1;
  bool playing_ = false;
  std::uint64_t seq_ = 0;
};

// The device the game plays through. The output layer is chosen at start-up (openSoundDevice);
// until then the first use opens a silent one.
class SoundDevice {
 public:
  static SoundDevice& instance();

  // Takes over a new output layer: stops every channel. With waitForLoads, each tick waits for
  // the loads asked for before it, so that runs are repeatable; otherwise a completion comes at
  // the first tick after its decode has finished.
  void open(std::shared_ptr<SoundOutput> output, bool waitForLoads);
  // Whether each tick waits for the loads asked for before it (runs on the virtual clock, so that
  // they repeat) or takes each when it is ready (the real clock, so that no frame stalls).
  void setWaitForLoads(bool on) { waitForLoads_ = on; }
  bool isOpen() const { return output_ != nullptr; }
  std::string outputName() const;
  bool audible() const;
  int channelCount() const;
  int channelsInUse() const;
  int loadsPending() const;
  // Silently stops every channel and drops every pending load (a fresh start for tests).
  void stopAll();

  // Delivers finished loads, then the ends of passes that the game clock has reached.
  void poll();

  // Starts decoding the files that are not decoded yet, so that later loads of them are served
  // at once; the loads still complete in the order they are asked for, each at a tick.
  void decodeAhead(const std::vector<std::string>& paths);
  // Forgets the kept decoded data (the memory-collection request); what a sound holds stays
  // with it.
  void dropDecoded();
  // Without samples (a headless run, which never sounds them), loads take only each file's
  // length from the output, which is much quicker than decoding it; the default decodes.
  void setSamplesWanted(bool wanted) { samplesWanted_ = wanted; }
  bool samplesWanted() const { return samplesWanted_; }
  // Files whose decoded data (or decode in progress) is kept for later loads.
  int decodedFiles() const { return static_cast<int>(decoded_.size()); }
  // Decodes run so far (a file served from the kept data runs none).
  long decodesStarted() const { return decodesStarted_; }

 private:
  friend class Sound;
  friend class SoundChannel;
  struct Job;
  struct Worker;
  SoundDevice();
  void ensureOpen();
  void requestLoad(Sound* sound);
  void cancelLoad(std::uint64_t loadId);
  // The decode of the file as it is now on disk: the kept one, or one queued now.
  std::shared_ptr<Job> decodeJob(const std::string& path);
  std::shared_ptr<SoundChannel> start(Sound& sound, double fromMs, int repeats, double volume, double pan);
  void release(SoundChannel& ch);
  void applyLevels(SoundChannel& ch);
  void deliverLoads();
  void endChannels();

  std::shared_ptr<SoundOutput> output_;
  bool waitForLoads_ = true;
  std::unique_ptr<Worker> worker_;
  struct Pending;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::shared_ptr<SoundChannel>> active_;
  std::vector<bool> voiceBusy_;
  std::uint64_t nextLoadId_ = 1;
  std::uint64_t nextSeq_ = 1;
  // By path, modification time and size: a file written anew is decoded anew.
  std::map<std::tuple<std::string, long long, long long>, std::shared_ptr<Job>> decoded_;
  long decodesStarted_ = 0;
  bool samplesWanted_ = true;
};

// An output that decodes nothing: every load completes silent. The last resort when no mixer opens.
std::shared_ptr<SoundOutput> makeNullSoundOutput(int voices);

// Opens the sound device at start-up: with realOutput, the machine's audio device, falling back
// to silence (same bookkeeping, real decodes) when there is none; without, silence at once.
// Calling it again stops every channel; it changes the output only when realOutput differs.
void openSoundDevice(bool realOutput);

}  // namespace mg
