// Headless screenshots: the stage rendered on request by the software renderer onto a surface of
// the stage size, written as PNG.
#include <SDL.h>

#include <cmath>

#include "platform/runtime.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_media.h"
#include "platform/sdl/software_canvas.h"

namespace mg {

std::string sdl::takeScreenshot(const std::string& file) {
  // Kept between screenshots, with its rasterised drawings, while the stage size stays the same.
  static SoftwareCanvas* shooter = new SoftwareCanvas;
  auto& rt = Runtime::instance();
  int w = static_cast<int>(std::lround(rt.stageSize().x));
  int h = static_cast<int>(std::lround(rt.stageSize().y));
  if (w <= 0 || h <= 0) return "the stage has no size";
  if (!shooter->prepare(w, h)) return std::string("no software renderer: ") + SDL_GetError();
  shooter->painter->renderStage(rt.stage());
  SDL_RenderFlush(shooter->renderer);
  return writePngFile(shooter->surface, file);
}

}  // namespace mg
