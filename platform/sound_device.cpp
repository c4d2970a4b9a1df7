// The sound device's bookkeeping: load requests and their delivery at ticks, channels, voices and
// the ends of passes on the game clock. The output layer only makes the sound heard.
#include "platform/sound_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace mg {

namespace {

// Slack in milliseconds, so that rounding in a computed end time does not put the end off to a
// later tick.
constexpr double kEps = 1e-9;

// NaN needs its own case because std::clamp would hand it back unchanged; infinities end up at lo
// or hi.
double clampOr(double v, double lo, double hi, double fallback) {
  if (std::isnan(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// Reports a number of voices although it is silent, so channels are still handed out and their
// ends still come on the game clock. Since decode fails, and measure falls back to it, sounds
// loaded through it have length 0.
class NullOutput : public SoundOutput {
 public:
  explicit NullOutput(int voices) : voices_(voices) {}
  std::string name() const override { return "none"; }
  bool audible() const override { return false; }
  int voiceCount() const override { return voices_; }
  std::shared_ptr<DecodedSound> decode(const std::string&, std::string& error) override {
    error = "no sound output to decode with";
    return nullptr;
  }
  void start(int, const std::shared_ptr<DecodedSound>&, double, int, double, double) override {}
  void setLevels(int, double, double) override {}
  void stop(int) override {}

 private:
  int voices_;
};

struct LoadResult {
  std::shared_ptr<DecodedSound> data;
  std::string error;
};

}  // namespace

std::shared_ptr<SoundOutput> makeNullSoundOutput(int voices) { return std::make_shared<NullOutput>(voices); }

// One decode of one file; every load of that file shares its result.
struct SoundDevice::Job {
  std::string path;
  std::shared_ptr<SoundOutput> output;
  bool lengthOnly = false;  // measured, not decoded
  std::promise<LoadResult> promise;
  // Has to stay below promise: members are initialised in the order of declaration, and this one
  // takes its future from it.
  std::shared_future<LoadResult> result = promise.get_future().share();
};

// The sound pointer may be followed only while owner is alive, and the load counts only while the
// sound's loadId_ still equals this loadId.
struct SoundDevice::Pending {
  std::uint64_t loadId = 0;
  WeakHandle owner;
  Sound* sound = nullptr;
  std::shared_ptr<Job> job;
  std::shared_future<LoadResult> result;
};

// One thread decodes the files in the order asked for: the mixer serialises decodes under its
// lock, so more threads finish no sooner (measured: 42 ms with three, 45 with one, for the
// chapter). It lives as long as the process (the device is never destroyed).
struct SoundDevice::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queue;
  std::thread thread;

  // thread is declared last so that the mutex, condition and queue exist before run starts using
  // them. Being detached, it goes on using this object, which therefore must not be destroyed.
  Worker() : thread([this] { run(); }) { thread.detach(); }

  void push(std::shared_ptr<Job> job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(std::move(job));
    }
    wake.notify_one();
  }

  void run() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return !queue.empty(); });
        // The lock covers only the taking of the job, so push on the game's side does not wait for
        // a decode to finish.
        job = std::move(queue.front());
        queue.pop_front();
      }
      LoadResult r;
      // An exception that left the thread's function would end the process, so a std::exception
      // becomes an error text for this one load.
      try {
        r.data = job->lengthOnly ? job->output->measure(job->path, r.error) : job->output->decode(job->path, r.error);
      } catch (const std::exception& e) {
        r.data = nullptr;
        r.error = e.what();
      }
      if (!r.data && r.error.empty()) r.error = "cannot decode";
      // Makes the shared result ready, which also wakes a tick that is blocked on it in
      // deliverLoads.
      job->promise.set_value(std::move(r));
    }
  }
};

// ---------------------------------------------------------------------------------- Sound ---

Sound::~Sound() {
  if (loadId_) SoundDevice::instance().cancelLoad(loadId_);
}

void Sound::load(const std::string& path, double /*bufferMs*/) {
  // A sound takes one source in its life: path_ stays set after close, so a closed sound ignores a
  // further load.
  if (hasSource() || loaded_ || path.empty()) return;
  path_ = path;
  SoundDevice::instance().requestLoad(this);
}

