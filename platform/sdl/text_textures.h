// Text fields rasterised with SDL_ttf at the pixel scale they are drawn at: all lines of a field
// in one white texture (the vertex colour tints it), cached by the laid-out content.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/aging_cache.h"
#include "platform/sdl/texture_atlas.h"
#include "platform/text.h"

namespace mg {

struct TextImage {
  AtlasRegion region;  // no texture: nothing to draw
  int w = 0, h = 0;    // pixels
};

class TextTextures {
 public:
  explicit TextTextures(TextureAtlas& atlas) : atlas_(atlas) {}
  ~TextTextures() { clear(); }
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // The field's lines at `scale` pixels per unit, each aligned within the widest line.
  TextImage get(const Text& text, double scale, long frame);
  void sweep(long frame, long maxIdle);
  void clear();
  std::size_t ownTextureBytes() const;  // textures of their own (not atlas pages)

 private:
  TextImage render(const std::vector<std::vector<TextRun>>& lines, const Text& text, int px, double lineStep);
  AgingCache<std::string, TextImage> cache_;
  TextureAtlas& atlas_;
};

}  // namespace mg
