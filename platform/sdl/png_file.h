// Writes a surface as a PNG file and knows whether it was written: the image is encoded in
// memory and the file written and closed with every step checked (a full disk shows at the
// close), which IMG_SavePNG does not report.
#pragma once
#include <SDL.h>

#include <string>

namespace mg {

// "" when the whole file is on disk, else the reason.
std::string writePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace mg
