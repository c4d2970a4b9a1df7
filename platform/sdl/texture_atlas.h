// Small textures (rasterised drawings, text) packed into shared pages, so that things drawn one
// after another share a texture and reach the GPU in one batch; large ones get their own texture.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace mg {

struct AtlasRegion {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};  // the pixels within the texture
  int texW = 0, texH = 0;
  int page = -1;    // -1: a texture of its own
};

class TextureAtlas {
 public:
  explicit TextureAtlas(SDL_Renderer* renderer, int pageSize = 2048, int maxPages = 4);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Copies the surface into a page, or into a texture of its own when it is large or not
  // smoothed; nullopt when no texture can be made.
  std::optional<AtlasRegion> add(SDL_Surface* surface, bool smooth);
  // Gives the region's space back (or destroys its own texture).
  void remove(const AtlasRegion& region);
  void clear();
  int pages() const { return static_cast<int>(pages_.size()); }
  // The memory of the pages that hold regions (an empty page gives its texture back).
  std::size_t pageBytes() const {
    std::size_t n = 0;
    for (auto& p : pages_)
      if (p.texture) n += std::size_t(pageSize_) * pageSize_ * 4;
    return n;
  }

 private:
  struct Shelf {
    int y = 0, h = 0;
    std::vector<std::pair<int, int>> free;  // spans {x, width}, sorted by x
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int nextY = 0;
    int live = 0;
  };
  std::optional<SDL_Rect> place(Page& page, int w, int h);
  static std::optional<int> takeSpan(Shelf& s, int w);
  static void extrudeEdges(SDL_Surface* padded, int w, int h);

  SDL_Renderer* renderer_;
  int pageSize_, maxPages_;
  std::vector<Page> pages_;
};

}  // namespace mg
