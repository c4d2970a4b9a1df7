#include "platform/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/clip.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace mg {

namespace {

// A whole number in decimal digits, small enough for a frame; -1 when the text is none.
// (A plain int rather than an optional: g++ 12 at -O2 warns falsely of the optional's payload.)
int wholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 7 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(s);
}

constexpr int kDefaultCells = 60;
constexpr double kCellPixels = 320;  // the longer side of a cell at the default scale
constexpr double kPad = 4;           // design units of room round the art, for outlines
constexpr int kGap = 12;
constexpr int kLabelHeight = 28;
constexpr int kMaxSheetWidth = 3200;

std::vector<int> defaultFrames(int total) {
  int step = (total + kDefaultCells - 1) / kDefaultCells;
  std::vector<int> out;
  for (int f = 1; f <= total; f += step) out.push_back(f);
  return out;
}

// Plays a clip of the definition from frame 1 through the runtime's ticks and calls `at` on each
// wanted frame (ascending), as the game would show it. A clip that stops itself is played on.
void playThrough(const std::shared_ptr<const ClipDef>& def, const std::vector<int>& sorted, double x, double y,
                 const std::function<void(Node& holder, Clip& clip, int frame)>& at) {
  auto& rt = Runtime::instance();
  auto holder = std::make_shared<Node>();
  auto clip = std::make_shared<Clip>();
  clip->setDefinition(def);
  clip->x = x;
  clip->y = y;
  rt.stage().addChild(holder);
  holder->addChild(clip);  // enters frame 1
  for (int want : sorted) {
    // Each frame is reached by playing on, or by a jump when the clip stopped or went past it.
    for (int guard = 0; clip->currentFrame() != want && guard < 4 * def->frames + 8; ++guard) {
      if (clip->currentFrame() > want) clip->gotoAndPlay(want);
      else if (!clip->isPlaying()) clip->gotoAndPlay(clip->currentFrame() + 1);
      else rt.tick();
    }
    if (clip->currentFrame() != want) clip->gotoAndStop(want);
    at(*holder, *clip, want);
  }
  Globals::instance().removeDisplayObject(holder.get());
}

std::shared_ptr<Text> label(const std::string& text, double x, double y, double w) {
  auto t = std::make_shared<Text>();
  t->setText(text, true);
  t->size = 18;
  t->color = 0x2b1d14;
  t->align = TextAlign::Center;
  t->boxW = w;
  t->boxH = kLabelHeight;
  t->x = x;
  t->y = y;
  return t;
}

std::shared_ptr<Shape> rect(double x, double y, double w, double h, unsigned fill, unsigned stroke) {
  auto s = std::make_shared<Shape>();
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  s->fill = fill;
  s->stroke = stroke;
  s->strokeWidth = stroke ? 1 : 0;
  return s;
}

// A light checkerboard behind each cell: pale and white art shows on it, and so does what is
// see-through.
std::shared_ptr<Picture> checker(int w, int h) {
  auto p = std::make_shared<Picture>();
  p->width = w;
  p->height = h;
  p->version = 1;
  p->rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char v = ((x / 16 + y / 16) % 2) ? 0xd4 : 0xf4;
      unsigned char* q = &p->rgba[(size_t(y) * w + x) * 4];
      q[0] = v;
      q[1] = static_cast<unsigned char>(v + 4);
      q[2] = static_cast<unsigned char>(v + 8 > 255 ? 255 : v + 8);
      q[3] = 255;
    }
  return p;
}

}  // namespace

std::optional<std::vector<int>> parseFrameList(const std::string& list, int totalFrames, std::string& error) {
  std::vector<int> out;
  size_t at = 0;
  if (list.empty()) {
    error = "no frames given";
    return std::nullopt;
  }
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? list.size() + 1 : comma + 1;
    std::string range = item, stepText;
    if (auto slash = item.find('/'); slash != std::string::npos) {
      range = item.substr(0, slash);
      stepText = item.substr(slash + 1);
    }
    int first = -1, last = -1, step = 1;
    if (auto dash = range.find('-'); dash != std::string::npos) {
      first = wholeNumber(range.substr(0, dash));
      last = wholeNumber(range.substr(dash + 1));
    } else {
      first = last = wholeNumber(range);
      if (!stepText.empty()) first = -1;  // a step needs a range
    }
    if (!stepText.empty()) step = wholeNumber(stepText);
    if (first < 0 || last < 0 || step < 0) {
      error = "\"" + item + "\" is not a frame, a range A-B or a range with a step A-B/N";
      return std::nullopt;
    }
    if (step < 1 || last < first) {
      error = "\"" + item + "\" names no frames (a range runs upwards, a step is 1 or more)";
      return std::nullopt;
    }
    if (first < 1 || last > totalFrames) {
      error = "frame " + std::to_string(first < 1 ? first : last) + " is outside the clip's frames 1-" +
              std::to_string(totalFrames);
      return std::nullopt;
    }
    for (int f = first; f <= last; f += step) out.push_back(f);
  }
  return out;
}

