/*
 * Turns queued pointer, touch, key and text input into events on the display tree and the app.
 * Each tick, dispatchQueued hands the waiting events to dispatch, which sends mouse and finger
 * input through the same down, move and up handlers. Touch id -1 stands for the mouse, and one
 * "primary" finger also plays the mouse, so it sends both kinds of event. Between events the code
 * remembers what was pressed, what the pointer is over, the focus and the running drags as
 * NodeRefs, because handlers may tear nodes down.
 */
#include "platform/input.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace mg {

namespace {

// Any visible content of the subtree under the point (for nodes that take input as one).
bool subtreeHit(const Node* n, Point p) {
  // A hidden node or a mask rules out its whole subtree. The mouse flags are not looked at here,
  // since the node that asked takes the input for all its descendants.
  if (!n->visible || n->isMask) return false;
  if (auto c = n->contentBounds()) {
    Point local = n->globalToLocal(p);
    if (c->contains(local)) return true;
  }
  for (auto& ch : n->children())
    if (subtreeHit(ch.get(), p)) return true;
  return false;
}

// Depth-first search for the topmost taker. Children go before the node's own content and last to
// first, as later children lie on top.
Node* pick(Node* n, Point p) {
  if (!n->visible || n->isMask) return nullptr;
  if (Node* m = n->mask(); m && !m->bounds().contains(p)) return nullptr;
  if (!n->mouseChildren) {
    // With both flags off the whole subtree lets the point through to whatever lies beneath it.
    if (!n->mouseEnabled) return nullptr;
    return subtreeHit(n, p) ? n : nullptr;
  }
  auto& ch = n->children();
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if (Node* t = pick(it->get(), p)) return t;
  if (n->mouseEnabled)
    if (auto c = n->contentBounds(); c && c->contains(n->globalToLocal(p))) return n;
  return nullptr;
}

}  // namespace

// The stage itself is not a result: null means nothing was hit, and send then addresses the stage.
Node* Input::hitTest(Point p) const {
  Node& stage = Runtime::instance().stage();
  auto& ch = stage.children();
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if (Node* t = pick(it->get(), p)) return t;
  return nullptr;
}

// Forgets state without sending MouseOut or any other event; the last mouse position stays.
void Input::clear() {
  queue_.clear();
  drags_.clear();
  touchPress_.clear();
  touchAt_.clear();
  pressTarget_ = NodeRef();
  overTarget_ = NodeRef();
  focus_ = NodeRef();
  primaryTouch_ = -1;
}

void Input::dispatchQueued() {
  // Events posted by handlers wait for the next tick.
  std::deque<InputEvent> now;
  // The swap also keeps the loop valid when a handler posts, since the post goes to queue_ and not
  // to the deque being walked.
  now.swap(queue_);
  for (auto& e : now) dispatch(e);
}

void Input::send(Node* target, const char* type, Point p, int touchId) {
  Event e;
  e.type = type;
  e.stage = p;
  e.touchId = touchId;
  e.bubbles = true;
  if (target) {
    target->dispatchEvent(e);
  } else {
    Node& stage = Runtime::instance().stage();
    // notify gets an event with its targets filled in by hand, so stage listeners still see who it
    // was for.
    e.target = e.currentTarget = &stage;
    stage.notify(e);
  }
}

