// The install's files through SDL's file layer: plain files on the desktop, and a phone
// package's assets, which cannot be opened as plain files.
#include <SDL.h>

#include "platform/sdl/sdl_media.h"

namespace mg::sdl {

std::optional<std::string> readFileThroughSdl(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  Sint64 size = SDL_RWsize(rw);
  std::string out;
  if (size > 0) out.reserve(static_cast<size_t>(size));
  char buf[65536];
  while (size_t n = SDL_RWread(rw, buf, 1, sizeof buf)) out.append(buf, n);
  SDL_RWclose(rw);
  // SDL's read answers 0 at the end and on a failure alike: a file that is not whole is none
  // (a folder, too, has no size that its reads give).
  if (size < 0 || out.size() != static_cast<size_t>(size)) return std::nullopt;
  return out;
}

}  // namespace mg::sdl
