#include "platform/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sdl/aging_cache.h"
#include "platform/sdl/drawing_textures.h"
#include "platform/sdl/freed_memory.h"
#include "platform/sdl/raster_scale.h"
#include "platform/sdl/shape_geometry.h"
#include "platform/sdl/text_textures.h"
#include "platform/sdl/texture_atlas.h"
#include "platform/sdl/triangle_clip.h"
#include "platform/clip.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace mg {

namespace {

// Below this a node's pixels would all round to fully transparent.
constexpr double kInvisibleAlpha = 0.5 / 255;
constexpr unsigned kPlaceholderColor = 0xD0208C;
constexpr long kSweepEvery = 30;
constexpr float kGeometryMargin = 256;
// Frames after its last change of scale during which a drawing still counts as animated.
constexpr long kSettleFrames = 15;
// Main-thread time per frame for uploading what the rasterising workers have finished.
constexpr double kUploadBudgetMs = 6;

// Pixel clip rectangle; `on == false` means the whole target.
struct ClipBox {
  bool on = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return on && (x1 <= x0 || y1 <= y0); }
  ClipBox intersect(const ClipBox& o) const {
    if (!on) return o;
    if (!o.on) return *this;
    return {true, std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool operator==(const ClipBox& o) const {
    return on == o.on && (!on || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1));
  }
};

// Where mask bounds are measured: in `node`'s coordinates (the stage when null), then to pixels.
struct Space {
  const Node* node = nullptr;
  Matrix toPixels;
};

double pixelScale(const Matrix& m) {
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

SDL_Color rgba(unsigned rgb, double alpha) {
  auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), a};
}

SDL_Vertex vertex(const Matrix& m, Point p, SDL_Color c, float u = 0, float v = 0) {
  Point q = m.apply(p);
  return {{static_cast<float>(q.x), static_cast<float>(q.y)}, c, {u, v}};
}

struct ShapeForm {
  bool ellipse = false;
  Rect box;
  double radius = 0;  // corner radius of a rectangle
};

struct PictureTexture {
  std::weak_ptr<const Picture> owner;
  SDL_Texture* texture = nullptr;
  unsigned long version = 0;
  int w = 0, h = 0;
  bool smooth = true;
};

// The pixel scale a drawing node was last drawn at, and the frame it last changed.
struct ScaleSeen {
  double scale = 0;
  long changed = 0;
  int lastW = 0, lastH = 0;  // the raster it was last drawn with
  // The node it was seen for: a node made later at the same address is another node.
  std::weak_ptr<const Node> owner;
  bool owned = false;
};

struct CachedBitmap {
  std::weak_ptr<const Node> owner;
  SDL_Texture* texture = nullptr;  // nullptr: the subtree has nothing to draw
  double scale = 0;                // pixels per unit it was rasterised at
  Rect local;                      // where the texture goes in the node's coordinates
  bool premultiplied = false;
};

}  // namespace

void unpremultiply(unsigned char* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    unsigned a = p[3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::min(255u, (p[k] * 255u + a / 2) / a));
  }
}

