/*
 * Encodes a surface into a string through a small SDL stream, then hands the finished bytes to
 * Files::writePlain, so a failed encoding never touches the file. The stream holds only a pointer
 * to the string, which must outlive it.
 */
#include "platform/sdl/png_file.h"

#include <SDL_image.h>

#include "platform/files.h"

namespace mg {

namespace {
// An SDL stream that appends what is written to a string.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I": the encoder writes straight through.
    if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    return SDL_SetError("a PNG in memory cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
    // SDL expects the number of objects written here, not the number of bytes.
    return num;
  };
  // Frees only the stream; the string belongs to the caller.
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}
}  // namespace

std::string writePngFile(SDL_Surface* surface, const std::string& file) {
  std::string bytes;
  SDL_RWops* rw = stringWriter(bytes);
  if (!rw) return std::string("cannot encode a PNG: ") + SDL_GetError();
  // The 1 leaves closing the stream to SDL_image, so rw must not be used afterwards. Success
  // without any bytes also counts as a failure.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) return std::string("cannot encode a PNG: ") + SDL_GetError();
  std::string err = Files::writePlain(file, bytes);
  return err.empty() ? "" : "cannot write " + file + ": " + err;
}

}  // namespace mg
