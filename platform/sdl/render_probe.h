// A hidden window with SDL's default accelerated renderer for measuring the cost of drawing a
// frame (the render benchmark); its header needs no SDL.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/node.h"
#include "platform/sdl/renderer.h"

namespace mg {

class RenderProbe {
 public:
  RenderProbe();
  ~RenderProbe();
  RenderProbe(const RenderProbe&) = delete;
  RenderProbe& operator=(const RenderProbe&) = delete;

  // Opens a hidden w x h window without vsync; false, with the reason in error(), without a display.
  bool open(int w, int h);
  const std::string& error() const { return error_; }
  const std::string& rendererName() const { return rendererName_; }

  // One frame of the stage tree: clear, draw, present.
  void renderFrame(Node& stage);
  // One frame of the same number of bare quads: clear, one SDL_RenderGeometry call with one
  // texture over all the rectangles (pixels), present.
  void renderBareBatch(const std::vector<Rect>& quads);
  const RenderStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_, rendererName_;
};

}  // namespace mg
