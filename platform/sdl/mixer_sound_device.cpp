// The sound output of the window and headless builds: SDL_mixer chunks on mixer channels. The
// device's game-clock bookkeeping decides when a voice starts and stops; this only sounds it.
#include <SDL.h>
#include <SDL_mixer.h>
#ifdef MOSSGLEN_HAVE_MPG123
#include <mpg123.h>
#endif

#include <array>
#include <atomic>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/install_files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_media.h"
#include "platform/sound_device.h"

namespace mg {

namespace {

// Two background loops during a cross-fade, a few endless effect loops (buzzing flies, gears,
// a flying ladybug, each with its own key), and bursts of one-pass effects and duplicates from
// quick taps: the chapter needs about a dozen at its busiest. 32 leaves room for bursts; an idle
// mixer channel costs nothing when mixing.
constexpr int kVoices = 32;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

// Which run of a voice a finished-callback belongs to; read on the audio thread.
std::array<std::atomic<std::uint64_t>, kVoices> gVoiceRun{};

class MixerChunk : public DecodedSound {
 public:
  explicit MixerChunk(Mix_Chunk* c) : chunk(c) {}
  ~MixerChunk() override { Mix_FreeChunk(chunk); }
  Mix_Chunk* chunk;
};

#ifdef MOSSGLEN_HAVE_MPG123
// A file's bytes as the scanner's input.
struct MemoryStream {
  std::vector<unsigned char> bytes;
  size_t at = 0;
  static mpg123_ssize_t read(void* self, void* to, size_t n) {
    auto* s = static_cast<MemoryStream*>(self);
    size_t k = std::min(n, s->bytes.size() - s->at);
    std::memcpy(to, s->bytes.data() + s->at, k);
    s->at += k;
    return mpg123_ssize_t(k);
  }
  static off_t seek(void* self, off_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(self);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(s->at) : off_t(s->bytes.size());
    off_t to = base + offset;
    if (to < 0 || to > off_t(s->bytes.size())) return -1;
    s->at = size_t(to);
    return to;
  }
};
#endif

// The sample frames an MP3 file decodes to at `frequency`, from its frame headers alone; 0 when
// that cannot be told so (not an MP3, another rate, which the mixer would resample). The mixer
// decodes MP3 with the same library, gaps at the ends left out the same way.
long scannedFrames([[maybe_unused]] const std::string& path, [[maybe_unused]] int frequency) {
#ifdef MOSSGLEN_HAVE_MPG123
  static const bool ready = mpg123_init() == MPG123_OK;  // once; later calls are no-ops anyway
  if (!ready) return 0;
  // Read whole at once: the scanner reads a frame's header and body apiece, thousands of reads.
  MemoryStream in;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) in.bytes.insert(in.bytes.end(), buf, buf + got);
    std::fclose(f);
  }
  // Only what the mixer itself takes for MP3 (a tag or a frame's sync word first): the scanner
  // would hunt for frames inside a WAV's samples.
  const auto& b = in.bytes;
  if (b.size() < 3) return 0;
  bool tagged = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
  if (!tagged && !(b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return 0;
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return 0;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  long frames = 0, rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_replace_reader_handle(h, MemoryStream::read, MemoryStream::seek, nullptr) == MPG123_OK &&
      mpg123_open_handle(h, &in) == MPG123_OK) {
    if (mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && rate == frequency &&
        mpg123_scan(h) == MPG123_OK) {
      off_t n = mpg123_length(h);
      frames = n > 0 ? long(n) : 0;
    }
    mpg123_close(h);
  }
  mpg123_delete(h);
  return frames;
#else
  return 0;
#endif
}

class MixerOutput : public SoundOutput {
 public:
  MixerOutput(bool audible, std::string driver, int frequency, int frameBytes)
      : audible_(audible), driver_(std::move(driver)), frequency_(frequency), frameBytes_(frameBytes) {}
  ~MixerOutput() override {
    for (int v = 0; v < kVoices; ++v) stop(v);
  }

  std::string name() const override { return "mixer:" + driver_; }
  bool audible() const override { return audible_; }
  int voiceCount() const override { return kVoices; }

  std::shared_ptr<DecodedSound> decode(const std::string& path, std::string& error) override {
    // Through the install reader, as every file of the install is read; decoded whole here, so
    // the bytes go when this returns.
    auto bytes = mg::readInstallFile(path);
    if (!bytes) {
      error = "cannot read " + path;
      return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) {
      error = SDL_GetError();
      return nullptr;
    }
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c) {
      error = Mix_GetError();
      return nullptr;
    }
    auto d = std::make_shared<MixerChunk>(c);
    Uint32 frames = c->alen / static_cast<Uint32>(frameBytes_);
    if (frames == 0) {
      error = "no audio in it";
      return nullptr;
    }
    d->lengthMs = frames * 1000.0 / frequency_;
    d->bytes = c->alen;
    return d;
  }

  std::shared_ptr<DecodedSound> measure(const std::string& path, std::string& error) override {
    if (long frames = scannedFrames(path, frequency_); frames > 0) {
      auto d = std::make_shared<DecodedSound>();
      d->lengthMs = double(frames) * 1000.0 / frequency_;
      return d;
    }
    return decode(path, error);
  }