void Input::dispatch(const InputEvent& e) {
  auto& rt = Runtime::instance();
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::MouseDown: pointerDown(e.pos, -1, false, true); break;
    case K::MouseMove: pointerMove(e.pos, -1, false, true); break;
    case K::MouseUp: pointerUp(e.pos, -1, false, true); break;
    case K::TouchBegin: {
      // A finger becomes primary only when no other is down. If 5 lands, then 7, and 5 lifts, a
      // new finger 8 is not primary, because 7 is still in touchPress_.
      bool primary = touchPress_.empty() && primaryTouch_ < 0;
      if (primary) primaryTouch_ = e.touchId;
      pointerDown(e.pos, e.touchId, true, primary);
      break;
    }
    case K::TouchMove: pointerMove(e.pos, e.touchId, true, e.touchId == primaryTouch_); break;
    case K::TouchEnd: {
      bool primary = e.touchId == primaryTouch_;
      pointerUp(e.pos, e.touchId, true, primary);
      if (primary) primaryTouch_ = -1;
      break;
    }
    case K::Key: {
      // The focused field is edited before KeyDown goes out, so key listeners already see the
      // shortened text.
      if (e.key == Key::Backspace) {
        if (auto* t = dynamic_cast<Text*>(focus_.get())) {
          std::string s = t->text();
          // Remove one UTF-8 code point.
          while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
          // The loop dropped the continuation bytes; this drops the lead byte. For "é" (C3 A9) the
          // loop removes A9 and this line C3.
          if (!s.empty()) s.pop_back();
          t->setText(s, t->runs().empty() ? false : t->runs()[0].bold);
        }
      }
      Event ke;
      ke.type = ev::KeyDown;
      ke.key = e.key;
      rt.app().notify(ke);
      break;
    }
    case K::Text: {
      if (auto* t = dynamic_cast<Text*>(focus_.get())) {
        std::string s = t->text();
        // Only valid UTF-8 of characters a saved file can hold: no control characters, no
        // non-characters, a stray byte becomes U+FFFD.
        for (unsigned char c : cleanUtf8(e.text, false)) {
          // The limit is tested only at a character's first byte, so a character is not cut in
          // half. With maxChars 3 and "ab" present, both bytes of "é" go in and the next character
          // stops the loop. 0 means no limit.
          if (t->maxChars > 0 && (c & 0xC0) != 0x80) {
            size_t n = 0;
            for (unsigned char d : s) n += (d & 0xC0) != 0x80;
            if (static_cast<int>(n) >= t->maxChars) break;
          }
          s.push_back(static_cast<char>(c));
        }
        t->setText(s, t->runs().empty() ? false : t->runs()[0].bold);
      }
      break;
    }
    case K::Activate: { Event a; a.type = ev::Activate; rt.app().notify(a); break; }
    case K::Deactivate: { Event a; a.type = ev::Deactivate; rt.app().notify(a); break; }
    case K::Exit: { Event a; a.type = ev::Exiting; rt.app().notify(a); break; }
  }
}

void Input::setFocus(Node* n) {
  Node* old = focus_.get();
  focus_ = NodeRef(n);
  auto& hooks = Runtime::instance().hooks();
  // The hook runs only when focus changes between some node and none; going from one field to
  // another leaves text input on.
  if (hooks.textInput && (old != nullptr) != (n != nullptr)) hooks.textInput(n != nullptr);
}

void Input::pointerDown(Point p, int touchId, bool touch, bool primary) {
  // Positions first: handlers of these events may start a drag from them.
  if (touch) touchAt_[touchId] = p;
  if (primary) mouse_ = p;
  // Held weakly: a handler of one event may tear the target down before the next is sent.
  NodeRef target(hitTest(p));
  // A tap on an editable text field focuses it; elsewhere it drops the focus.
  if (primary) {
    auto* t = dynamic_cast<Text*>(target.get());
    setFocus(t && t->editable ? t : nullptr);
  }
  if (touch) {
    // Stored even when nothing was hit: the entry itself marks the finger as down for the primary
    // test in dispatch.
    touchPress_[touchId] = target;
    send(target.get(), ev::TouchBegin, p, touchId);
  }
  if (primary) {
    // A finger lands without moving there first: it is over what it pressed.
    moveOver(target, p, touchId);
    pressTarget_ = target;
    send(target.get(), ev::MouseDown, p, touchId);
  }
}