void Sound::close() {
  if (!loadId_) return;
  SoundDevice::instance().cancelLoad(loadId_);
  // Clearing the id also stops a delivery that deliverLoads has already taken out of pending_,
  // where cancelLoad no longer finds it.
  loadId_ = 0;
}

double Sound::length() const { return data_ ? data_->lengthMs : 0.0; }

std::size_t Sound::decodedBytes() const { return data_ ? data_->bytes : 0; }

std::shared_ptr<SoundChannel> Sound::play(double fromMs, int repeats, double volume, double pan) {
  return SoundDevice::instance().start(*this, fromMs, repeats, volume, pan);
}

// --------------------------------------------------------------------------- SoundChannel ---

double SoundChannel::positionAt(double nowMs) const {
  // One pass runs from fromMs_ to the end of the data. With length 1000, from 200 and one repeat,
  // a pass is 800 and the whole 1600: after 900 ms the position is 200 + 100 = 300, and from 1600
  // on it is 1000. An empty pass returns early, since fmod by zero gives NaN.
  double pass = std::max(0.0, lengthMs_ - fromMs_);
  if (pass <= 0) return fromMs_;
  double elapsed = std::max(0.0, nowMs - startMs_);
  if (!endless() && elapsed + kEps >= pass * (static_cast<double>(repeats_) + 1.0)) return lengthMs_;
  return fromMs_ + std::fmod(elapsed, pass);
}

double SoundChannel::endMs() const {
  if (endless()) return std::numeric_limits<double>::infinity();
  double pass = std::max(0.0, lengthMs_ - fromMs_);
  // The addition is done in double, where a large repeat count cannot overflow an int. An empty
  // pass ends at startMs_ itself.
  return startMs_ + pass * (static_cast<double>(repeats_) + 1.0);
}

double SoundChannel::position() const {
  return playing_ ? positionAt(Runtime::instance().now()) : stoppedAt_;
}

void SoundChannel::stop() {
  if (!playing_) return;
  // Taken before release, which clears playing_; from then on position() answers with stoppedAt_.
  stoppedAt_ = positionAt(Runtime::instance().now());
  SoundDevice::instance().release(*this);
}

void SoundChannel::setVolume(double v) {
  volume_ = clampOr(v, 0, 1, 0);
  if (playing_) SoundDevice::instance().applyLevels(*this);
}

void SoundChannel::setPan(double p) {
  pan_ = clampOr(p, -1, 1, 0);
  if (playing_) SoundDevice::instance().applyLevels(*this);
}

// ---------------------------------------------------------------------------- SoundDevice ---

SoundDevice& SoundDevice::instance() {
  // Never destroyed: its worker and the mixer's callbacks may outlive static destruction.
  static SoundDevice* device = new SoundDevice;
  return *device;
}

SoundDevice::SoundDevice() = default;

void SoundDevice::open(std::shared_ptr<SoundOutput> output, bool waitForLoads) {
  // Has to run while output_ is still the old layer, because it halts the voices there. Jobs still
  // decoding hold their own pointer to that layer, which keeps it alive until they are done.
  stopAll();
  decoded_.clear();  // decoded for the output that goes
  output_ = std::move(output);
  waitForLoads_ = waitForLoads;
  voiceBusy_.assign(static_cast<size_t>(std::max(0, output_ ? output_->voiceCount() : 0)), false);
  Runtime::instance().pollHook = [this] { poll(); };
}

void SoundDevice::ensureOpen() {
  if (!output_) openSoundDevice(false);
  if (!output_) open(makeNullSoundOutput(32), true);
}

std::string SoundDevice::outputName() const { return output_ ? output_->name() : "none"; }
bool SoundDevice::audible() const { return output_ && output_->audible(); }
int SoundDevice::channelCount() const { return static_cast<int>(voiceBusy_.size()); }
int SoundDevice::channelsInUse() const { return static_cast<int>(active_.size()); }
int SoundDevice::loadsPending() const { return static_cast<int>(pending_.size()); }

