// Test and benchmark programs draw, measure text and decode sound as the game does: the SDL
// media layer's hooks go in before main.
#include "platform/sdl/sdl_media.h"

namespace {
const bool installed = [] {
  mg::sdl::installMediaHooks();
  return true;
}();
}  // namespace
