#include "platform/sdl/drawing_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/debug_log.h"
#include "platform/install_files.h"
#include "platform/library.h"

namespace mg {

// The result of rasterising one file at one size, made on any thread.
struct DrawingTextures::Raster {
  std::shared_ptr<SDL_Surface> surface;  // the trimmed pixels; none when nothing is visible
  int fullW = 0, fullH = 0, offX = 0, offY = 0;
  SDL_Rect opaque{};  // in the whole raster's pixels
  std::string problem;  // "not found", "cannot be read", or ""
};

struct DrawingTextures::Job {
  std::string path;
  int pxW = 0, pxH = 0;
  std::atomic<bool> taken{false};
  std::promise<Raster> promise;
  std::shared_future<Raster> result = promise.get_future().share();
};

namespace {

// Files already reported, over all renderers, so each bad file gives one debug line per run.
void reportOnce(const std::string& path, const std::string& why) {
  static std::mutex m;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(m);
  if (reported.insert(path).second) debugLog("drawing " + why + ": " + path);
}

// The bounding box of the pixels with any alpha, grown by one clear pixel on each side (so that
// smoothing at the edge fades out as it did over the whole canvas); empty when none shows.
SDL_Rect visibleBox(SDL_Surface* s) {
  SDL_Rect all{0, 0, s->w, s->h};
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_MUSTLOCK(s)) return all;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x)
      if (row[x] & f->Amask) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = s->w - 1; x >= first; --x)
      if (row[x] & f->Amask) {
        last = x;
        break;
      }
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {0, 0, 0, 0};
  x0 = std::max(0, x0 - 1);
  y0 = std::max(0, y0 - 1);
  x1 = std::min(s->w - 1, x1 + 1);
  y1 = std::min(s->h - 1, y1 + 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A large rectangle of fully opaque pixels about the middle of the surface, grown a row at a time
// up or down, whichever keeps it wider, keeping the largest; empty for a small or see-through one.
SDL_Rect opaqueBox(SDL_Surface* s) {
  constexpr int kLeast = 64;  // smaller ones hide too little to be worth it
  const SDL_PixelFormat* f = s->format;
  if (s->w < kLeast || s->h < kLeast || f->BytesPerPixel != 4 || f->Amask == 0 || SDL_MUSTLOCK(s)) return {};
  const int cx = s->w / 2;
  // The run of opaque pixels through the middle column on each row.
  std::vector<std::pair<int, int>> runs(size_t(s->h), {0, 0});
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    if ((row[cx] & f->Amask) != f->Amask) continue;
    int l = cx, r = cx + 1;
    while (l > 0 && (row[l - 1] & f->Amask) == f->Amask) --l;
    while (r < s->w && (row[r] & f->Amask) == f->Amask) ++r;
    runs[size_t(y)] = {l, r};
  }
  const int cy = s->h / 2;
  // Plain variables, not a structured binding: the browser build's compiler (clang 14) does not
  // let the lambda below capture one.
  int l = runs[size_t(cy)].first, r = runs[size_t(cy)].second;
  if (r - l < kLeast) return {};
  int top = cy, bottom = cy + 1;
  SDL_Rect best{l, top, r - l, 1};
  while (true) {
    auto width = [&](int y) {
      if (y < 0 || y >= s->h) return -1;
      auto [rl, rr] = runs[size_t(y)];
      return std::min(r, rr) - std::max(l, rl);
    };
    int up = width(top - 1), down = width(bottom);
    if (up < kLeast && down < kLeast) break;
    int y = up >= down ? --top : bottom++;
    l = std::max(l, runs[size_t(y)].first);
    r = std::min(r, runs[size_t(y)].second);
    if (long(r - l) * (bottom - top) > long(best.w) * best.h) best = {l, top, r - l, bottom - top};
  }
  return best.h >= kLeast ? best : SDL_Rect{};
}

// Thread-safe: SDL_image's SVG reader keeps no state between calls, and reports go back as text.
DrawingTextures::Raster rasterise(const std::string& path, int pxW, int pxH) {
  DrawingTextures::Raster out;
  auto bytes = mg::readInstallFile(path);
  if (!bytes) {
    out.problem = "not found";
    return out;
  }
  if (!Library::svgSize(*bytes)) {
    // SDL_image leaks what it parsed from an SVG without a size, so such files are not passed on.
    out.problem = "cannot be read";
    return out;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pxW, pxH) : nullptr;  // does not close rw
  if (rw) SDL_RWclose(rw);
  if (!s || s->w <= 0 || s->h <= 0) {
    if (s) SDL_FreeSurface(s);
    out.problem = "cannot be read";
    return out;
  }
  out.fullW = s->w;
  out.fullH = s->h;
  out.opaque = opaqueBox(s);
  SDL_Rect box = visibleBox(s);
  if (box.w > 0 && box.h > 0) {
    if (box.w == s->w && box.h == s->h) {
      out.surface.reset(s, SDL_FreeSurface);
      return out;
    }
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, s->format->format);
    if (cut) {
      for (int y = 0; y < box.h; ++y)
        std::memcpy(static_cast<Uint8*>(cut->pixels) + y * cut->pitch,
                    static_cast<const Uint8*>(s->pixels) + (box.y + y) * s->pitch + box.x * 4, size_t(box.w) * 4);
      out.surface.reset(cut, SDL_FreeSurface);
      out.offX = box.x;
      out.offY = box.y;
    }
  }
  SDL_FreeSurface(s);
  return out;
}

// Takes the job unless a worker (or the renderer) already has; the taker fulfils it.
void runJob(DrawingTextures::Job& job) {
  bool expected = false;
  if (!job.taken.compare_exchange_strong(expected, true)) return;
  job.promise.set_value(rasterise(job.path, job.pxW, job.pxH));
}

