#include "platform/sdl/drawing_textures.h"

#include <SDL_image.h>

#include <mutex>
#include <set>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/library.h"

namespace mg {

namespace {
// Files already reported, over all renderers, so each bad file gives one debug line per run.
void reportOnce(const std::string& path, const std::string& why) {
  static std::mutex m;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(m);
  if (reported.insert(path).second) debugLog("drawing " + why + ": " + path);
}
}  // namespace

AtlasRegion DrawingTextures::get(const std::string& name, int pxW, int pxH, bool smooth, long frame) {
  // By file, not by name: the same name under another install folder is another drawing.
  std::string path = Library::instance().drawingPath(name);
  Key key{path, pxW, pxH, smooth};
  if (auto* t = cache_.find(key, frame)) return *t;
  AtlasRegion region;
  auto bytes = Files::read(path);
  if (!bytes) {
    reportOnce(path, "not found");
  } else if (!Library::readSvgSize(path)) {
    // SDL_image leaks what it parsed from an SVG without a size, so such files are not passed on.
    reportOnce(path, "cannot be read");
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pxW, pxH) : nullptr;  // does not close rw
    if (rw) SDL_RWclose(rw);
    ++rasterised_;
    if (!s || s->w <= 0 || s->h <= 0) {
      reportOnce(path, "cannot be read");
    } else if (auto r = atlas_.add(s, smooth)) {
      region = *r;
    }
    if (s) SDL_FreeSurface(s);
  }
  return cache_.put(key, region, frame);
}

void DrawingTextures::sweep(long frame, long maxIdle) {
  cache_.sweep(frame, maxIdle, [this](AtlasRegion& r) { atlas_.remove(r); });
}

void DrawingTextures::clear() {
  cache_.clear([this](AtlasRegion& r) { atlas_.remove(r); });
}

}  // namespace mg
