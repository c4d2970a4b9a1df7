// SVG drawings rasterised by SDL_image at the pixel sizes they are drawn at, kept as textures;
// a file that is missing or unreadable is reported once and then remembered as such.
#pragma once
#include <SDL.h>

#include <string>
#include <tuple>

#include "platform/sdl/aging_cache.h"
#include "platform/sdl/texture_atlas.h"

namespace mg {

class DrawingTextures {
 public:
  explicit DrawingTextures(TextureAtlas& atlas) : atlas_(atlas) {}
  ~DrawingTextures() { clear(); }
  DrawingTextures(const DrawingTextures&) = delete;
  DrawingTextures& operator=(const DrawingTextures&) = delete;

  // The drawing named `name` rasterised to fit pxW x pxH pixels (aspect kept); no texture
  // when the file cannot be read.
  AtlasRegion get(const std::string& name, int pxW, int pxH, bool smooth, long frame);
  void sweep(long frame, long maxIdle);
  void clear();
  long rasterised() const { return rasterised_; }  // SVG rasterisations so far

 private:
  using Key = std::tuple<std::string, int, int, bool>;
  AgingCache<Key, AtlasRegion> cache_;  // no texture: the file could not be read
  TextureAtlas& atlas_;
  long rasterised_ = 0;
};

}  // namespace mg
