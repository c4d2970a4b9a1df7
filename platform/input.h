// Pointer, touch, key and text input: queued by the window or the automation, dispatched at
// the start of a tick into the display tree.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/node.h"

namespace mg {

struct InputEvent {
  enum class Kind { MouseDown, MouseMove, MouseUp, TouchBegin, TouchMove, TouchEnd, Key, Text,
                    Activate, Deactivate, Exit };
  explicit InputEvent(Kind k = Kind::MouseMove) : kind(k) {}
  Kind kind;
  Point pos{};  // stage coordinates
  int touchId = -1;
  Key key = Key::Other;
  std::string text;
};

class Input {
 public:
  void post(InputEvent e) { queue_.push_back(std::move(e)); }
  // Dispatches everything queued, in arrival order.
  void dispatchQueued();
  void dispatch(const InputEvent& e);

  // The topmost visible node under a stage point that may take pointer input.
  Node* hitTest(Point stagePoint) const;
  Point mousePosition() const { return mouse_; }

  void startDrag(Node* n, bool lockCenter, std::optional<Rect> bounds, int touchId);
  void stopDrag(Node* n);
  bool dragging(const Node* n) const;

  // The text field that takes typed text (a tap on an editable field focuses it).
  Node* focus() const { return focus_.get(); }
  void setFocus(Node* n);
  void clear();

 private:
  void pointerDown(Point p, int touchId, bool touch, bool primary);
  void pointerMove(Point p, int touchId, bool touch, bool primary);
  void moveOver(const NodeRef& target, Point p, int touchId);
  void pointerUp(Point p, int touchId, bool touch, bool primary);
  void moveDrags(Point p, int touchId, bool primary);
  void send(Node* target, const char* type, Point p, int touchId);

  std::deque<InputEvent> queue_;
  Point mouse_{};
  NodeRef pressTarget_;
  NodeRef overTarget_;
  std::map<int, NodeRef> touchPress_;
  std::map<int, Point> touchAt_;  // where each finger that is down was last
  int primaryTouch_ = -1;
  struct Drag {
    NodeRef node;
    Point offset;  // node position minus pointer position, in parent coordinates
    std::optional<Rect> bounds;
    int touchId;
  };
  std::vector<Drag> drags_;
  NodeRef focus_;
};

}  // namespace mg
