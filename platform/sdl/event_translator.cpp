/*
 * Turns each SDL event into at most one runtime input event. Mouse positions are scaled from
 * window units to pixels by the factors that setSizes stores, while touch positions arrive as
 * fractions of the window and are multiplied by the pixel size, so setSizes must run again
 * whenever either size changes. The finger table carries a touch's number from its begin to its
 * end, so events have to be passed in the order SDL delivers them.
 */
#include "platform/sdl/event_translator.h"

namespace mg {

std::optional<Key> runtimeKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_MENU:
    case SDLK_F1: return Key::Menu;
    case SDLK_F3: return Key::Search;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    default: return std::nullopt;
  }
}

void EventTranslator::setSizes(int windowW, int windowH, int pixelW, int pixelH) {
  // A window 800 wide with 1600 pixels gives a factor of 2, so x = 100 becomes 200. A size of zero
  // gives 1 instead of a division by zero.
  sx_ = windowW > 0 ? double(pixelW) / windowW : 1;
  sy_ = windowH > 0 ? double(pixelH) / windowH : 1;
  pixelW_ = pixelW;
  pixelH_ = pixelH;
}

Point EventTranslator::fromWindow(int x, int y) const { return {x * sx_, y * sy_}; }

int EventTranslator::finger(SDL_TouchID touch, SDL_FingerID f, bool begin) {
  auto key = std::make_pair(touch, f);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  // A move or end of a finger whose begin was not seen gets -1, and translate drops it.
  if (!begin) return -1;
  // The lowest number not held by another finger, as phones number their touches.
  int id = 0;
  // The map is ordered by device and finger, not by number, so each clash raises id and starts the
  // scan again. With 0 and 2 held, 0 clashes and 1 passes a whole scan.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [k, v] : fingers_)
      if (v == id) { taken = true; ++id; break; }
  }
  fingers_[key] = id;
  return id;
}

std::vector<InputEvent> EventTranslator::translate(const SDL_Event& e) {
  using K = InputEvent::Kind;
  std::vector<InputEvent> out;
  auto pointer = [&](K kind, Point p, int id = -1) {
    InputEvent ev(kind);
    ev.pos = p;
    ev.touchId = id;
    out.push_back(ev);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse events that SDL makes from touches would double the touch input.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = fromWindow(e.button.x, e.button.y);
      if (!touchDevice_) pointer(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, mouse_);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = fromWindow(e.motion.x, e.motion.y);
      if (touchDevice_ && (e.motion.state & SDL_BUTTON_LMASK)) break;  // arrives as a touch move
      pointer(K::MouseMove, mouse_);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID && !touchDevice_) break;
      int id = finger(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      Point p{e.tfinger.x * pixelW_, e.tfinger.y * pixelH_};
      // Freed only after finger() has read the number: the end event still carries it, and the
      // next new finger may reuse it.
      if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      pointer(e.type == SDL_FINGERDOWN ? K::TouchBegin : e.type == SDL_FINGERUP ? K::TouchEnd : K::TouchMove, p,
              id);
      break;
    }
    case SDL_KEYDOWN: {
      auto key = runtimeKey(e.key.keysym.sym);
      // Repeats of a held key are dropped, except that a held Backspace goes on deleting.
      if (!key || (e.key.repeat && *key != Key::Backspace)) break;
      InputEvent ev(K::Key);
      ev.key = *key;
      out.push_back(ev);
      break;
    }
    case SDL_TEXTINPUT: {
      InputEvent ev(K::Text);
      ev.text = e.text.text;
      out.push_back(ev);
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace mg