struct Renderer::Impl {
  explicit Impl(SDL_Renderer* r) : ren(r), atlas(r), drawings(atlas), texts(atlas) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(ren, &info) == 0) {
      if (info.max_texture_width > 0) maxTexture = std::min(maxTexture, info.max_texture_width);
      if (info.max_texture_height > 0) maxTexture = std::min(maxTexture, info.max_texture_height);
    }
    premulBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  }
  ~Impl() { dropCaches(); }

  SDL_Renderer* ren;
  TextureAtlas atlas;
  DrawingTextures drawings;
  TextTextures texts;
  AgingCache<const Picture*, PictureTexture> pictures;
  AgingCache<const Node*, CachedBitmap> cached;
  AgingCache<const Node*, ScaleSeen> scales;
  RenderStats stats;
  double framePixels = 0;  // drawn so far in this frame
  long frame = 0;
  bool smoothing = true;
  int maxTexture = 8192;
  SDL_BlendMode premulBlend;
  int premulSupported = -1;  // unknown until the first cached bitmap
  bool rasterAhead = false;
  bool preparingMoving = false;  // during prepareClass for something that arrives moving
  int targetW = 0, targetH = 0;
  ClipBox currentClip;
  bool clipKnown = false;
  std::size_t freedBytes = 0;
  const ClipBox* hiddenPart = nullptr;  // for the drawing visited next: what a sibling above hides  // texture memory dropped since the allocator last gave memory back

  // Consecutive draws with the same texture and clip go to SDL as one call.
  struct Batch {
    bool open = false;
    SDL_Texture* texture = nullptr;
    ClipBox clip;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  } batch;

  void beginTarget() {
    SDL_Rect vp;
    SDL_RenderGetViewport(ren, &vp);
    targetW = vp.w;
    targetH = vp.h;
    clipKnown = false;
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
  }

  // The memory kept textures may take: 32 bytes a pixel of the target (64 MiB at 1920 x 1080,
  // about eight screens of rasters), and never less than 64 MiB.
  std::size_t textureBudget() const {
    return std::max<std::size_t>(std::size_t(64) << 20, std::size_t(std::max(0, targetW)) * std::max(0, targetH) * 32);
  }

  // Over the budget, drops the least recently drawn textures first: the large ones of their own
  // and the cached bitmaps, then the rasters in atlas pages (which give memory back only when
  // their page empties). Never what this frame drew nor what was made ahead and is not due yet.
  void keepToBudget() {
    const std::size_t budget = textureBudget();
    std::size_t before = keptBytes();
    if (before <= budget) return;
    std::size_t now = before;
    for (bool pages : {false, true}) {
      while (now > budget) {
        long drawingAt = drawings.oldestUse(frame, !pages);
        long bitmapAt = pages ? frame : cached.oldestUse(frame, [](const CachedBitmap& c) { return c.texture != nullptr; });
        if (drawingAt >= frame && bitmapAt >= frame) break;
        if (bitmapAt < drawingAt)
          cached.dropOldest(frame, [](const CachedBitmap& c) { return c.texture != nullptr; },
                            [](CachedBitmap& c) { SDL_DestroyTexture(c.texture); });
        else
          drawings.dropOldest(frame, !pages);
        now = keptBytes();
      }
    }
    freedBytes += before > now ? before - now : 0;
  }

  // Memory of the textures kept now: atlas pages, textures of their own, cached bitmaps, pictures.
  std::size_t keptBytes() const {
    std::size_t n = atlas.pageBytes() + drawings.ownTextureBytes() + texts.ownTextureBytes();
    auto bytesOf = [](SDL_Texture* t) -> std::size_t {
      int w = 0, h = 0;
      if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
      return std::size_t(w) * h * 4;
    };
    pictures.forEach([&](const PictureTexture& p) { n += bytesOf(p.texture); });
    cached.forEach([&](const CachedBitmap& c) { n += bytesOf(c.texture); });
    return n;
  }

  // Textures dropped give their memory to the allocator; past a few screens of it, the allocator
  // gives it back to the system.
  void returnFreed(bool now) {
    constexpr std::size_t kReturnAfter = std::size_t(16) << 20;
    if (freedBytes == 0 || (!now && freedBytes < kReturnAfter)) return;
    freedBytes = 0;
    returnFreedMemory();
  }

  void endFrame() {
    // Only the window: a screenshot's or a picture's renderer keeps what it kept before, so that
    // a cached bitmap kept at a finer scale is not made again at another (the same pixels as
    // every run before).
    if (rasterAhead) keepToBudget();
    ++frame;
    ++stats.frames;
    stats.lastFill = targetW > 0 && targetH > 0 ? framePixels / (double(targetW) * targetH) : 0;
    stats.mostFill = std::max(stats.mostFill, stats.lastFill);
    stats.mostTextureBytes = std::max(stats.mostTextureBytes, keptBytes());
    framePixels = 0;
    if (frame % kSweepEvery == 0) sweep();
  }

  void sweep() {
    std::size_t before = keptBytes();
    drawings.sweep(frame, kMaxIdleFrames);
    texts.sweep(frame, kMaxIdleFrames);
    pictures.sweep(frame, kMaxIdleFrames, [](PictureTexture& p) { SDL_DestroyTexture(p.texture); });
    cached.sweep(frame, kMaxIdleFrames, [](CachedBitmap& c) { if (c.texture) SDL_DestroyTexture(c.texture); });
    scales.sweep(frame, kMaxIdleFrames, [](ScaleSeen&) {});
    std::size_t after = keptBytes();
    freedBytes += before > after ? before - after : 0;
    returnFreed(false);
  }

  void dropCaches() {
    drawings.clear();
    texts.clear();
    atlas.clear();
    pictures.clear([](PictureTexture& p) { SDL_DestroyTexture(p.texture); });
    cached.clear([](CachedBitmap& c) { if (c.texture) SDL_DestroyTexture(c.texture); });
  }

  void applyClip(const ClipBox& c) {
    if (clipKnown && c == currentClip) return;
    if (c.on) {
      SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
      SDL_RenderSetClipRect(ren, &r);
    } else {
      SDL_RenderSetClipRect(ren, nullptr);
    }
    currentClip = c;
    clipKnown = true;
  }

  // Whether a local rectangle drawn through m can touch the visible part of the target.
  bool visible(const Matrix& m, const Rect& local, const ClipBox& clip) const {
    Rect b = m.applyBox(local);
    double x0 = 0, y0 = 0, x1 = targetW, y1 = targetH;
    if (clip.on) {
      x0 = std::max(x0, double(clip.x0));
      y0 = std::max(y0, double(clip.y0));
      x1 = std::min(x1, double(clip.x1));
      y1 = std::min(y1, double(clip.y1));
    }
    return b.right() > x0 && b.x < x1 && b.bottom() > y0 && b.y < y1;
  }

  // The pixels the triangles cover on the target, clipped (by their bounding box's share).
  double coverage(const SDL_Vertex* v, int nv, const int* idx, int ni, const ClipBox& clip) const {
    double area = 0;
    for (int i = 0; i + 2 < ni; i += 3) {
      const SDL_FPoint &p = v[idx[i]].position, &q = v[idx[i + 1]].position, &r = v[idx[i + 2]].position;
      area += std::abs(double(q.x - p.x) * (r.y - p.y) - double(r.x - p.x) * (q.y - p.y)) / 2;
    }
    if (area <= 0 || nv <= 0) return 0;
    double x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < nv; ++i) {
      x0 = std::min(x0, double(v[i].position.x));
      x1 = std::max(x1, double(v[i].position.x));
      y0 = std::min(y0, double(v[i].position.y));
      y1 = std::max(y1, double(v[i].position.y));
    }
    double bw = x1 - x0, bh = y1 - y0;
    if (bw <= 0 || bh <= 0) return 0;
    double cx0 = 0, cy0 = 0, cx1 = targetW, cy1 = targetH;
    if (clip.on) {
      cx0 = std::max(cx0, double(clip.x0));
      cy0 = std::max(cy0, double(clip.y0));
      cx1 = std::min(cx1, double(clip.x1));
      cy1 = std::min(cy1, double(clip.y1));
    }
    double iw = std::min(x1, cx1) - std::max(x0, cx0), ih = std::min(y1, cy1) - std::max(y0, cy0);
    if (iw <= 0 || ih <= 0) return 0;
    return area * (iw * ih) / (bw * bh);
  }

  void geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni, const ClipBox& clip) {
    framePixels += coverage(v, nv, idx, ni, clip);
    if (batch.open && (batch.texture != tex || !(batch.clip == clip))) flush();
    if (!batch.open) {
      batch.open = true;
      batch.texture = tex;
      batch.clip = clip;
    }
    // Reaching far past the target (a drawing scaled up a thousandfold): cut to a little beyond
    // it first. The margin keeps whole-screen pictures that overhang by a few pixels uncut.
    const float m = kGeometryMargin, x1 = float(targetW) + m, y1 = float(targetH) + m;
    if (!verticesInside(v, nv, -m, -m, x1, y1)) {
      appendClippedTriangles(v, idx, ni, -m, -m, x1, y1, batch.vertices, batch.indices);
      return;
    }
    int base = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) batch.indices.push_back(base + idx[i]);
  }

  void flush() {
    if (!batch.open) return;
    batch.open = false;
    applyClip(batch.clip);
    ++stats.drawCalls;
    SDL_Texture* tex = batch.texture;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    if (tex) {
      // SDL 2.26's software renderer leaves a vertex colour in the texture's modulation.
      SDL_GetTextureColorMod(tex, &r, &g, &b);
      SDL_GetTextureAlphaMod(tex, &a);
    }
    SDL_RenderGeometry(ren, tex, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                       batch.indices.data(), static_cast<int>(batch.indices.size()));
    if (tex) {
      SDL_SetTextureColorMod(tex, r, g, b);
      SDL_SetTextureAlphaMod(tex, a);
    }
    batch.vertices.clear();
    batch.indices.clear();
  }

  // A texture region stretched over a local rectangle; two triangles, so any rotation or
  // mirror works.
  void quad(const AtlasRegion& tex, const Matrix& m, Rect r, SDL_Color c, const ClipBox& clip,
            const ClipBox* hole = nullptr) {
    Matrix mm = m;
    // A texture shown pixel for pixel without rotation is put on whole pixels, so it stays sharp.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && std::abs(r.w * m.a - tex.rect.w) < 0.01 &&
        std::abs(r.h * m.d - tex.rect.h) < 0.01) {
      Point p = m.apply({r.x, r.y});
      mm.tx += std::round(p.x) - p.x;
      mm.ty += std::round(p.y) - p.y;
    }
    float u0 = float(tex.rect.x) / tex.texW, v0 = float(tex.rect.y) / tex.texH;
    float u1 = float(tex.rect.x + tex.rect.w) / tex.texW, v1 = float(tex.rect.y + tex.rect.h) / tex.texH;
    SDL_Vertex v[4] = {vertex(mm, {r.x, r.y}, c, u0, v0), vertex(mm, {r.right(), r.y}, c, u1, v0),
                       vertex(mm, {r.right(), r.bottom()}, c, u1, v1), vertex(mm, {r.x, r.bottom()}, c, u0, v1)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // An upright quad reaching past the target is cut as a rectangle, its texture coordinates
    // with it, so that it stays one quad: SDL's software renderer copies a quad, while the
    // triangles of the general cut overflow its triangle rasteriser over a big texture (a crash).
    if (mm.b == 0 && mm.c == 0 && !cutUpright(v, tex.texW, tex.texH)) return;
    if (hole && mm.b == 0 && mm.c == 0 && leaveHole(tex.texture, v, *hole, c, clip)) return;
    geometry(tex.texture, v, 4, idx, 6, clip);
  }

  // Draws the upright quad v (corners in the order of quad()) without the pixels of `hole`, as up
  // to four quads around it (above, below, left, right); false when the hole misses it (or the
  // quad is mirrored), and the caller draws it whole.
  bool leaveHole(SDL_Texture* tex, const SDL_Vertex* v, const ClipBox& hole, SDL_Color c, const ClipBox& clip) {
    const float x0 = v[0].position.x, x1 = v[2].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
    if (!(x1 > x0 && y1 > y0)) return false;
    const float hx0 = std::max(x0, float(hole.x0)), hx1 = std::min(x1, float(hole.x1));
    const float hy0 = std::max(y0, float(hole.y0)), hy1 = std::min(y1, float(hole.y1));
    if (!(hx1 > hx0 && hy1 > hy0)) return false;
    const float u0 = v[0].tex_coord.x, u1 = v[2].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
    // The quad's own ends exactly, and nothing past them: a coordinate a rounding beyond the
    // texture's edge has the software renderer read outside it.
    auto along = [](float p, float p0, float p1, float c0, float c1) {
      if (p <= p0) return c0;
      if (p >= p1) return c1;
      return std::clamp(c0 + (c1 - c0) * (p - p0) / (p1 - p0), std::min(c0, c1), std::max(c0, c1));
    };
    auto u = [&](float x) { return along(x, x0, x1, u0, u1); };
    auto t = [&](float y) { return along(y, y0, y1, t0, t1); };
    auto piece = [&](float px0, float py0, float px1, float py1) {
      if (!(px1 > px0 && py1 > py0)) return;
      SDL_Vertex p[4] = {{{px0, py0}, c, {u(px0), t(py0)}}, {{px1, py0}, c, {u(px1), t(py0)}},
                         {{px1, py1}, c, {u(px1), t(py1)}}, {{px0, py1}, c, {u(px0), t(py1)}}};
      static const int idx[6] = {0, 1, 2, 0, 2, 3};
      geometry(tex, p, 4, idx, 6, clip);
    };
    piece(x0, y0, x1, hy0);
    piece(x0, hy1, x1, y1);
    piece(x0, hy0, hx0, hy1);
    piece(hx1, hy0, x1, hy1);
    return true;
  }

  // Cuts the upright quad v (corners in the order of quad()) to the target and its margin on
  // both axes; false when nothing of it is left. A cut that would leave less than a texel of the
  // texture (a drawing magnified a thousandfold) or a mirrored quad leaves v as it is for the
  // triangle cut: the software renderer's copy of a quad fails on those.
  bool cutUpright(SDL_Vertex* v, int texW, int texH) const {
    const float m = kGeometryMargin;
    auto cut = [](float& a, float& b, float& ta, float& tb, float lo, float hi) {
      if (!(std::isfinite(a) && std::isfinite(b))) return false;
      float from = std::min(a, b), to = std::max(a, b);
      if (to <= lo || from >= hi) return false;
      if (from >= lo && to <= hi) return true;
      float na = std::clamp(a, lo, hi), nb = std::clamp(b, lo, hi);
      float span = b - a, da = ta, dt = tb - ta;
      ta = da + dt * (na - a) / span;
      tb = da + dt * (nb - a) / span;
      a = na;
      b = nb;
      return true;
    };
    float x0 = v[0].position.x, x1 = v[2].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
    float u0 = v[0].tex_coord.x, u1 = v[2].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
    if (!cut(x0, x1, u0, u1, -m, float(targetW) + m) || !cut(y0, y1, t0, t1, -m, float(targetH) + m)) return false;
    if (std::abs(u1 - u0) * texW < 1 || std::abs(t1 - t0) * texH < 1) return true;
    if (x1 < x0 || y1 < y0) return true;
    v[0].position = {x0, y0}, v[0].tex_coord = {u0, t0};
    v[1].position = {x1, y0}, v[1].tex_coord = {u1, t0};
    v[2].position = {x1, y1}, v[2].tex_coord = {u1, t1};
    v[3].position = {x0, y1}, v[3].tex_coord = {u0, t1};
    return true;
  }

  static AtlasRegion whole(SDL_Texture* t) {
    AtlasRegion r;
    r.texture = t;
    SDL_QueryTexture(t, nullptr, nullptr, &r.texW, &r.texH);
    r.rect = {0, 0, r.texW, r.texH};
    return r;
  }

  void fan(const Matrix& m, const std::vector<Point>& outline, Point centre, SDL_Color c, const ClipBox& clip) {
    std::vector<SDL_Vertex> v;
    v.reserve(outline.size() + 1);
    v.push_back(vertex(m, centre, c));
    for (auto& p : outline) v.push_back(vertex(m, p, c));
    std::vector<int> idx;
    int n = static_cast<int>(outline.size());
    idx.reserve(n * 3);
    for (int i = 0; i < n; ++i) {
      idx.push_back(0);
      idx.push_back(1 + i);
      idx.push_back(1 + (i + 1) % n);
    }
    geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), clip);
  }

  // The band between two outlines of equal length, each with its colour (blended across).
  void ring(const Matrix& m, const std::vector<Point>& outer, SDL_Color co, const std::vector<Point>& inner,
            SDL_Color ci, const ClipBox& clip) {
    int n = static_cast<int>(outer.size());
    std::vector<SDL_Vertex> v;
    v.reserve(2 * n);
    for (auto& p : outer) v.push_back(vertex(m, p, co));
    for (auto& p : inner) v.push_back(vertex(m, p, ci));
    std::vector<int> idx;
    idx.reserve(n * 6);
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      int q[6] = {i, j, n + j, i, n + j, n + i};
      idx.insert(idx.end(), q, q + 6);
    }
    geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), clip);
  }

  // Outline of a rectangle or ellipse, grown by `grow` on every side (shrunk when negative).
  static std::vector<Point> outline(const ShapeForm& f, double grow, double ps) {
    const Rect& r = f.box;
    Rect g{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    if (f.ellipse) return ellipseOutline(g, curveSegments(std::max(r.w, r.h) / 2 * ps, 12, 160));
    double rad = f.radius > 0 ? std::max(0.0, f.radius + grow) : 0;
    int seg = f.radius > 0 ? std::max(1, curveSegments(f.radius * ps, 4, 160) / 4) : 1;
    return roundedRectOutline(g, rad, seg);
  }

  void band(const Matrix& m, const ShapeForm& f, double outerGrow, SDL_Color co, double innerGrow, SDL_Color ci,
            double ps, const ClipBox& clip) {
    ring(m, outline(f, outerGrow, ps), co, outline(f, innerGrow, ps), ci, clip);
  }

  // Geometry has no antialiasing of its own: the edge gets a one-pixel band fading to clear.
  void fillForm(const ShapeForm& f, const Matrix& m, SDL_Color c, const ClipBox& clip) {
    double ps = pixelScale(m);
    double h = 0.5 / ps;
    SDL_Color clear = c;
    clear.a = 0;
    Point centre{f.box.x + f.box.w / 2, f.box.y + f.box.h / 2};
    if (f.box.w <= 4 * h || f.box.h <= 4 * h) {
      fan(m, outline(f, 0, ps), centre, c, clip);
      return;
    }
    fan(m, outline(f, -h, ps), centre, c, clip);
    band(m, f, h, clear, -h, c, ps, clip);
  }

  // An outline centred on the form's edge, `width` units wide (at least one pixel).
  void strokeForm(const ShapeForm& f, double width, const Matrix& m, SDL_Color c, const ClipBox& clip) {
    double ps = pixelScale(m);
    double h = 0.5 / ps;
    width = std::max(width, 1.0 / ps);
    double half = width / 2;
    if (f.box.w - width <= 2 * h || f.box.h - width <= 2 * h) {
      ShapeForm grown{f.ellipse, {f.box.x - half, f.box.y - half, f.box.w + width, f.box.h + width},
                      f.radius > 0 ? f.radius + half : 0};
      fillForm(grown, m, c, clip);
      return;
    }
    SDL_Color clear = c;
    clear.a = 0;
    if (half - h > -half + h) band(m, f, half - h, c, -half + h, c, ps, clip);
    band(m, f, half + h, clear, half - h, c, ps, clip);
    band(m, f, -half + h, c, -half - h, clear, ps, clip);
  }

  void drawShape(const Shape& s, const Matrix& m, double a, const ClipBox& clip) {
    if (s.w <= 0 || s.h <= 0) return;
    double grow = s.strokeWidth > 0 ? s.strokeWidth / 2 : 0;
    if (!visible(m, {-grow - 1, -grow - 1, s.w + 2 * grow + 2, s.h + 2 * grow + 2}, clip)) return;
    ShapeForm f{s.form == Shape::Form::Ellipse, {0, 0, s.w, s.h}, s.cornerRadius};
    if (s.fillAlpha * a > kInvisibleAlpha) fillForm(f, m, rgba(s.fill, a * s.fillAlpha), clip);
    if (s.strokeWidth > 0) strokeForm(f, s.strokeWidth, m, rgba(s.stroke, a), clip);
  }

  // The raster size of a drawing at a pixel scale; very large drawings are rasterised smaller
  // rather than not at all.
  std::pair<int, int> rasterSize(const Drawing& d, double scale) const {
    scale = std::min({scale, maxTexture / d.w, maxTexture / d.h});
    return {std::max(1, static_cast<int>(std::ceil(d.w * scale - 1e-6))),
            std::max(1, static_cast<int>(std::ceil(d.h * scale - 1e-6)))};
  }

  // What was seen of this node, stamped as used now; nothing when the entry is of a node gone
  // since, whose address a new node took (its scale history would make the new one look moving,
  // and the raster drawn would then hang on how memory was reused).
  ScaleSeen* seenOf(const Node& n) {
    ScaleSeen* seen = scales.find(&n, frame);
    if (seen && seen->owned && seen->owner.lock().get() != &n) {
      scales.erase(&n);
      return nullptr;
    }
    return seen;
  }

  // Whether the node's pixel scale changed in the last few frames (a tween of scale).
  bool animatedScale(const Node& n, double ps) {
    ScaleSeen* seen = seenOf(n);
    if (!seen) {
      std::weak_ptr<const Node> owner = n.weak_from_this();
      scales.put(&n, {ps, frame - kSettleFrames, 0, 0, owner, !owner.expired()}, frame);
      return false;
    }
    if (std::abs(seen->scale - ps) > 1e-9 * ps) {
      seen->scale = ps;
      seen->changed = frame;
    }
    return frame - seen->changed < kSettleFrames;
  }

  // A drawing whose scale stays put is rasterised at its exact pixel scale: sharp, and no more
  // pixels than it shows. While its scale changes it uses the steps of rasterScale, so a tween
  // re-rasterises a few times, not every frame; once it settles the exact raster is made by a
  // worker while the step's goes on showing.
  DrawingImage drawingImage(const Drawing& d, double ps) {
    bool smooth = d.smoothing && smoothing;
    if (animatedScale(d, ps)) {
      auto [w, h] = rasterSize(d, rasterScale(ps));
      if (rasterAhead) {
        // In the window a step not made yet comes from a worker; the raster drawn last goes on
        // showing for the frame or two that takes, rather than the frame waiting.
        if (const DrawingImage* step = drawings.ready(d.drawing, w, h, smooth, frame)) return remember(d, w, h, *step);
        ScaleSeen* seen = seenOf(d);
        if (seen && seen->lastW > 0)
          if (const DrawingImage* last = drawings.ready(d.drawing, seen->lastW, seen->lastH, smooth, frame)) {
            drawings.request(d.drawing, w, h, smooth, frame);
            return *last;
          }
      }
      return remember(d, w, h, drawings.get(d.drawing, w, h, smooth, frame));
    }
    auto [w, h] = rasterSize(d, ps);
    if (const DrawingImage* exact = drawings.ready(d.drawing, w, h, smooth, frame)) return remember(d, w, h, *exact);
    auto [sw, sh] = rasterSize(d, rasterScale(ps));
    if (!rasterAhead) return remember(d, w, h, drawings.get(d.drawing, w, h, smooth, frame));
    if (const DrawingImage* step = drawings.ready(d.drawing, sw, sh, smooth, frame)) {
      drawings.request(d.drawing, w, h, smooth, frame);
      return remember(d, sw, sh, *step);
    }
    return remember(d, w, h, drawings.get(d.drawing, w, h, smooth, frame));
  }

  DrawingImage remember(const Drawing& d, int w, int h, const DrawingImage& img) {
    if (ScaleSeen* seen = seenOf(d)) {
      seen->lastW = w;
      seen->lastH = h;
    }
    return img;
  }

  void drawDrawing(const Drawing& d, const Matrix& m, double a, const ClipBox& clip) {
    const ClipBox* hole = std::exchange(hiddenPart, nullptr);
    if (d.w <= 0 || d.h <= 0) return;
    Rect r{0, 0, d.w, d.h};
    if (!visible(m, r, clip)) return;
    double ps = pixelScale(m);
    if (!(ps > 0) || !std::isfinite(ps) || rasterScale(ps) <= 0) return;
    long before = drawings.rasterised();
    DrawingImage img = drawingImage(d, ps);
    stats.drawingRasterised += drawings.rasterised() - before;
    if (!img.readable) {
      double px = 1 / ps;  // a two-pixel line just inside the box
      strokeForm({false, {px, px, d.w - 2 * px, d.h - 2 * px}, 0}, 2 * px, m, rgba(kPlaceholderColor, a), clip);
      return;
    }
    if (!img.region.texture || img.fullW <= 0 || img.fullH <= 0) return;  // nothing visible in it
    // Only the visible part was kept: it goes where it lay on the whole raster, which spans the
    // drawing's box.
    double ux = d.w / img.fullW, uy = d.h / img.fullH;
    Rect part{img.offX * ux, img.offY * uy, img.region.rect.w * ux, img.region.rect.h * uy};
    quad(img.region, m, part, rgba(0xFFFFFF, a), clip, hole);
  }

  // ----------------------------------------------------------------- hidden by a sibling ---

  // Where a drawing among a node's children hides what the children before it draw: the pixels
  // of its opaque part, a little in from its edges (smoothing mixes the pixels round them in).
  struct Hide {
    std::size_t child;  // the drawing's place among the children
    ClipBox box;        // target pixels
  };

  // The drawings among n's children that are drawn whole and opaque, upright, over a quarter of
  // the target at least (a place's picture over the full-screen background behind it), with the
  // raster they were drawn with last frame. Only the window leaves what they hide undrawn:
  // screenshots and pictures draw everything, so their pixels stay those of every run.
  void hidingChildren(const Node& n, const Matrix& m, double a, const ClipBox& clip, std::vector<Hide>& out) {
    std::size_t at = 0;
    for (auto& c : n.children()) {
      std::size_t child = at++;
      const Node& ch = *c;
      if (ch.kind() != NodeKind::Drawing || !ch.visible || ch.isMask || ch.tornDown() || ch.mask() ||
          ch.cacheAsBitmap || ch.numChildren() > 0 || a * ch.alpha < 1)
        continue;
      auto* d = dynamic_cast<const Drawing*>(&ch);
      if (!d || d->w <= 0 || d->h <= 0) continue;
      Matrix cm = m * ch.localMatrix();
      if (cm.b != 0 || cm.c != 0 || !(cm.a > 0) || !(cm.d > 0)) continue;
      Rect box = cm.applyBox({0, 0, d->w, d->h});
      if (box.w * box.h < 0.25 * double(targetW) * targetH) continue;
      ScaleSeen* seen = seenOf(*d);
      if (!seen || seen->lastW <= 0) continue;
      const DrawingImage* img = drawings.ready(d->drawing, seen->lastW, seen->lastH, d->smoothing && smoothing, frame);
      if (!img || !img->region.texture || img->opaque.w <= 0 || img->opaque.h <= 0 || img->fullW <= 0 || img->fullH <= 0)
        continue;
      double ux = d->w / img->fullW, uy = d->h / img->fullH;
      Rect o = cm.applyBox({img->opaque.x * ux, img->opaque.y * uy, img->opaque.w * ux, img->opaque.h * uy});
      int pad = 2 + int(std::ceil(std::max(cm.a * ux, cm.d * uy)));  // a texel and two pixels
      ClipBox hb{true, int(std::ceil(o.x)) + pad, int(std::ceil(o.y)) + pad, int(std::floor(o.right())) - pad,
                 int(std::floor(o.bottom())) - pad};
      hb = hb.intersect(clip);
      if (!hb.empty()) out.push_back({child, hb});
    }
  }

  // ------------------------------------------------------------------ rasterising ahead ---

  // In the window, before a frame is drawn, every drawing it shows whose raster is neither made
  // nor replaceable by one shown meanwhile goes to the workers at once. The frame then waits
  // for them together (and makes those still queued itself) instead of making them one after
  // another: a screen shown at once without being prepared (the start screen after Back) comes
  // several times sooner. The sizes are those drawingImage will ask for, so the pixels are the
  // same; nothing here changes what a drawing's scale was seen as.
  void requestUnmade(const Node& n, const Matrix& m, double a, ClipBox clip, const Space& sp, bool own) {
    if (own) {
      if (const Node* mk = n.mask()) {
        clip = clip.intersect(maskBox(*mk, sp));
        if (clip.empty()) return;
      }
      if (n.cacheAsBitmap && !loneDrawing(n)) return;  // drawn from its own raster of the subtree
    }
    if (n.kind() == NodeKind::Drawing)
      if (auto* d = dynamic_cast<const Drawing*>(&n)) requestUnmade(*d, m, clip);
    for (auto& c : n.children()) {
      const Node& ch = *c;
      if (!ch.visible || ch.isMask || ch.tornDown()) continue;
      double ca = a * ch.alpha;
      if (ca <= kInvisibleAlpha) continue;
      requestUnmade(ch, m * ch.localMatrix(), ca, clip, sp, true);
    }
  }

  void requestUnmade(const Drawing& d, const Matrix& m, const ClipBox& clip) {
    if (d.w <= 0 || d.h <= 0 || !visible(m, {0, 0, d.w, d.h}, clip)) return;
    double ps = pixelScale(m);
    if (!(ps > 0) || !std::isfinite(ps) || rasterScale(ps) <= 0) return;
    bool smooth = d.smoothing && smoothing;
    ScaleSeen* seen = seenOf(d);
    bool moving = seen && (std::abs(seen->scale - ps) > 1e-9 * ps || frame - seen->changed < kSettleFrames);
    auto [w, h] = rasterSize(d, moving ? rasterScale(ps) : ps);
    if (drawings.ready(d.drawing, w, h, smooth, frame)) return;
    // What drawingImage shows meanwhile, without waiting: the last raster of a moving drawing,
    // the step's of a settled one.
    if (moving && seen->lastW > 0 && drawings.ready(d.drawing, seen->lastW, seen->lastH, smooth, frame)) return;
    if (!moving) {
      auto [sw, sh] = rasterSize(d, rasterScale(ps));
      if (drawings.ready(d.drawing, sw, sh, smooth, frame)) return;
    }
    drawings.request(d.drawing, w, h, smooth, frame);
  }

  void requestDrawing(const Drawing& d, const Matrix& m) {
    if (d.w <= 0 || d.h <= 0) return;
    double ps = pixelScale(m);
    if (!(ps > 0) || !std::isfinite(ps) || rasterScale(ps) <= 0) return;
    auto [w, h] = rasterSize(d, ps);
    drawings.request(d.drawing, w, h, d.smoothing && smoothing, frame);
    // What arrives moving (a place a flight goes to) is first drawn at its step.
    if (preparingMoving) {
      auto [sw, sh] = rasterSize(d, rasterScale(ps));
      drawings.request(d.drawing, sw, sh, d.smoothing && smoothing, frame);
    }
  }

  void prepare(const Node& n, const Matrix& m) {
    if (n.tornDown() || n.isMask) return;
    if (n.kind() == NodeKind::Drawing)
      if (auto* d = dynamic_cast<const Drawing*>(&n)) requestDrawing(*d, m);
    // A cached subtree draws its children at its own raster scale.
    Matrix inner = m;
    if (n.cacheAsBitmap && !loneDrawing(n)) {
      double need = rasterScale(pixelScale(m));
      inner = Matrix{need, 0, 0, need, 0, 0};
    }
    for (auto& c : n.children()) prepare(*c, inner * c->localMatrix());
  }

  void prepareClass(const std::string& className, const Matrix& m, const std::string& label, int depth,
                    const std::map<std::string, std::string>& childLabels = {}) {
    auto& lib = Library::instance();
    auto def = lib.definition(className);
    if (!def || depth > 24) return;  // the library refuses classes that place themselves anyway
    int at = 1;
    if (auto it = def->labels.find(label); it != def->labels.end()) at = it->second;
    for (const Placement& p : def->placements) {
      if (p.first > at || at > p.last) continue;
      if (p.kind == "clip") {
        Node pose;
        if (p.pivot) {
          pose.pivotX = p.pivot->x;
          pose.pivotY = p.pivot->y;
        }
        Clip::applyPose(pose, p, at);
        auto own = p.instance.empty() ? childLabels.end() : childLabels.find(p.instance);
        prepareClass(p.ref, m * pose.localMatrix(), own != childLabels.end() ? own->second : label, depth + 1);
      } else if (p.kind == "drawing" || p.kind == "button") {
        NodePtr n = lib.createPlacement(p);
        if (!n) continue;
        Clip::applyPose(*n, p, at);
        prepare(*n, m * n->localMatrix());
      }
    }
  }

  void drawText(const Text& t, const Matrix& m, double a, const ClipBox& clip) {
    double ps = pixelScale(m);
    if (ps <= 0) return;
    TextImage img;
    // Text is rasterised at its exact pixel size: crisp, and text is rarely scaled by tweens.
    if (!t.runs().empty()) img = texts.get(t, ps, frame);
    double px = std::max(1.0, std::round(t.size * ps));
    double unitsPerPixel = t.size / px;
    double w = img.w * unitsPerPixel, h = img.h * unitsPerPixel;
    // Text fields keep a 2-unit gutter inside their box.
    double x = 2;
    if (t.align == TextAlign::Center) x = (t.boxW - w) / 2;
    if (t.align == TextAlign::Right) x = t.boxW - 2 - w;
    Rect r{x, 2, w, h};
    if (img.region.texture && visible(m, r, clip)) quad(img.region, m, r, rgba(t.color, a), clip);
    if (t.editable && Runtime::instance().input().focus() == &t) drawCaret(t, r, m, a, clip);
  }

  // The blinking bar after the last character of a field that takes the typing (typing and
  // backspace act at the end of the text).
  void drawCaret(const Text& t, const Rect& laidOut, const Matrix& m, double a, const ClipBox& clip) {
    constexpr double kBlinkMs = 530;
    if (std::fmod(Runtime::instance().now(), 2 * kBlinkMs) >= kBlinkMs) return;
    auto lines = t.lines();
    double lineH = t.size * 1.17;
    double lineW = Text::measure(lines.back(), t.size).x;
    double within = t.align == TextAlign::Center ? 0.5 : t.align == TextAlign::Right ? 1.0 : 0.0;
    double cx = laidOut.x + (laidOut.w - lineW) * within + lineW;
    double cy = 2 + lineH * double(lines.size() - 1) + t.size * 0.1;
    double cw = std::max(1.5, t.size / 14);
    fillForm({false, {cx + 1, cy, cw, t.size * 1.05}, 0}, m, rgba(t.color, a), clip);
  }

  void drawBitmap(const Bitmap& b, const Matrix& m, double a, const ClipBox& clip) {
    const Picture* p = b.picture.get();
    if (!p || p->width <= 0 || p->height <= 0 || p->rgba.size() < size_t(p->width) * p->height * 4) return;
    Rect r{0, 0, b.w > 0 ? b.w : p->width, b.h > 0 ? b.h : p->height};
    if (!visible(m, r, clip)) return;
    bool smooth = b.smoothing && smoothing;
    PictureTexture* e = pictures.find(p, frame);
    if (e && (e->owner.lock().get() != p || e->w != p->width || e->h != p->height || e->smooth != smooth)) {
      flush();  // a draw still waiting in the batch may use this texture
      SDL_DestroyTexture(e->texture);
      pictures.erase(p);  // so that a failed re-creation leaves no dead texture behind
      e = nullptr;
    }
    if (!e) {
      SDL_Texture* tex =
          SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p->width, p->height);
      if (!tex) return;
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_UpdateTexture(tex, nullptr, p->rgba.data(), p->width * 4);
      e = &pictures.put(p, {b.picture, tex, p->version, p->width, p->height, smooth}, frame);
    } else if (e->version != p->version) {
      SDL_UpdateTexture(e->texture, nullptr, p->rgba.data(), p->width * 4);
      e->version = p->version;
    }
    quad(whole(e->texture), m, r, rgba(0xFFFFFF, a), clip);
  }

  void drawContent(const Node& n, const Matrix& m, double a, const ClipBox& clip) {
    switch (n.kind()) {
      case NodeKind::Shape:
        if (auto* s = dynamic_cast<const Shape*>(&n)) drawShape(*s, m, a, clip);
        break;
      case NodeKind::Drawing:
        if (auto* d = dynamic_cast<const Drawing*>(&n)) drawDrawing(*d, m, a, clip);
        break;
      case NodeKind::Text:
        if (auto* t = dynamic_cast<const Text*>(&n)) drawText(*t, m, a, clip);
        break;
      case NodeKind::Bitmap:
        if (auto* b = dynamic_cast<const Bitmap*>(&n)) drawBitmap(*b, m, a, clip);
        break;
      default:
        break;
    }
  }

  ClipBox maskBox(const Node& mask, const Space& sp) const {
    Rect b = sp.toPixels.applyBox(mask.bounds(sp.node));
    return {true, static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)),
            static_cast<int>(std::lround(b.right())), static_cast<int>(std::lround(b.bottom()))};
  }

  // Draws n (already known to be shown) with m mapping its coordinates to pixels.
  void visit(const Node& n, const Matrix& m, double a, ClipBox clip, const Space& sp, bool own) {
    if (own) {
      if (const Node* mk = n.mask()) {
        clip = clip.intersect(maskBox(*mk, sp));
        if (clip.empty()) return;
      }
      if (n.cacheAsBitmap && !loneDrawing(n) && drawCached(n, m, a, clip)) return;
    }
    drawContent(n, m, a, clip);
    std::vector<Hide> hides;
    if (rasterAhead && n.numChildren() > 1) hidingChildren(n, m, a, clip, hides);
    std::size_t at = 0;
    for (auto& c : n.children()) {
      std::size_t child = at++;
      const Node& ch = *c;
      if (!ch.visible || ch.isMask || ch.tornDown()) continue;
      double ca = a * ch.alpha;
      if (ca <= kInvisibleAlpha) continue;
      // A drawing under an opaque drawing drawn after it leaves out the part that would not show.
      if (ch.kind() == NodeKind::Drawing)
        for (const Hide& h : hides)
          if (h.child > child) {
            hiddenPart = &h.box;
            break;
          }
      visit(ch, m * ch.localMatrix(), ca, clip, sp, true);
      hiddenPart = nullptr;
    }
  }

  // A node holding just one plain drawing: its drawing texture already is its cached bitmap,
  // and one shared by many nodes (a burst of hearts) goes out in one batch.
  static bool loneDrawing(const Node& n) {
    if (n.kind() != NodeKind::Container && n.kind() != NodeKind::Clip) return false;
    if (n.numChildren() != 1) return false;
    const Node& c = *n.children()[0];
    return c.kind() == NodeKind::Drawing && c.numChildren() == 0 && !c.mask() && !c.cacheAsBitmap && !c.isMask;
  }

  // Rasterises the subtree once per scale step into a texture, then draws only that texture.
  // Returns false when no texture could be made (the caller draws the subtree itself).
  bool drawCached(const Node& n, const Matrix& m, double a, const ClipBox& clip) {
    double need = rasterScale(pixelScale(m));
    if (need <= 0) return true;
    CachedBitmap* e = cached.find(&n, frame);
    // A texture up to twice as fine as needed is kept, so a shrinking node does not re-rasterise.
    if (e && (e->owner.lock().get() != &n || e->scale < need * (1 - 1e-9) || e->scale > need * 2 * (1 + 1e-9))) {
      flush();  // a draw still waiting in the batch may use this texture
      if (e->texture) SDL_DestroyTexture(e->texture);
      cached.erase(&n);  // so that a failed re-creation leaves no dead texture behind
      e = nullptr;
    }
    if (!e) {
      auto made = rasteriseSubtree(n, need);
      if (!made) return false;
      e = &cached.put(&n, *made, frame);
    }
    if (!e->texture || !visible(m, e->local, clip)) return true;
    SDL_Color c = rgba(0xFFFFFF, a);
    if (e->premultiplied) c.r = c.g = c.b = c.a;  // premultiplied colour fades with its alpha
    quad(whole(e->texture), m, e->local, c, clip);
    return true;
  }

  std::optional<CachedBitmap> rasteriseSubtree(const Node& n, double scale) {
    CachedBitmap out;
    out.owner = n.weak_from_this();
    Rect lb = n.bounds(&n);
    if (lb.w <= 0 || lb.h <= 0) return out;
    scale = std::min({scale, (maxTexture - 2) / lb.w, (maxTexture - 2) / lb.h});
    int w = static_cast<int>(std::ceil(lb.w * scale)) + 2;
    int h = static_cast<int>(std::ceil(lb.h * scale)) + 2;
    SDL_Texture* target = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return std::nullopt;
    flush();
    SDL_Texture* previous = SDL_GetRenderTarget(ren);
    int prevW = targetW, prevH = targetH;
    if (SDL_SetRenderTarget(ren, target) != 0) {
      SDL_DestroyTexture(target);
      return std::nullopt;
    }
    beginTarget();
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 0);
    SDL_RenderClear(ren);
    // One transparent pixel of margin on each side keeps the edges smooth when transformed.
    Matrix toPixels{scale, 0, 0, scale, 1 - lb.x * scale, 1 - lb.y * scale};
    visit(n, toPixels, 1, {}, {&n, toPixels}, false);
    flush();
    ++stats.bitmapsCached;

    if (premulSupported < 0) premulSupported = SDL_SetTextureBlendMode(target, premulBlend) == 0;
    if (premulSupported) {
      SDL_SetTextureBlendMode(target, premulBlend);
      SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
      out.texture = target;
      out.premultiplied = true;
    } else {
      // This renderer cannot blend premultiplied colour: read it back as plain RGBA.
      std::vector<unsigned char> px(size_t(w) * h * 4);
      SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
      unpremultiply(px.data(), size_t(w) * h);
      out.texture = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
      if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
        SDL_UpdateTexture(out.texture, nullptr, px.data(), w * 4);
      }
    }
    SDL_SetRenderTarget(ren, previous);
    if (!premulSupported) SDL_DestroyTexture(target);
    targetW = prevW;
    targetH = prevH;
    clipKnown = false;
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    if (!out.texture) return std::nullopt;
    out.scale = scale;
    out.local = {lb.x - 1 / scale, lb.y - 1 / scale, w / scale, h / scale};
    return out;
  }
};

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
Renderer::~Renderer() = default;