void SoundDevice::stopAll() {
  auto now = Runtime::instance().now();
  for (auto& ch : active_) {
    ch->stoppedAt_ = ch->positionAt(now);
    if (output_ && ch->voice_ >= 0) output_->stop(ch->voice_);
    ch->voice_ = -1;
    ch->playing_ = false;
  }
  active_.clear();
  std::fill(voiceBusy_.begin(), voiceBusy_.end(), false);
  // Decodes under way go on: their data is kept for the next loads of those files.
  for (auto& p : pending_)
    if (p->owner.alive() && p->sound->loadId_ == p->loadId) p->sound->loadId_ = 0;
  pending_.clear();
}

std::shared_ptr<SoundDevice::Job> SoundDevice::decodeJob(const std::string& path) {
  // Comes first because opening a device clears decoded_ and sets the output_ that the job
  // records.
  ensureOpen();
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // A missing file gets -1 for both size and stamp, so its failed result is kept too; once the
  // file appears the key differs and it is decoded.
  long long bytes = ec ? -1 : static_cast<long long>(size);
  auto written = std::filesystem::last_write_time(path, ec);
  long long stamp = ec ? -1 : static_cast<long long>(written.time_since_epoch().count());
  auto key = std::make_tuple(path, stamp, bytes);
  // A kept job may still be running; later loads then share its future. A job that only measured
  // the length does not serve once samples are wanted, and the new job replaces it under the same
  // key.
  if (auto it = decoded_.find(key);
      it != decoded_.end() && it->second->output == output_ && (!samplesWanted_ || !it->second->lengthOnly))
    return it->second;
  if (!worker_) worker_ = std::make_unique<Worker>();
  auto job = std::make_shared<Job>();
  job->path = path;
  job->output = output_;
  job->lengthOnly = !samplesWanted_;
  ++decodesStarted_;
  worker_->push(job);
  decoded_[key] = job;
  return job;
}

void SoundDevice::decodeAhead(const std::vector<std::string>& paths) {
  for (auto& path : paths)
    if (!path.empty()) decodeJob(path);
}

void SoundDevice::dropDecoded() {
  // What a sound holds stays with it; only the kept copies go.
  decoded_.clear();
}

void SoundDevice::requestLoad(Sound* sound) {
  auto p = std::make_unique<Pending>();
  p->loadId = nextLoadId_++;
  p->owner = WeakHandle(sound);
  p->sound = sound;
  p->job = decodeJob(sound->path());
  p->result = p->job->result;
  // Ids start at 1 and are not reused, so 0 can mean no load and an old delivery cannot match a
  // newer one.
  sound->loadId_ = p->loadId;
  pending_.push_back(std::move(p));
}

void SoundDevice::cancelLoad(std::uint64_t loadId) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if ((*it)->loadId == loadId) {
      pending_.erase(it);
      return;
    }
  }
}

std::shared_ptr<SoundChannel> SoundDevice::start(Sound& sound, double fromMs, int repeats, double volume,
                                                 double pan) {
  ensureOpen();
  if (!sound.loaded_) return nullptr;
  // The lowest free voice is taken: with 0 and 2 busy, the next channel gets 1.
  auto freeVoice = std::find(voiceBusy_.begin(), voiceBusy_.end(), false);
  if (freeVoice == voiceBusy_.end()) return nullptr;
  auto ch = std::make_shared<SoundChannel>();
  ch->data_ = sound.data_;
  ch->lengthMs_ = sound.length();
  ch->fromMs_ = clampOr(fromMs, 0, ch->lengthMs_, 0);
  ch->startMs_ = Runtime::instance().now();
  ch->repeats_ = repeats;
  ch->volume_ = clampOr(volume, 0, 1, 0);
  ch->pan_ = clampOr(pan, -1, 1, 0);
  ch->voice_ = static_cast<int>(freeVoice - voiceBusy_.begin());
  ch->playing_ = true;
  ch->seq_ = nextSeq_++;
  *freeVoice = true;
  active_.push_back(ch);
  // A sound that failed to load has no data, so the output is not called, yet its channel holds a
  // voice until its end event.
  if (ch->data_) output_->start(ch->voice_, ch->data_, ch->fromMs_, repeats, ch->volume_, ch->pan_);
  return ch;
}