// A few threads for all renderers, for the whole process.
class RasterWorkers {
 public:
  static RasterWorkers& instance() {
    static RasterWorkers* w = new RasterWorkers;  // never destroyed: its threads run to the end
    return *w;
  }
  void push(std::shared_ptr<DrawingTextures::Job> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  RasterWorkers() {
    unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    int threads = static_cast<int>(std::clamp(cores - 1, 1u, 3u));
    for (int i = 0; i < threads; ++i) std::thread([this] { run(); }).detach();
  }
  void run() {
    for (;;) {
      std::shared_ptr<DrawingTextures::Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      runJob(*job);
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<DrawingTextures::Job>> queue_;
};

}  // namespace

std::size_t DrawingImage::bytes() const {
  return region.page < 0 && region.texture ? std::size_t(region.texW) * region.texH * 4 : 0;
}

DrawingImage* DrawingTextures::kept(const Key& key, long frame, bool near) {
  if (auto* t = cache_.find(key, frame)) return t;
  if (!near) return nullptr;
  auto& [path, w, h, smooth] = key;
  for (int dw = -1; dw <= 1; ++dw)
    for (int dh = -1; dh <= 1; ++dh)
      if (auto* t = cache_.find(Key{path, w + dw, h + dh, smooth}, frame)) return t;
  return nullptr;
}

DrawingImage DrawingTextures::upload(const Key& key, const Raster& r, long frame, bool ahead) {
  ++rasterised_;
  DrawingImage img;
  const std::string& path = std::get<0>(key);
  if (!r.problem.empty()) {
    reportOnce(path, r.problem);
  } else {
    img.readable = true;
    img.fullW = r.fullW;
    img.fullH = r.fullH;
    img.offX = r.offX;
    img.offY = r.offY;
    img.opaque = r.opaque;
    if (r.surface)
      if (auto region = atlas_.add(r.surface.get(), std::get<3>(key))) img.region = *region;
  }
  return cache_.put(key, img, ahead ? frame + kAheadFrames : frame);
}

DrawingImage DrawingTextures::get(const std::string& name, int pxW, int pxH, bool smooth, long frame) {
  // By file, not by name: the same name under another install folder is another drawing.
  Key key{Library::instance().drawingPath(name), pxW, pxH, smooth};
  if (auto* t = kept(key, frame, true)) return *t;
  auto it = inFlight_.find(key);
  if (it == inFlight_.end()) {
    auto& [path, w, h, sm] = key;
    for (int dw = -1; dw <= 1 && it == inFlight_.end(); ++dw)
      for (int dh = -1; dh <= 1 && it == inFlight_.end(); ++dh) it = inFlight_.find(Key{path, w + dw, h + dh, sm});
  }
  if (it != inFlight_.end()) {
    // Waited for only while a worker is at it; one still queued is done here at once.
    auto job = it->second;
    Key at = it->first;
    inFlight_.erase(it);
    runJob(*job);
    return upload(at, job->result.get(), frame);
  }
  return upload(key, rasterise(std::get<0>(key), pxW, pxH), frame);
}

const DrawingImage* DrawingTextures::ready(const std::string& name, int pxW, int pxH, bool smooth, long frame) {
  return kept(Key{Library::instance().drawingPath(name), pxW, pxH, smooth}, frame, false);
}

void DrawingTextures::request(const std::string& name, int pxW, int pxH, bool smooth, long frame) {
  Key key{Library::instance().drawingPath(name), pxW, pxH, smooth};
  // One kept already (from a screen seen before) is held like one made ahead: the collection at
  // the change of screen would otherwise drop it, undrawn since, just before it is needed.
  if (kept(key, frame + kAheadFrames, true) || inFlight_.count(key)) return;
  auto job = std::make_shared<Job>();
  job->path = std::get<0>(key);
  job->pxW = pxW;
  job->pxH = pxH;
  inFlight_[key] = job;
  RasterWorkers::instance().push(job);
}

void DrawingTextures::uploadFinished(double budgetMs, long frame) {
  if (inFlight_.empty()) return;
  auto start = std::chrono::steady_clock::now();
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    if (it->second->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    upload(it->first, it->second->result.get(), frame, true);
    ++uploadedAhead_;
    it = inFlight_.erase(it);
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
  }
}

void DrawingTextures::sweep(long frame, long maxIdle) {
  cache_.sweep(frame, maxIdle, [this](DrawingImage& r) { atlas_.remove(r.region); });
}

namespace {
// The raster takes texture memory of its own, or space in an atlas page.
bool holds(const DrawingImage& r, bool ownTexture) {
  if (!r.region.texture) return false;
  return (r.region.page < 0) == ownTexture;
}
}  // namespace

long DrawingTextures::oldestUse(long frame, bool ownTexture) const {
  return cache_.oldestUse(frame, [ownTexture](const DrawingImage& r) { return holds(r, ownTexture); });
}

bool DrawingTextures::dropOldest(long frame, bool ownTexture) {
  return cache_.dropOldest(
      frame, [ownTexture](const DrawingImage& r) { return holds(r, ownTexture); },
      [this](DrawingImage& r) { atlas_.remove(r.region); });
}

void DrawingTextures::clear() {
  cache_.clear([this](DrawingImage& r) { atlas_.remove(r.region); });
  inFlight_.clear();  // what the workers still make is dropped with its job
}

std::size_t DrawingTextures::ownTextureBytes() const {
  std::size_t n = 0;
  cache_.forEach([&n](const DrawingImage& r) { n += r.bytes(); });
  return n;
}

}  // namespace mg