void Renderer::renderStage(Node& stage, unsigned clearColor) {
  auto& I = *impl_;
  I.drawings.uploadFinished(kUploadBudgetMs, I.frame);
  I.stats.drawingsAhead = I.drawings.uploadedAhead();
  SDL_SetRenderDrawColor(I.ren, Uint8(clearColor >> 16), Uint8(clearColor >> 8), Uint8(clearColor), 255);
  SDL_RenderSetClipRect(I.ren, nullptr);
  SDL_RenderClear(I.ren);
  I.beginTarget();
  if (stage.visible && stage.alpha > kInvisibleAlpha && !stage.tornDown()) {
    if (I.rasterAhead) I.requestUnmade(stage, stage.localMatrix(), stage.alpha, {}, {nullptr, {}}, true);
    I.visit(stage, stage.localMatrix(), stage.alpha, {}, {nullptr, {}}, true);
  }
  I.flush();
  I.endFrame();
}

void Renderer::renderSubtree(Node& node, const Matrix& toPixels) {
  auto& I = *impl_;
  I.beginTarget();
  if (!node.tornDown()) I.visit(node, toPixels, 1, {}, {&node, toPixels}, false);
  I.flush();
  I.endFrame();
}

void Renderer::prepare(const Node& node, const Matrix& toPixels) { impl_->prepare(node, toPixels); }

