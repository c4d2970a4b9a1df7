// Draws the display tree onto an SDL renderer (a window, or the software renderer on a surface):
// poses, alpha down the tree, rectangular masks, shapes, drawings, text, pictures and cached
// bitmaps, keeping their textures between frames and dropping those no longer drawn.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"

struct SDL_Renderer;

namespace mg {

struct RenderStats {
  long frames = 0;
  long drawCalls = 0;           // SDL_RenderGeometry calls
  long drawingRasterised = 0;   // SVG rasterisations
  long bitmapsCached = 0;       // cacheAsBitmap subtrees rasterised
  double lastFill = 0;          // pixels drawn in the last frame, in whole targets (screens)
  double mostFill = 0;          // the most of any frame since it was last set to 0
  std::size_t mostTextureBytes = 0;  // the most texture memory kept after a frame, the same way
  long drawingsAhead = 0;       // rasterised ahead by the workers and uploaded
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
  // Rasterises ahead, on worker threads, the drawings of the subtree (shown or hidden) as they
  // will be drawn with toPixels mapping its coordinates to pixels; uploads follow frame by frame.
  void prepare(const Node& node, const Matrix& toPixels);
  // The same for a clip of a class that is not built yet: its timeline children at frame 1, or in
  // a class that has `label`, at that label's frame; toPixels maps where it will be placed. One
  // that arrives moving (scaled on its way in) is rasterised at its steps as well. A child clip
  // of the class named in childLabels is taken at that label of its own (a film sent on from
  // one of its labels) instead of `label`.
  void prepareClass(const std::string& className, const Matrix& toPixels, const std::string& label,
                    bool moving = false, const std::map<std::string, std::string>& childLabels = {});
  // With workers (the window): a drawing that settles after a change of scale shows its step's
  // raster until a worker has made the exact one. Without (the default: screenshots and pictures,
  // which must come out the same every run) the exact raster is made at once.
  void setRasterAhead(bool on);
  // Memory of the textures kept now: atlas pages, textures of their own, cached bitmaps, pictures.
  std::size_t textureBytes() const;
  // What the kept textures may take (by the target's size): in the window (with raster ahead),
  // past it, the least recently drawn are dropped after a frame, except what that frame drew and
  // what was made ahead for what comes next, which may take the kept textures over it.
  std::size_t textureBudget() const;
  // Drops every cached texture; each is made again when next drawn.
  void dropCaches();
  // The memory-collection request: drops the textures the last frame did not draw, except those
  // rasterised ahead for what comes next.
  void collect();
  // Without smoothing, textures are sampled nearest (the low render quality).
  void setSmoothing(bool on);
  const RenderStats& stats() const;
  // Starts the most fill, or the most texture memory, afresh.
  void resetMost(bool fill, bool textures);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Turns premultiplied RGBA pixels (what blending onto a transparent target gives) into plain RGBA.
void unpremultiply(unsigned char* rgba, size_t pixels);

}  // namespace mg
