// Draws the display tree onto an SDL renderer (a window, or the software renderer on a surface):
// poses, alpha down the tree, rectangular masks, shapes, drawings, text, pictures and cached
// bitmaps, keeping their textures between frames and dropping those no longer drawn.
#pragma once
#include <memory>

#include "platform/geometry.h"
#include "platform/node.h"

struct SDL_Renderer;

namespace mg {

struct RenderStats {
  long frames = 0;
  long drawCalls = 0;           // SDL_RenderGeometry calls
  long drawingRasterised = 0;   // SVG rasterisations
  long bitmapsCached = 0;       // cacheAsBitmap subtrees rasterised
};

class Renderer {
 public:
  // Frames a texture may go undrawn before it is dropped.
  static constexpr long kMaxIdleFrames = 300;

  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the current target to an opaque colour (0xRRGGBB) and draws the stage tree on it,
  // stage coordinates being the target's pixels.
  void renderStage(Node& stage, unsigned clearColor = 0x000000);
  // Draws the node's content and children, mapped by toPixels onto the current target (not
  // cleared); the node's own pose, alpha, visibility, mask and caching are not applied.
  void renderSubtree(Node& node, const Matrix& toPixels);
  // Drops every cached texture; each is made again when next drawn.
  void dropCaches();
  // Without smoothing, textures are sampled nearest (the low render quality).
  void setSmoothing(bool on);
  const RenderStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Turns premultiplied RGBA pixels (what blending onto a transparent target gives) into plain RGBA.
void unpremultiply(unsigned char* rgba, size_t pixels);

}  // namespace mg
