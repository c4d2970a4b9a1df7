/*
 * Lays out runs of text: lines() splits them into rows, and textSize() and contentBounds() build
 * the box from the measured rows. Widths come from one measurer shared by all text fields, or from
 * a rough estimate until one is set, so wrapping can change once it is installed. No layout is
 * cached, so a changed field takes effect at the next query.
 */
#include "platform/text.h"

#include <algorithm>

namespace mg {

namespace {
TextMeasurer& measurer() {
  static TextMeasurer m;
  return m;
}

// Counts UTF-8 code points.
size_t codePoints(const std::string& s) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character, so only the others count: a two-byte é adds
  // 1.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void Text::setMeasurer(TextMeasurer m) { measurer() = std::move(m); }

Point Text::measure(const std::vector<TextRun>& runs, double size) {
  if (measurer()) return measurer()(runs, size);
  // Without a font engine: an average advance of DejaVu Sans.
  double w = 0;
  for (auto& r : runs) w += codePoints(r.text) * size * (r.bold ? 0.62 : 0.56);
  return {w, size * 1.17};
}

void Text::setText(std::string s, bool bold) { runs_ = {TextRun{std::move(s), bold}}; }
void Text::setRuns(std::vector<TextRun> runs) { runs_ = std::move(runs); }

std::string Text::text() const {
  std::string s;
  for (auto& r : runs_) s += r.text;
  return s;
}

std::vector<std::vector<TextRun>> Text::lines() const {
  std::vector<std::vector<TextRun>> out(1);
  if (!wordWrap) {
    // Only explicit line breaks.
    for (auto& r : runs_) {
      size_t start = 0;
      while (true) {
        size_t nl = r.text.find('\n', start);
        // With no further break, nl is npos and the oversized count makes substr take the rest of
        // the run.
        out.back().push_back({r.text.substr(start, nl - start), r.bold});
        if (nl == std::string::npos) break;
        out.emplace_back();
        start = nl + 1;
      }
    }
    return out;
  }
  // Word wrap: split into words that keep their run's weight.
  struct Word { std::string text; bool bold; bool breakAfter; };
  std::vector<Word> words;
  for (auto& r : runs_) {
    std::string cur;
    for (char c : r.text) {
      if (c == ' ' || c == '\n') {
        // The space stays at the end of its word and counts in the width; a newline is left out of
        // the text and remembered as a break.
        words.push_back({cur + (c == ' ' ? " " : ""), r.bold, c == '\n'});
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    if (!cur.empty()) words.push_back({cur, r.bold, false});
  }
  std::vector<TextRun> line;
  auto lineWidth = [&](const std::vector<TextRun>& l) { return measure(l, size).x; };
  for (auto& w : words) {
    auto trial = line;
    if (!trial.empty() && trial.back().bold == w.bold) trial.back().text += w.text;
    else trial.push_back({w.text, w.bold});
    // A word wider than the box is still put on an empty line, where it overflows, instead of
    // being split or leaving a blank line before it.
    if (!line.empty() && lineWidth(trial) > boxW) {
      out.back() = line;
      out.emplace_back();
      line = {{w.text, w.bold}};
    } else {
      line = std::move(trial);
    }
    if (w.breakAfter) {
      out.back() = line;
      out.emplace_back();
      line.clear();
    }
  }
  out.back() = line;
  return out;
}

Point Text::textSize() const {
  double w = 0, h = 0;
  for (auto& l : lines()) {
    Point p = measure(l, size);
    w = std::max(w, p.x);
    h += size * 1.17;
  }
  return {w, h};
}

std::optional<Rect> Text::contentBounds() const {
  if (autoSize) {
    Point s = textSize();
    double bx = 0;
    // With boxW 100 and text 60 wide, centring starts at 20 and right alignment at 40; text wider
    // than the box gives a negative start.
    if (!wordWrap && align == TextAlign::Center) bx = (boxW - s.x) / 2;
    if (!wordWrap && align == TextAlign::Right) bx = boxW - s.x;
    return Rect{bx, 0, s.x + 4, s.y + 4};
  }
  return Rect{0, 0, boxW, boxH};
}

}  // namespace mg
