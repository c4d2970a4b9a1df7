/*
 * Cuts triangles to an upright box, one side after another, and splits what is left back into
 * triangles. Each triangle becomes a small polygon that passes through four cuts, a new vertex
 * being interpolated wherever an edge crosses a side. Results are appended to the caller's
 * vectors, so several calls can gather into one batch. The separate inside test tells a caller
 * when no cutting is needed.
 */
#include "platform/sdl/triangle_clip.h"

#include <algorithm>
#include <cmath>

namespace mg {

namespace {

bool finite(const SDL_Vertex& p) { return std::isfinite(p.position.x) && std::isfinite(p.position.y); }

Uint8 mix(Uint8 a, Uint8 b, double t) { return static_cast<Uint8>(std::lround(a + (double(b) - a) * t)); }

// Works in double and narrows once at the end, because the two ends may lie very far apart and
// float differences would lose the pixels near the box.
SDL_Vertex between(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
  SDL_Vertex r;
  r.position.x = static_cast<float>(a.position.x + (double(b.position.x) - a.position.x) * t);
  r.position.y = static_cast<float>(a.position.y + (double(b.position.y) - a.position.y) * t);
  r.tex_coord.x = static_cast<float>(a.tex_coord.x + (double(b.tex_coord.x) - a.tex_coord.x) * t);
  r.tex_coord.y = static_cast<float>(a.tex_coord.y + (double(b.tex_coord.y) - a.tex_coord.y) * t);
  r.color = {mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t), mix(a.color.b, b.color.b, t),
             mix(a.color.a, b.color.a, t)};
  return r;
}

// Keeps the part of the polygon where side(p) >= 0 (side is linear in the position).
template <class Side>
void cut(std::vector<SDL_Vertex>& poly, Side side) {
  std::vector<SDL_Vertex> out;
  out.reserve(poly.size() + 2);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const SDL_Vertex& a = poly[i];
    const SDL_Vertex& b = poly[(i + 1) % poly.size()];
    double sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    // The signs differ here, so the divisor is never zero and t lies within 0..1. With x0 = 0, a
    // at x = 30 and b at x = -10, t is 30 / 40 = 0.75 and the new vertex lands on x = 0.
    if ((sa >= 0) != (sb >= 0)) out.push_back(between(a, b, sa / (sa - sb)));
  }
  poly.swap(out);
}

}  // namespace

bool verticesInside(const SDL_Vertex* v, int nv, float x0, float y0, float x1, float y1) {
  for (int i = 0; i < nv; ++i) {
    const SDL_FPoint& p = v[i].position;
    if (!(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)) return false;  // also NaN
  }
  return true;
}

void appendClippedTriangles(const SDL_Vertex* v, const int* idx, int ni, float x0, float y0, float x1, float y1,
                            std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
  std::vector<SDL_Vertex> poly;
  for (int t = 0; t + 2 < ni; t += 3) {
    const SDL_Vertex* tri[3] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]]};
    // An infinite or NaN position would make the crossing point NaN as well.
    if (!finite(*tri[0]) || !finite(*tri[1]) || !finite(*tri[2])) continue;
    poly.assign({*tri[0], *tri[1], *tri[2]});
    // Each side function is the distance inwards from its side, hence the swapped operands for x1
    // and y1. Each cut works on what the one before left.
    cut(poly, [x0](const SDL_Vertex& p) { return double(p.position.x) - x0; });
    if (!poly.empty()) cut(poly, [x1](const SDL_Vertex& p) { return x1 - double(p.position.x); });
    if (!poly.empty()) cut(poly, [y0](const SDL_Vertex& p) { return double(p.position.y) - y0; });
    if (!poly.empty()) cut(poly, [y1](const SDL_Vertex& p) { return y1 - double(p.position.y); });
    if (poly.size() < 3) continue;
    // Rounding must not carry a texture coordinate past the triangle's own: at a texture's edge
    // the rasteriser would read a texel beyond it.
    float u0 = std::min({tri[0]->tex_coord.x, tri[1]->tex_coord.x, tri[2]->tex_coord.x});
    float u1 = std::max({tri[0]->tex_coord.x, tri[1]->tex_coord.x, tri[2]->tex_coord.x});
    float v0 = std::min({tri[0]->tex_coord.y, tri[1]->tex_coord.y, tri[2]->tex_coord.y});
    float v1 = std::max({tri[0]->tex_coord.y, tri[1]->tex_coord.y, tri[2]->tex_coord.y});
    for (auto& p : poly) {
      p.tex_coord.x = std::clamp(p.tex_coord.x, u0, u1);
      p.tex_coord.y = std::clamp(p.tex_coord.y, v0, v1);
    }
    // Indices count from the start of the output vector, so triangles appended earlier stay valid.
    int base = static_cast<int>(outVertices.size());
    outVertices.insert(outVertices.end(), poly.begin(), poly.end());
    // Cutting a triangle by straight sides leaves it convex, so a fan from its first vertex covers
    // it: five vertices at base 10 give 10 11 12, 10 12 13 and 10 13 14.
    for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
      outIndices.push_back(base);
      outIndices.push_back(base + k);
      outIndices.push_back(base + k + 1);
    }
  }
}

}  // namespace mg
