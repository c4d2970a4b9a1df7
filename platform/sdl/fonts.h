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
  // The face at a pixel size, opened on first use; nullptr when no fonts are loaded. At most
  // kMaxFaces stay open (the least recently used goes first), so that text tweened through many
  // sizes does not keep a face and its glyph cache for each. A face is valid until the next call
  // that opens another beyond that bound.
  TTF_Font* font(bool bold, int px);
  static constexpr size_t kMaxFaces = 24;
  size_t openFaces() const { return open_.size(); }
  // Width of the runs side by side and the line height, in the units of `size`.
  Point measure(const std::vector<TextRun>& runs, double size);
  // Pixel width of one run's text at a pixel size (0 for empty text).
  int runWidth(const TextRun& run, int px);

 private:
  std::string regular_, bold_;  // the font files' bytes
  struct Face {
    TTF_Font* font = nullptr;
    unsigned long lastUse = 0;
  };
  std::map<std::pair<bool, int>, Face> open_;
  unsigned long uses_ = 0;
  bool triedInstallDir_ = false;
};

}  // namespace mg
