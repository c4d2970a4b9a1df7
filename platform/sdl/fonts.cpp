/*
 * Serves text measuring and drawing from two font files held in memory. Faces are opened from
 * those bytes per weight and pixel size, and kept in a map whose use counter decides which one
 * closes when it is full. Measuring goes through the same map at one fixed size and scales the
 * result. The bytes must outlive the faces, so loading again closes them first.
 */
#include "platform/sdl/fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/install_files.h"
#include "platform/render_service.h"
#include "platform/sdl/sdl_media.h"

namespace mg {

namespace {
// Widths are measured at this size and scaled: with subpixel hinting they scale linearly.
constexpr int kMeasurePx = 64;
}  // namespace

Fonts& Fonts::instance() {
  // Never destroyed: text may be measured until the process ends.
  static Fonts* fonts = new Fonts;
  return *fonts;
}

bool Fonts::load(const std::string& dir) {
  auto regular = mg::readInstallFile(dir + "/DejaVuSans.ttf");
  auto bold = mg::readInstallFile(dir + "/DejaVuSans-Bold.ttf");
  if (!regular || !bold || regular->empty() || bold->empty()) return false;
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  // Faces opened earlier read the old bytes: close them before those go away.
  for (auto& [key, f] : open_) TTF_CloseFont(f.font);
  open_.clear();
  regular_ = std::move(*regular);
  bold_ = std::move(*bold);
  return true;
}

bool Fonts::ready() {
  if (!regular_.empty()) return true;
  if (!triedInstallDir_) {
    // Set before the attempt, so a failed load is neither retried nor logged on each call; a
    // direct load() can still succeed later.
    triedInstallDir_ = true;
    std::string dir = Files::instance().installDir() + "/fonts";
    if (!load(dir)) debugLog("fonts not found in " + dir + ": text is not drawn");
  }
  return !regular_.empty();
}

TTF_Font* Fonts::font(bool bold, int px) {
  if (!ready()) return nullptr;
  px = std::clamp(px, 1, 2048);
  auto key = std::make_pair(bold, px);
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font;
  }
  const std::string& bytes = bold ? bold_ : regular_;
  // SDL reads the bytes in place, without a copy; the 1 has SDL_ttf close the reader along with
  // the face.
  TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, px);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT_SUBPIXEL);
  // Evicting only after a successful open means a failed one costs no cached face.
  if (open_.size() >= kMaxFaces) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }
  open_[key] = {f, ++uses_};
  return f;
}

int Fonts::runWidth(const TextRun& run, int px) {
  if (run.text.empty()) return 0;
  TTF_Font* f = font(run.bold, px);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

Point Fonts::measure(const std::vector<TextRun>& runs, double size) {
  TTF_Font* f = font(false, kMeasurePx);
  if (!f) return {0, size * 1.17};
  double w = 0;
  // f survives this loop: it was used last, and at most the bold face is opened here, which evicts
  // an older one.
  for (auto& r : runs) w += runWidth(r, kMeasurePx);
  // 200 pixels measured at 64 give a width of 50 at size 16.
  return {w * size / kMeasurePx, TTF_FontLineSkip(f) * size / kMeasurePx};
}

bool sdl::installTextMeasurer(const std::string& installDir) {
  std::string dir = installDir + "/fonts";
  if (!Fonts::instance().load(dir)) {
    debugLog("fonts not found in " + dir + ": text sizes are estimated");
    return false;
  }
  Text::setMeasurer([](const std::vector<TextRun>& runs, double size) {
    return Fonts::instance().measure(runs, size);
  });
  return true;
}

}  // namespace mg
