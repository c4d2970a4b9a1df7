// The machine's folders as SDL knows them, and whether a window could open.
#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_media.h"

namespace mg::sdl {

std::string executableDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "./";
  // The string already holds a copy, and SDL_free accepts null.
  SDL_free(base);
  // SDL ends its paths with a separator. It is dropped so that callers can append "/name", but a
  // lone "/" stays.
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string defaultStorageDir() {
  char* pref = SDL_GetPrefPath("Mossglen", "mossglen");
  std::string dir = pref ? pref : "./storage/";
  SDL_free(pref);
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && std::string(drv) == "dummy") return false;
  return (x && *x) || (w && *w);
#endif
}

}  // namespace mg::sdl