void Input::moveOver(const NodeRef& target, Point p, int touchId) {
  NodeRef old = overTarget_;
  if (old.get() == target.get()) return;
  // Updated before the events go out, so a handler that leads back here compares with the new
  // target. The target is tested again after MouseOut, whose handler may have torn it down.
  overTarget_ = target;
  if (old) send(old.get(), ev::MouseOut, p, touchId);
  if (target) send(target.get(), ev::MouseOver, p, touchId);
}

void Input::pointerMove(Point p, int touchId, bool touch, bool primary) {
  if (touch) touchAt_[touchId] = p;
  // Drags move before the hit test, so the test and the move handlers see dragged nodes at their
  // new place.
  moveDrags(p, touch ? touchId : -1, primary);
  NodeRef target(hitTest(p));
  if (touch) send(target.get(), ev::TouchMove, p, touchId);
  if (primary) {
    mouse_ = p;
    moveOver(target, p, touchId);
    send(target.get(), ev::MouseMove, p, touchId);
  }
}

void Input::pointerUp(Point p, int touchId, bool touch, bool primary) {
  if (touch) touchAt_.erase(touchId);
  moveDrags(p, touch ? touchId : -1, primary);
  NodeRef target(hitTest(p));
  if (touch) {
    send(target.get(), ev::TouchEnd, p, touchId);
    touchPress_.erase(touchId);
  }
  if (primary) {
    mouse_ = p;
    send(target.get(), ev::MouseUp, p, touchId);
    // Taken and cleared before the click is sent, so one press gives at most one click. The click
    // goes to the pressed node, not to the one under the release.
    NodeRef pressed = pressTarget_;
    pressTarget_ = NodeRef();
    // No click when the release's handlers tore either of them down.
    if (pressed && target && pressed->isAncestorOf(target.get())) send(pressed.get(), ev::Click, p, touchId);
  }
}

void Input::startDrag(Node* n, bool lockCenter, std::optional<Rect> bounds, int touchId) {
  // Keeps a node to one drag at a time; a new drag replaces the old one.
  stopDrag(n);
  Point at = mouse_;
  if (auto it = touchAt_.find(touchId); touchId >= 0 && it != touchAt_.end()) at = it->second;
  Point parentPt = n->parent() ? n->parent()->globalToLocal(at) : at;
  // Keeps the grab point under the pointer: a node at x 100 grabbed at 130 gets offset -30, so a
  // pointer at 150 puts it at 120. lockCenter puts the node's own position on the pointer.
  Point offset = lockCenter ? Point{0, 0} : Point{n->x - parentPt.x, n->y - parentPt.y};
  drags_.push_back({NodeRef(n), offset, bounds, touchId});
}

void Input::stopDrag(Node* n) {
  // Also sweeps out drags whose node is gone.
  drags_.erase(std::remove_if(drags_.begin(), drags_.end(),
                              [&](const Drag& d) { return !d.node || d.node.get() == n; }),
               drags_.end());
}

bool Input::dragging(const Node* n) const {
  return std::any_of(drags_.begin(), drags_.end(), [&](const Drag& d) { return d.node.get() == n; });
}

void Input::moveDrags(Point p, int touchId, bool primary) {
  // A drag by a touch id follows that finger; a plain drag follows the mouse or the primary touch.
  for (auto& d : drags_) {
    Node* n = d.node.get();
    if (!n || (d.touchId >= 0 ? d.touchId != touchId : !primary)) continue;
    Point local = n->parent() ? n->parent()->globalToLocal(p) : p;
    double nx = local.x + d.offset.x, ny = local.y + d.offset.y;
    // The bounds limit the node's position in parent coordinates, not its outline. std::clamp
    // requires that their width and height are not negative.
    if (d.bounds) {
      nx = std::clamp(nx, d.bounds->x, d.bounds->right());
      ny = std::clamp(ny, d.bounds->y, d.bounds->bottom());
    }
    n->x = nx;
    n->y = ny;
  }
}

}  // namespace mg
