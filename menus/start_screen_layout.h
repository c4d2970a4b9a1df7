// Where the start screen's corner buttons go on the real screen. The canvas is fitted to the
// screen's width, so a wide phone cuts its top and bottom off and a tablet shows more of both;
// the corner buttons keep their distance to the visible edges, as the chapter's bars do.
#pragma once

namespace mossglen {

// The design rows that a screen shows, in design units (y = 0 is the canvas top).
struct VisibleRows {
  double top;
  double bottom;
};
// For a canvas 640 units high scaled by scaleY and centred on a screen stageHeight pixels high.
VisibleRows visibleRows(double scaleY, double stageHeight);

enum class ScreenEdge { Top, Bottom };

// A start-screen control that keeps its distance to one edge of the visible screen.
struct PinnedControl {
  const char* name;
  ScreenEdge edge;
};
// The corner buttons and the switch icons on them, one row a control.
inline constexpr PinnedControl kPinnedControls[] = {
    {"butt_sound", ScreenEdge::Top},    {"icon_sound", ScreenEdge::Top}, {"butt_music", ScreenEdge::Top},
    {"icon_music", ScreenEdge::Top},    {"butt_info", ScreenEdge::Top},  {"butt_chapter2", ScreenEdge::Bottom},
};

// The y of a control drawn at designY on the 1080 x 640 canvas, moved with its edge.
double pinnedY(double designY, ScreenEdge edge, VisibleRows rows);

}  // namespace mossglen
