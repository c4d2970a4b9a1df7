// SVG drawings rasterised by SDL_image at the pixel sizes they are drawn at, trimmed to their
// visible pixels and kept as textures. Rasterising can run ahead on worker threads (the next
// screen's drawings during a fixed wait); uploading stays on the renderer's thread. A file that is
// missing or unreadable is reported once and then remembered as such.
#pragma once
#include <SDL.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/aging_cache.h"
#include "platform/sdl/texture_atlas.h"

namespace mg {

// A rasterised drawing: the texture holds only the visible part (with one clear pixel around it)
// of the whole fullW x fullH raster, offX/offY pixels in from its top left.
struct DrawingImage {
  AtlasRegion region;  // no texture: nothing visible, or the file cannot be read
  int fullW = 0, fullH = 0;
  int offX = 0, offY = 0;
  // A rectangle of the whole raster's pixels that are all fully opaque (empty when there is none
  // worth having): what is under it does not show (the window leaves it undrawn).
  SDL_Rect opaque{};
  bool readable = false;  // false: drawn as a placeholder
  std::size_t bytes() const;
};

class DrawingTextures {
 public:
  explicit DrawingTextures(TextureAtlas& atlas) : atlas_(atlas) {}
  ~DrawingTextures() { clear(); }
  DrawingTextures(const DrawingTextures&) = delete;
  DrawingTextures& operator=(const DrawingTextures&) = delete;

  // The drawing named `name` rasterised to fit pxW x pxH pixels (aspect kept): what is kept (one
  // pixel off either way counts, as a guess made ahead may be), else rasterised now (or waited for
  // when a worker has it in hand).
  DrawingImage get(const std::string& name, int pxW, int pxH, bool smooth, long frame);
  // What is kept for exactly that size, or nullptr; never rasterises or waits.
  const DrawingImage* ready(const std::string& name, int pxW, int pxH, bool smooth, long frame);
  // Has a worker rasterise it unless it is kept or under way already.
  void request(const std::string& name, int pxW, int pxH, bool smooth, long frame);
  // Uploads what the workers have finished, for about budgetMs at most (at least one).
  void uploadFinished(double budgetMs, long frame);
  int underWay() const { return static_cast<int>(inFlight_.size()); }
  // Frames an upload made ahead counts as used for (10 s at 30 frames a second).
  static constexpr long kAheadFrames = 300;

  void sweep(long frame, long maxIdle);
  // The frame the least recently drawn raster (of its own texture only, or in an atlas page only)
  // was last drawn in, if before `frame`; `frame` when there is none. Rasters made ahead count
  // as drawn until they are due.
  long oldestUse(long frame, bool ownTexture) const;
  // Drops that raster; false when there is none.
  bool dropOldest(long frame, bool ownTexture);
  void clear();
  long rasterised() const { return rasterised_; }  // SVG rasterisations so far
  long uploadedAhead() const { return uploadedAhead_; }  // of them made ahead by the workers
  std::size_t ownTextureBytes() const;             // textures of their own (not atlas pages)
  struct Raster;
  struct Job;

 private:
  using Key = std::tuple<std::string, int, int, bool>;
  // An upload made ahead counts as used for a while, so that a sweep or a collection before
  // the screen it was made for does not drop it.
  DrawingImage upload(const Key& key, const Raster& r, long frame, bool ahead = false);
  DrawingImage* kept(const Key& key, long frame, bool near);
  AgingCache<Key, DrawingImage> cache_;
  std::map<Key, std::shared_ptr<Job>> inFlight_;
  TextureAtlas& atlas_;
  long rasterised_ = 0;
  long uploadedAhead_ = 0;
};

}  // namespace mg