std::string writeContactSheet(const SheetOptions& o, const std::string& file) {
  auto& lib = Library::instance();
  auto def = lib.definition(o.name);
  auto drawingSize = lib.drawingSize(o.name);
  if (!def && !drawingSize) return "no drawing or clip class named \"" + o.name + "\"";
  if (!def && !o.frames.empty()) return "\"" + o.name + "\" is a drawing: it has no frames to choose";

  std::vector<int> frames;
  if (def) {
    if (o.frames.empty()) {
      frames = defaultFrames(def->frames);
    } else {
      std::string error;
      auto parsed = parseFrameList(o.frames, def->frames, error);
      if (!parsed) return o.name + " (" + std::to_string(def->frames) + " frames): " + error;
      frames = *parsed;
    }
  }
  std::vector<int> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

  // The box that holds the art on every chosen frame, so that all cells share one frame of
  // reference and a movement shows as a movement.
  Rect box;
  bool any = false;
  auto unite = [&](const Rect& r) {
    if (r.w <= 0 && r.h <= 0) return;
    box = any ? box.united(r) : r;
    any = true;
  };
  if (def) {
    playThrough(def, sorted, 0, 0, [&](Node&, Clip& clip, int) { unite(clip.bounds(&clip)); });
  } else {
    unite({0, 0, drawingSize->x, drawingSize->y});
  }
  if (!any) box = {0, 0, 1, 1};
  box = {box.x - kPad, box.y - kPad, box.w + 2 * kPad, box.h + 2 * kPad};
  double scale = o.scale > 0 ? o.scale : std::min(2.0, kCellPixels / std::max(box.w, box.h));
  if (!(scale > 0) || !std::isfinite(scale)) return "bad scale";
  int cw = std::max(1, static_cast<int>(std::ceil(box.w * scale)));
  int ch = std::max(1, static_cast<int>(std::ceil(box.h * scale)));
  if (cw > 8192 || ch > 8192) return "the art is too big for a sheet at scale " + std::to_string(scale);

  // The pictures, painted by the game's renderer.
  std::vector<std::pair<std::shared_ptr<Picture>, std::string>> cells;
  std::map<int, std::shared_ptr<Picture>> byFrame;
  if (def) {
    playThrough(def, sorted, -box.x, -box.y,
                [&](Node& holder, Clip&, int f) { byFrame[f] = paintToPicture(holder, scale, cw, ch); });
    for (int f : frames) cells.emplace_back(byFrame[f], std::to_string(f));
  } else {
    Node holder;
    auto d = lib.createDrawing(o.name);
    d->x = -box.x;
    d->y = -box.y;
    holder.addChild(d);
    cells.emplace_back(paintToPicture(holder, scale, cw, ch),
                       o.name + "  " + std::to_string(static_cast<int>(std::lround(drawingSize->x))) + " x " +
                           std::to_string(static_cast<int>(std::lround(drawingSize->y))));
  }

  // The sheet: cells in rows, each with its frame number (or the drawing's name) beneath.
  int n = static_cast<int>(cells.size());
  int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(n) * ch / cw))));
  cols = std::clamp(cols, 1, std::max(1, kMaxSheetWidth / (cw + kGap)));
  cols = std::min(cols, n);
  int rows = (n + cols - 1) / cols;
  int cellW = std::max(cw, 120), cellH = ch + kLabelHeight;
  int sheetW = kGap + cols * (cellW + kGap), sheetH = kGap + rows * (cellH + kGap);
  Node sheet;
  sheet.addChild(rect(0, 0, sheetW, sheetH, 0xe4e8ec, 0));
  auto back = checker(cw, ch);
  for (int i = 0; i < n; ++i) {
    double x = kGap + (i % cols) * (cellW + kGap), y = kGap + (i / cols) * (cellH + kGap);
    auto bg = std::make_shared<Bitmap>();
    bg->picture = back;
    bg->w = cw;
    bg->h = ch;
    bg->x = x + (cellW - cw) / 2.0;
    bg->y = y;
    sheet.addChild(bg);
    auto bm = std::make_shared<Bitmap>();
    bm->picture = cells[size_t(i)].first;
    bm->w = cw;
    bm->h = ch;
    bm->x = x + (cellW - cw) / 2.0;
    bm->y = y;
    sheet.addChild(bm);
    sheet.addChild(label(cells[size_t(i)].second, x, y + ch + 2, cellW));
  }
  auto pic = paintToPicture(sheet, 1, sheetW, sheetH);
  return savePicturePng(*pic, file);
}

}  // namespace mg