void SoundDevice::release(SoundChannel& ch) {
  if (ch.voice_ >= 0) {
    if (output_) output_->stop(ch.voice_);
    if (static_cast<size_t>(ch.voice_) < voiceBusy_.size()) voiceBusy_[static_cast<size_t>(ch.voice_)] = false;
  }
  ch.voice_ = -1;
  ch.playing_ = false;
  // Done last, because active_ may hold the last reference to ch.
  active_.erase(std::remove_if(active_.begin(), active_.end(), [&](auto& c) { return c.get() == &ch; }),
                active_.end());
}

void SoundDevice::applyLevels(SoundChannel& ch) {
  if (output_ && ch.voice_ >= 0 && ch.data_) output_->setLevels(ch.voice_, ch.volume_, ch.pan_);
}

void SoundDevice::poll() {
  // Loads go first, so a silent sound of length 0 that is played from its Loaded handler also ends
  // within this poll.
  deliverLoads();
  endChannels();
}

void SoundDevice::deliverLoads() {
  // Only loads asked for before this tick; those asked for by a completion wait for the next.
  size_t n = 0;
  // Counts from the front and stops at the first load that is not ready, which keeps completions
  // in the order of the requests: if the second file is decoded before the first, it waits. With
  // waitForLoads_ the whole list is taken and get() below blocks as needed.
  while (n < pending_.size()) {
    auto& f = pending_[n]->result;
    if (!waitForLoads_ && f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
    ++n;
  }
  if (n == 0) return;
  std::vector<std::unique_ptr<Pending>> due;
  // Moved out before any event is sent, since a handler may load, close or stop everything and so
  // change pending_.
  for (size_t i = 0; i < n; ++i) due.push_back(std::move(pending_[i]));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));

  for (auto& p : due) {
    const LoadResult& r = p->result.get();
    if (!p->owner.alive()) continue;
    Sound* s = p->sound;
    if (s->loadId_ != p->loadId) continue;  // closed meanwhile
    // Cleared before the events, so a close() from the Progress handler finds nothing to cancel
    // and Loaded still follows.
    s->loadId_ = 0;
    if (r.data) {
      s->data_ = r.data;
    } else {
      s->failed_ = true;
      debugLog("sound: cannot load " + s->path() + " (" + r.error + "); it stays silent");
    }
    // Set after a failure as well, so that play hands out a channel and those waiting for Loaded
    // go on.
    s->loaded_ = true;
    // The Progress handler may destroy the sound, so it is checked again before Loaded is sent.
    WeakHandle alive(s);
    Event progress;
    progress.type = sound_ev::Progress;
    s->notify(progress);
    if (!alive.alive()) continue;
    Event loaded;
    loaded.type = sound_ev::Loaded;
    s->notify(loaded);
  }
}

void SoundDevice::endChannels() {
  double now = Runtime::instance().now();
  // Holding shared pointers keeps these channels alive after release drops them from active_, and
  // lets handlers change active_ freely.
  std::vector<std::shared_ptr<SoundChannel>> ended;
  for (auto& ch : active_)
    if (!ch->endless() && now + kEps >= ch->endMs()) ended.push_back(ch);
  if (ended.empty()) return;
  // Several ends can fall within one tick: at 110, a channel that ended at 90 is reported before
  // one that ended at 100, and equal ends go in the order of starting.
  std::sort(ended.begin(), ended.end(), [](auto& a, auto& b) {
    return a->endMs() != b->endMs() ? a->endMs() < b->endMs() : a->seq_ < b->seq_;
  });
  for (auto& ch : ended) {
    if (!ch->playing_) continue;  // stopped by an earlier handler
    ch->stoppedAt_ = ch->positionAt(now);
    // Comes before the event so that the handler sees the channel stopped and can start another
    // sound on the freed voice.
    release(*ch);
    Event e;
    e.type = sound_ev::ChannelEnd;
    ch->notify(e);
  }
}

}  // namespace mg