  void start(int voice, const std::shared_ptr<DecodedSound>& data, double fromMs, int repeats, double volume,
             double pan) override {
    if (!valid(voice) || !data) return;
    stop(voice);
    auto* mc = dynamic_cast<MixerChunk*>(data.get());
    if (!mc) return;  // measured only: nothing to sound
    Uint32 frames = mc->chunk->alen / static_cast<Uint32>(frameBytes_);
    double fromFrame = std::floor(fromMs * frequency_ / 1000.0);
    Uint32 first = fromFrame <= 0 ? 0 : fromFrame >= frames ? frames : static_cast<Uint32>(fromFrame);
    if (first >= frames) return;  // nothing left to sound
    Mix_Chunk* chunk = mc->chunk;
    if (first > 0) {
      // A view into the decoded samples, starting on a whole sample frame.
      Uint32 offset = first * static_cast<Uint32>(frameBytes_);
      views_[voice] = Mix_QuickLoad_RAW(mc->chunk->abuf + offset, mc->chunk->alen - offset);
      if (!views_[voice]) return;
      views_[voice]->volume = mc->chunk->volume;
      chunk = views_[voice];
    }
    // Set the panning anew: a voice that the mixer finished by itself may still carry the
    // panning of its last sound.
    pans_[voice] = std::numeric_limits<double>::quiet_NaN();
    setLevels(voice, volume, pan);
    gVoiceRun[voice].fetch_add(1);
    int loops = repeats >= kEndlessRepeats || repeats < 0 ? -1 : repeats;
    if (Mix_PlayChannel(voice, chunk, loops) < 0)
      debugLog(std::string("sound: the mixer refused a voice: ") + Mix_GetError());
  }

  void setLevels(int voice, double volume, double pan) override {
    if (!valid(voice)) return;
    Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (pan == pans_[voice]) return;
    pans_[voice] = pan;
    auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1.0)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1.0)));
    Mix_SetPanning(voice, left, right);
  }

  void stop(int voice) override {
    if (!valid(voice)) return;
    Mix_HaltChannel(voice);
    pans_[voice] = 0;  // halting removes the channel's panning
    if (views_[voice]) {
      Mix_FreeChunk(views_[voice]);
      views_[voice] = nullptr;
    }
  }

  // On the main thread, a tick after the mixer finished a voice by itself: the view can go.
  void drained(int voice, std::uint64_t run) {
    if (!valid(voice) || gVoiceRun[voice].load() != run || !views_[voice]) return;
    Mix_FreeChunk(views_[voice]);
    views_[voice] = nullptr;
  }

 private:
  static bool valid(int voice) { return voice >= 0 && voice < kVoices; }
  bool audible_;
  std::string driver_;
  int frequency_;
  int frameBytes_;
  std::array<Mix_Chunk*, kVoices> views_{};
  std::array<double, kVoices> pans_{};
};

std::weak_ptr<MixerOutput> gMixer;
int gOpenedAs = -1;  // -1: not yet, 0: silent, 1: audible asked for

// Runs on the audio thread (or inside Mix_HaltChannel): only posts.
void onVoiceFinished(int voice) {
  if (voice < 0 || voice >= kVoices) return;
  std::uint64_t run = gVoiceRun[voice].load();
  Runtime::instance().post([voice, run] {
    if (auto m = gMixer.lock()) m->drained(voice, run);
  });
}

std::shared_ptr<MixerOutput> openMixer(bool silent, std::string& error) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the hardware, so decoded data and lengths are the
  // same on every machine.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kVoices);
  Mix_ChannelFinished(onVoiceFinished);
  int freq = kFrequency, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&freq, &format, &channels);
  int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::make_shared<MixerOutput>(!silent, driver ? driver : "?", freq, frameBytes);
}

}  // namespace

void sdl::openSoundDevice(bool realOutput) {
  auto& device = SoundDevice::instance();
  int as = realOutput ? 1 : 0;
  if (device.isOpen() && gOpenedAs == as) {
    device.stopAll();
    return;
  }
  if (gOpenedAs >= 0) {
    device.open(makeNullSoundOutput(kVoices), !realOutput);
    gMixer.reset();
    Mix_CloseAudio();
  }
  gOpenedAs = as;
  int want = MIX_INIT_MP3;
  if ((Mix_Init(want) & want) != want) debugLog(std::string("sound: no MP3 decoder: ") + Mix_GetError());

  std::string error;
  std::shared_ptr<MixerOutput> out;
  if (realOutput) {
    out = openMixer(false, error);
    if (!out) debugLog("sound: no audio device (" + error + "); sounds play silently");
  }
  if (!out) out = openMixer(true, error);
  if (!out) {
    debugLog("sound: cannot open a mixer (" + error + "); sounds are silent and of length 0");
    device.open(makeNullSoundOutput(kVoices), !realOutput);
    return;
  }
  gMixer = out;
  // Headless runs wait for their loads at the next tick so that they are repeatable; the window
  // takes each completion when it is ready rather than stall a frame.
  device.open(out, !realOutput);
}

}  // namespace mg
