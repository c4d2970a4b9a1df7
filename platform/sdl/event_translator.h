// SDL's pointer, touch, key and text events turned into the runtime's input events, with
// positions in stage pixels and touch fingers numbered from 0.
#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace mg {

// The runtime key for an SDL key, if the game knows it.
std::optional<Key> runtimeKey(SDL_Keycode key);

class EventTranslator {
 public:
  // The window size in SDL's window coordinates and the renderer's output size in pixels.
  void setSizes(int windowW, int windowH, int pixelW, int pixelH);
  // On a touch device the left mouse button works as SDL's touch made from it (the primary touch
  // also gives the game its mouse events); otherwise as the mouse, and those touches are dropped.
  void setTouchDevice(bool on) { touchDevice_ = on; }
  // The runtime events for one SDL event: none for events that are not input.
  std::vector<InputEvent> translate(const SDL_Event& e);
  Point mouse() const { return mouse_; }

 private:
  Point fromWindow(int x, int y) const;
  int finger(SDL_TouchID touch, SDL_FingerID finger, bool begin);

  double sx_ = 1, sy_ = 1;
  double pixelW_ = 1, pixelH_ = 1;
  bool touchDevice_ = false;
  Point mouse_{};
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace mg
