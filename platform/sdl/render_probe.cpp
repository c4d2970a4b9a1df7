/*
 * Draws frames into a hidden window in two ways, so that their costs can be compared: a node tree
 * through Renderer, or a list of rectangles as one geometry call with one shared texture. Both end
 * with a present on the same SDL renderer. open() must have succeeded before a frame is drawn or
 * stats() is read, since it creates the objects they use.
 */
#include "platform/sdl/render_probe.h"

#include <SDL.h>

namespace mg {

struct RenderProbe::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Texture* quadTexture = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool sdlStarted = false;

  // The Renderer goes first because its caches destroy textures, which needs the SDL renderer
  // alive; the rest follows in reverse order of creation. The checks cover an open() that stopped
  // halfway.
  ~Impl() {
    renderer.reset();
    if (quadTexture) SDL_DestroyTexture(quadTexture);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

RenderProbe::RenderProbe() : impl_(std::make_unique<Impl>()) {}
RenderProbe::~RenderProbe() = default;

bool RenderProbe::open(int w, int h) {
  auto& I = *impl_;
  // Must be set before the renderer is created. With vsync a present would wait for the display
  // and hide the cost of drawing.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  I.sdlStarted = true;
  I.window = SDL_CreateWindow("render probe", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  if (I.window) I.sdl = SDL_CreateRenderer(I.window, -1, SDL_RENDERER_ACCELERATED);
  // Also catches a window that failed to open, as the renderer is then still null.
  if (!I.sdl) {
    error_ = std::string("no accelerated renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(I.sdl, &info) == 0) rendererName_ = info.name;
  // A drawing-sized texture for the bare batch.
  std::vector<Uint32> px(256 * 256, 0xFF40A040u);
  I.quadTexture = SDL_CreateTexture(I.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(I.quadTexture, nullptr, px.data(), 256 * 4);
  SDL_SetTextureBlendMode(I.quadTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(I.quadTexture, SDL_ScaleModeLinear);
  I.renderer = std::make_unique<Renderer>(I.sdl);
  return true;
}

void RenderProbe::renderFrame(Node& stage) {
  impl_->renderer->renderStage(stage);
  SDL_RenderPresent(impl_->sdl);
}

void RenderProbe::renderBareBatch(const std::vector<Rect>& quads) {
  auto& I = *impl_;
  // Clearing keeps the capacity, so later frames with no more quads do not allocate.
  I.vertices.clear();
  I.indices.clear();
  const SDL_Color white{255, 255, 255, 255};
  for (auto& q : quads) {
    int base = static_cast<int>(I.vertices.size());
    auto x0 = float(q.x), y0 = float(q.y), x1 = float(q.right()), y1 = float(q.bottom());
    I.vertices.push_back({{x0, y0}, white, {0, 0}});
    I.vertices.push_back({{x1, y0}, white, {1, 0}});
    I.vertices.push_back({{x1, y1}, white, {1, 1}});
    I.vertices.push_back({{x0, y1}, white, {0, 1}});
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad has base 4 and
    // adds 4, 5, 6, 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) I.indices.push_back(base + k);
  }
  SDL_SetRenderDrawColor(I.sdl, 0, 0, 0, 255);
  SDL_RenderClear(I.sdl);
  SDL_RenderGeometry(I.sdl, I.quadTexture, I.vertices.data(), static_cast<int>(I.vertices.size()),
                     I.indices.data(), static_cast<int>(I.indices.size()));
  SDL_RenderPresent(I.sdl);
}

// The reference shows the live counters, so copy the values to compare them across frames.
const RenderStats& RenderProbe::stats() const { return impl_->renderer->stats(); }

}  // namespace mg