void Renderer::setRasterAhead(bool on) { impl_->rasterAhead = on; }

void Renderer::prepareClass(const std::string& className, const Matrix& toPixels, const std::string& label,
                            bool moving, const std::map<std::string, std::string>& childLabels) {
  impl_->preparingMoving = moving;
  impl_->prepareClass(className, toPixels, label, 0, childLabels);
  impl_->preparingMoving = false;
}

std::size_t Renderer::textureBytes() const { return impl_->keptBytes(); }

std::size_t Renderer::textureBudget() const { return impl_->textureBudget(); }

void Renderer::dropCaches() { impl_->dropCaches(); }

void Renderer::collect() {
  auto& I = *impl_;
  I.flush();
  I.drawings.sweep(I.frame, 1);
  I.texts.sweep(I.frame, 1);
  I.pictures.sweep(I.frame, 1, [](PictureTexture& p) { SDL_DestroyTexture(p.texture); });
  I.cached.sweep(I.frame, 1, [](CachedBitmap& c) { if (c.texture) SDL_DestroyTexture(c.texture); });
  I.freedBytes += 1;  // whatever it dropped, the heaps are trimmed now
  I.returnFreed(true);
}

void Renderer::setSmoothing(bool on) {
  if (impl_->smoothing == on) return;
  impl_->smoothing = on;
  impl_->dropCaches();
}

const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::resetMost(bool fill, bool textures) {
  if (fill) impl_->stats.mostFill = 0;
  if (textures) impl_->stats.mostTextureBytes = 0;
}

}  // namespace mg
