// Headless screenshots: the stage rendered on request by the software renderer onto a surface of
// the stage size, written as PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/headless/automation.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sdl/renderer.h"

namespace mg {

namespace {
// Kept between screenshots (with its rasterised drawings) while the stage size stays the same.
// Never freed: screenshots may be asked for until the process ends.
struct Shooter {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Renderer* painter = nullptr;

  void release() {
    delete painter;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    painter = nullptr;
    renderer = nullptr;
    surface = nullptr;
  }
  bool prepare(int w, int h) {
    if (surface && surface->w == w && surface->h == h) return true;
    release();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) painter = new Renderer(renderer);
    return painter != nullptr;
  }
};

std::string takeScreenshot(const std::string& file) {
  static Shooter* shooter = new Shooter;
  auto& rt = Runtime::instance();
  int w = static_cast<int>(std::lround(rt.stageSize().x));
  int h = static_cast<int>(std::lround(rt.stageSize().y));
  if (w <= 0 || h <= 0) return "the stage has no size";
  if (!shooter->prepare(w, h)) return std::string("no software renderer: ") + SDL_GetError();
  shooter->painter->renderStage(rt.stage());
  SDL_RenderFlush(shooter->renderer);
  if (IMG_SavePNG(shooter->surface, file.c_str()) != 0) return "cannot write " + file + ": " + SDL_GetError();
  return "";
}
}  // namespace

void installHeadlessScreenshots() { Automation::instance().screenshot = takeScreenshot; }

}  // namespace mg
