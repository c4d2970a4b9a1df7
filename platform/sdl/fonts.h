// The two shipped faces (DejaVu Sans and DejaVu Sans Bold) opened at the pixel sizes that text
// is measured and rasterised at.
#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace mg {

class Fonts {
 public:
  static Fonts& instance();
  // Reads both font files from dir; false (and nothing changed) when either cannot be read.
  bool load(const std::string& dir);
  // True once fonts are loaded; tries the install directory's fonts/ once when nothing was loaded.
  bool ready();
  // The face at a pixel size, opened on first use; nullptr when no fonts are loaded.
  TTF_Font* font(bool bold, int px);
  // Width of the runs side by side and the line height, in the units of `size`.
  Point measure(const std::vector<TextRun>& runs, double size);
  // Pixel width of one run's text at a pixel size (0 for empty text).
  int runWidth(const TextRun& run, int px);

 private:
  std::string regular_, bold_;  // the font files' bytes
  std::map<std::pair<bool, int>, TTF_Font*> open_;
  bool triedInstallDir_ = false;
};

}  // namespace mg
