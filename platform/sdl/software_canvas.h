// A surface with SDL's software renderer on it and our renderer over that: what headless
// screenshots and off-screen pictures paint with. Kept for the whole run, with the drawings it has
// rasterised, and never freed: it may be used until the process ends.
#pragma once
#include <SDL.h>

#include "platform/sdl/renderer.h"

namespace mg {

struct SoftwareCanvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Renderer* painter = nullptr;

  // Makes the canvas w x h pixels (anew only when the size changes); false when SDL cannot.
  bool prepare(int w, int h) {
    if (surface && surface->w == w && surface->h == h) return painter != nullptr;
    release();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) painter = new Renderer(renderer);
    return painter != nullptr;
  }

 private:
  void release() {
    delete painter;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    painter = nullptr;
    renderer = nullptr;
    surface = nullptr;
  }
};

}  // namespace mg
