#include "platform/sdl/texture_atlas.h"

#include <algorithm>

namespace mg {

namespace {
// A transparent pixel around every region, so that smoothing never reads a neighbour.
constexpr int kGutter = 1;

SDL_Texture* ownTexture(SDL_Renderer* r, SDL_Surface* s, bool smooth) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}
}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : renderer_(renderer), pageSize_(pageSize), maxPages_(maxPages) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
}

TextureAtlas::~TextureAtlas() { clear(); }

void TextureAtlas::clear() {
  for (auto& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
}

std::optional<int> TextureAtlas::takeSpan(Shelf& s, int w) {
  for (auto it = s.free.begin(); it != s.free.end(); ++it) {
    if (it->second < w) continue;
    int x = it->first;
    it->first += w;
    it->second -= w;
    if (it->second == 0) s.free.erase(it);
    return x;
  }
  return std::nullopt;
}

std::optional<SDL_Rect> TextureAtlas::place(Page& page, int w, int h) {
  // The lowest shelf that fits without wasting more than half its height.
  for (auto& s : page.shelves)
    if (s.h >= h && s.h <= h * 2)
      if (auto x = takeSpan(s, w)) return SDL_Rect{*x, s.y, w, h};
  if (page.nextY + h > pageSize_) return std::nullopt;
  page.shelves.push_back({page.nextY, h, {{0, pageSize_}}});
  page.nextY += h;
  auto x = takeSpan(page.shelves.back(), w);
  return SDL_Rect{*x, page.shelves.back().y, w, h};
}

std::optional<AtlasRegion> TextureAtlas::add(SDL_Surface* surface, bool smooth) {
  int w = surface->w, h = surface->h;
  int pw = w + 2 * kGutter, ph = h + 2 * kGutter;
  // Large images get textures of their own: a few tall ones would otherwise hold whole pages.
  if (!smooth || pw > pageSize_ / 4 || ph > pageSize_ / 4) {
    SDL_Texture* t = ownTexture(renderer_, surface, smooth);
    if (!t) return std::nullopt;
    return AtlasRegion{t, {0, 0, w, h}, w, h, -1};
  }
  std::optional<SDL_Rect> at;
  int pageIndex = 0;
  for (; pageIndex < pages() && !at; ++pageIndex) at = place(pages_[pageIndex], pw, ph);
  if (at) {
    --pageIndex;
  } else if (pages() < maxPages_) {
    pages_.push_back(Page{});
    pageIndex = pages() - 1;
    at = place(pages_[pageIndex], pw, ph);
  }
  // A page that emptied gave its texture back; it gets one again with its first region.
  if (at && !pages_[pageIndex].texture) {
    Page& p = pages_[pageIndex];
    p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!p.texture) {
      p.shelves.clear();
      p.nextY = 0;
      return std::nullopt;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  }
  if (!at) {
    // Every page is full: this one stands alone.
    SDL_Texture* t = ownTexture(renderer_, surface, smooth);
    if (!t) return std::nullopt;
    return AtlasRegion{t, {0, 0, w, h}, w, h, -1};
  }
  // The region with its gutter, uploaded in one piece.
  SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!padded) return std::nullopt;
  SDL_FillRect(padded, nullptr, 0);
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  SDL_Rect inner{kGutter, kGutter, w, h};
  SDL_BlitSurface(surface, nullptr, padded, &inner);
  extrudeEdges(padded, w, h);
  Page& page = pages_[pageIndex];
  SDL_UpdateTexture(page.texture, &*at, padded->pixels, padded->pitch);
  SDL_FreeSurface(padded);
  ++page.live;
  return AtlasRegion{page.texture, {at->x + kGutter, at->y + kGutter, w, h}, pageSize_, pageSize_, pageIndex};
}

// Repeats the region's edge pixels into its gutter, so that linear filtering at the edge blends
// with the edge itself (as a texture of its own does) and not with transparent black, which would
// leave a dark fringe around drawings that reach their edges.
void TextureAtlas::extrudeEdges(SDL_Surface* padded, int w, int h) {
  if (SDL_LockSurface(padded) != 0) return;
  auto px = [padded](int x, int y) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(padded->pixels) + y * padded->pitch)[x];
  };
  for (int y = kGutter; y < kGutter + h; ++y)
    for (int g = 0; g < kGutter; ++g) {
      px(g, y) = px(kGutter, y);
      px(kGutter + w + g, y) = px(kGutter + w - 1, y);
    }
  for (int g = 0; g < kGutter; ++g)
    for (int x = 0; x < w + 2 * kGutter; ++x) {
      px(x, g) = px(x, kGutter);
      px(x, kGutter + h + g) = px(x, kGutter + h - 1);
    }
  SDL_UnlockSurface(padded);
}

void TextureAtlas::remove(const AtlasRegion& r) {
  if (r.page < 0) {
    if (r.texture) SDL_DestroyTexture(r.texture);
    return;
  }
  if (r.page >= pages()) return;
  Page& page = pages_[r.page];
  int x = r.rect.x - kGutter, y = r.rect.y - kGutter, w = r.rect.w + 2 * kGutter;
  if (--page.live <= 0) {
    // An empty page starts over, which undoes all fragmentation, and gives its 16 MiB back.
    page.shelves.clear();
    page.nextY = 0;
    page.live = 0;
    SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
    return;
  }
  for (auto& s : page.shelves) {
    if (s.y != y) continue;
    auto it = std::lower_bound(s.free.begin(), s.free.end(), std::make_pair(x, 0));
    it = s.free.insert(it, {x, w});
    // Join with the neighbours.
    if (it + 1 != s.free.end() && it->first + it->second == (it + 1)->first) {
      it->second += (it + 1)->second;
      s.free.erase(it + 1);
    }
    if (it != s.free.begin() && (it - 1)->first + (it - 1)->second == it->first) {
      (it - 1)->second += it->second;
      s.free.erase(it);
    }
    return;
  }
}

}  // namespace mg
