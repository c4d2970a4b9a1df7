// Text fields: runs of plain and bold text, colour, alignment, auto-size and wrapping.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"

namespace mg {

struct TextRun {
  std::string text;
  bool bold = false;
};

enum class TextAlign { Left, Center, Right };

// Measures a line of runs at a font size: returns {width, line height} in design units.
using TextMeasurer = std::function<Point(const std::vector<TextRun>&, double size)>;

class Text : public Node {
 public:
  NodeKind kind() const override { return NodeKind::Text; }
  std::optional<Rect> contentBounds() const override;

  // Sets plain text (never parsed as markup).
  void setText(std::string s, bool bold = false);
  void setRuns(std::vector<TextRun> runs);
  std::string text() const;  // all runs joined
  const std::vector<TextRun>& runs() const { return runs_; }

  unsigned color = 0x000000;
  double size = 24;
  TextAlign align = TextAlign::Left;
  bool autoSize = false;   // the box fits the text
  bool wordWrap = false;   // lines break at the box width
  bool selectable = false;
  bool editable = false;   // a text input field
  int maxChars = 0;        // 0: no limit
  double boxW = 100, boxH = 30;

  // Lines after wrapping, each a list of runs.
  std::vector<std::vector<TextRun>> lines() const;
  Point textSize() const;  // size of the laid-out text

  static void setMeasurer(TextMeasurer m);
  static Point measure(const std::vector<TextRun>& runs, double size);

 private:
  std::vector<TextRun> runs_;
};

}  // namespace mg
