/*
 * Turns a whole text field into one white image held by the atlas and reuses it while the field's
 * layout key stays the same. A request builds the key from the laid-out lines and looks in the
 * cache; on a miss the lines are measured, drawn onto one surface and handed to the atlas. The
 * cached entries own their atlas regions, so sweeping and clearing give each region back as its
 * entry goes. The destructor does this too, so the atlas must outlive this object.
 */
#include "platform/sdl/text_textures.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/fonts.h"

namespace mg {

namespace {
// Line spacing in units of the font size, as Text lays lines out.
constexpr double kLineSpacing = 1.17;

// The size is in the key beside px because it also sets the line spacing: sizes 20 and 20.4 at
// scale 1 both give px 20 but steps of 23.4 and 23.868. The marker before each line and run keeps
// the same letters, split or emboldened differently, from sharing a key.
std::string layoutKey(const std::vector<std::vector<TextRun>>& lines, const Text& t, int px) {
  std::string key = std::to_string(px) + '/' + std::to_string(static_cast<int>(t.align)) + '/' +
                    std::to_string(std::lround(t.size * 1000));
  for (auto& line : lines) {
    key += '\n';
    for (auto& r : line) {
      key += r.bold ? '\x02' : '\x01';
      key += r.text;
    }
  }
  return key;
}
}  // namespace

TextImage TextTextures::get(const Text& t, double scale, long frame) {
  auto lines = t.lines();
  // At least 1, since a tiny field would round to a font of no size. The line step is passed on
  // unrounded: size 12 at scale 1.5 gives px 18 and a step of 21.06.
  int px = std::max(1, static_cast<int>(std::lround(t.size * scale)));
  std::string key = layoutKey(lines, t, px);
  if (auto* img = cache_.find(key, frame)) return *img;
  return cache_.put(key, render(lines, t, px, t.size * kLineSpacing * scale), frame);
}

TextImage TextTextures::render(const std::vector<std::vector<TextRun>>& lines, const Text& t, int px,
                               double lineStep) {
  auto& fonts = Fonts::instance();
  TTF_Font* regular = fonts.font(false, px);
  if (!regular) return {};
  std::vector<int> widths;
  int w = 0;
  for (auto& line : lines) {
    int lw = 0;
    for (auto& r : line) lw += fonts.runWidth(r, px);
    widths.push_back(lw);
    w = std::max(w, lw);
  }
  int h = static_cast<int>(std::ceil((lines.size() - 1) * lineStep)) + TTF_FontHeight(regular);
  if (w <= 0 || h <= 0) return {};
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return {};
  SDL_FillRect(block, nullptr, 0);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    int x = 0;
    if (t.align == TextAlign::Center) x = (w - widths[i]) / 2;
    if (t.align == TextAlign::Right) x = w - widths[i];
    // Rounded from the exact product for each line, so errors do not add up: with a step of 21.06
    // the eleventh line starts at 211, not 210.
    int y = static_cast<int>(std::lround(i * lineStep));
    for (auto& r : lines[i]) {
      if (r.text.empty()) continue;
      TTF_Font* f = fonts.font(r.bold, px);
      SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, r.text.c_str(), white) : nullptr;
      if (s) {
        SDL_Rect at{x, y, s->w, s->h};
        // Blended, so that the transparent parts of a run do not erase glyphs already drawn where
        // their boxes overlap.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, block, &at);
        SDL_FreeSurface(s);
      }
      // Advances by the measured width, the one the alignment was computed from, even when the run
      // could not be drawn.
      x += fonts.runWidth(r, px);
    }
  }
  // Blending onto transparent pixels darkened the glyph edges; the texture must stay white
  // so that the vertex colour alone gives the text its colour.
  SDL_LockSurface(block);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + y * block->pitch);
    for (int x = 0; x < w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(block);
  TextImage img;
  auto region = atlas_.add(block, true);
  SDL_FreeSurface(block);
  if (!region) return {};
  img.region = *region;
  img.w = w;
  img.h = h;
  return img;
}

void TextTextures::sweep(long frame, long maxIdle) {
  cache_.sweep(frame, maxIdle, [this](TextImage& i) { atlas_.remove(i.region); });
}

void TextTextures::clear() {
  cache_.clear([this](TextImage& i) { atlas_.remove(i.region); });
}

std::size_t TextTextures::ownTextureBytes() const {
  std::size_t n = 0;
  cache_.forEach([&n](const TextImage& t) {
    // Regions on a page are left out, as the atlas counts its pages itself.
    if (t.region.page < 0 && t.region.texture) n += std::size_t(t.region.texW) * t.region.texH * 4;
  });
  return n;
}

}  // namespace mg
