// Off-screen pictures: nodes painted by the software renderer into transparent RGBA pictures,
// and pictures written as PNG files.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/render_service.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_media.h"
#include "platform/sdl/software_canvas.h"

namespace mg {

namespace {
// One canvas for all off-screen painting (the pictures are render targets on it), so that its
// rasterised drawings are kept from one picture to the next.
SoftwareCanvas& offscreen() {
  static SoftwareCanvas* canvas = [] {
    auto* made = new SoftwareCanvas;
    made->prepare(1, 1);
    return made;
  }();
  return *canvas;
}
}  // namespace

std::shared_ptr<Picture> sdl::paintToPicture(Node& node, double scale, int w, int h) {
  auto pic = std::make_shared<Picture>();
  pic->width = std::max(w, 0);
  pic->height = std::max(h, 0);
  pic->rgba.assign(size_t(pic->width) * pic->height * 4, 0);
  pic->version = 1;
  SoftwareCanvas& o = offscreen();
  if (w <= 0 || h <= 0 || !o.painter) return pic;
  SDL_Texture* target = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return pic;
  if (SDL_SetRenderTarget(o.renderer, target) == 0) {
    SDL_SetRenderDrawColor(o.renderer, 0, 0, 0, 0);
    SDL_RenderClear(o.renderer);
    o.painter->renderSubtree(node, Matrix{scale, 0, 0, scale, 0, 0});
    SDL_RenderReadPixels(o.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pic->rgba.data(), w * 4);
    SDL_SetRenderTarget(o.renderer, nullptr);
    // Blending onto transparent pixels leaves premultiplied colour; pictures hold plain RGBA.
    unpremultiply(pic->rgba.data(), size_t(w) * h);
  }
  SDL_DestroyTexture(target);
  return pic;
}

std::string sdl::savePicturePng(const Picture& pic, const std::string& file) {
  if (pic.width <= 0 || pic.height <= 0) return "the picture is empty";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pic.rgba.data()), pic.width,
                                                      pic.height, 32, pic.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return SDL_GetError();
  std::string err = writePngFile(s, file);
  SDL_FreeSurface(s);
  return err;
}

}  // namespace mg
