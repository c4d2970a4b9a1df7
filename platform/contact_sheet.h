// Contact sheets of the art: a drawing, or chosen frames of a clip class, painted by the game's own
// renderer into one picture with the frame number under each.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace mg {

// The frames a list names, in its order: "1,10,20", a range "1-60", every Nth "1-300/10", or a
// mix ("1,5-9,20-80/20"). A frame outside 1..totalFrames, a range running backwards, a step
// below 1 or anything else is an error (nullopt, with `error` saying why).
std::optional<std::vector<int>> parseFrameList(const std::string& list, int totalFrames, std::string& error);

struct SheetOptions {
  std::string name;    // a drawing or a clip class of the loaded library
  std::string frames;  // for a clip: a frame list; "" for every frame (at most 60, evenly spread)
  double scale = 0;    // pixels per design unit; 0: as large as fits a 320 pixel cell
};

// Paints the sheet of the loaded library's drawing or clip class and writes it as a PNG file.
// Clips play from frame 1 through the runtime's ticks, as in the game, so nested clips move;
// a clip that stops itself is played on. Returns "" or what went wrong.
std::string writeContactSheet(const SheetOptions& options, const std::string& file);

}  // namespace mg
