// The display tree: nodes with a pose, visibility, input flags, masks and children.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/geometry.h"

namespace mg {

class Node;
class Clip;
using NodePtr = std::shared_ptr<Node>;

enum class NodeKind { Container, Clip, Button, Text, Drawing, Bitmap, Shape };

// A weak reference to a node: empty once the node is torn down or destroyed.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Node* n);  // NOLINT: implicit on purpose
  Node* get() const;
  template <class T>
  T* as() const { return dynamic_cast<T*>(get()); }
  explicit operator bool() const { return get() != nullptr; }
  Node* operator->() const { return get(); }
  NodePtr lock() const;

 private:
  std::weak_ptr<Node> ptr_;
};

// {type, listener, target}: one handler registration that teardown undoes.
struct ListenerRecord {
  std::string type;
  HandlerId listener;
  NodeRef target;   // empty: registered on the recording node itself
  bool onSelf = true;
};

class Node : public EventSource, public std::enable_shared_from_this<Node> {
 public:
  Node();
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual NodeKind kind() const { return NodeKind::Container; }
  bool alive() const override { return !tornDown_; }
  bool tornDown() const { return tornDown_; }

  std::string name;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  // The point (in the node's own coordinates) that rotation and scale turn about; it stays
  // where the unturned pose puts it, so x and y still place the top-left corner.
  double pivotX = 0, pivotY = 0;
  bool visible = true;
  bool mouseEnabled = true;
  bool mouseChildren = true;
  bool buttonMode = false;     // shows a hand cursor where the platform has one
  bool cacheAsBitmap = false;  // drawn once into a picture, then only moved, scaled, faded
  std::optional<Rect> hitArea; // local rectangle that takes pointer input
  std::vector<ListenerRecord> listenersArr;

  // The class name from the clip library ("still4", "butt_white"), or the node kind's name.
  std::string className;

  // Tree.
  Node* parent() const { return parent_; }
  const std::vector<NodePtr>& children() const { return children_; }
  // Counts every change of any node's children (adds, removals, reorders), so that what is
  // worked out from the tree's shape can be kept until the shape changes.
  static std::uint64_t shapeChanges() { return shapeChanges_; }
  int numChildren() const { return static_cast<int>(children_.size()); }
  Node* addChild(NodePtr child);
  Node* addChildAt(NodePtr child, int index);
  NodePtr removeChild(Node* child);
  void removeFromParent();
  int childIndex(const Node* child) const;
  Node* childAt(int i) const;
  Node* child(std::string_view name) const;   // direct child by instance name
  template <class T>
  T* childAs(std::string_view n) const { return dynamic_cast<T*>(child(n)); }
  Node* find(std::string_view path) const;    // "a/b/c" by instance names
  Node* root();
  bool isAncestorOf(const Node* n) const;
  NodeRef ref() const { return NodeRef(this); }

  // Masks: a node whose stage bounds clip this node's drawing and hit testing.
  void setMask(Node* m);
  Node* mask() const { return mask_.get(); }
  bool isMask = false;  // a mask node is not drawn itself

  // Coordinates.
  Matrix localMatrix() const {
    return Matrix::fromPose(x, y, rotation, scaleX, scaleY, pivotX, pivotY);
  }
  Matrix stageMatrix() const;
  Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
  Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }
  // The node's own content (drawing extent, shape, text box, hit area) in local coordinates.
  virtual std::optional<Rect> contentBounds() const;
  // Content and visible descendants, in the coordinates of `space` (stage when null).
  Rect bounds(const Node* space = nullptr) const;
  double width() const { return bounds(parent_).w; }
  double height() const { return bounds(parent_).h; }
  // Axis-aligned box overlap in stage coordinates.
  bool hitTestObject(const Node& other) const;
  bool visibleInTree() const;
  double alphaInTree() const;

  // Dragging: the node follows the pointer (or one touch id), keeping the grab offset,
  // clamped to `bounds` in its parent's coordinates.
  void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt, int touchId = -1);
  void stopDrag();

  // Registers a handler on `target` and records it in this node's listenersArr.
  template <class T, class M>
  void listenOn(Node* target, const std::string& type, T* owner, M member) {
    target->addEventListener(type, owner, member);
    ListenerRecord r{type, HandlerId::of(owner, member), target == this ? NodeRef() : NodeRef(target),
                     target == this};
    for (auto& e : listenersArr)
      if (e.type == r.type && e.listener == r.listener && e.onSelf == r.onSelf &&
          e.target.get() == r.target.get())
        return;
    listenersArr.push_back(std::move(r));
  }

  // Sends e from this node up through its ancestors (bubbling), or to this node only.
  void dispatchEvent(Event& e);

  // Teardown support: marks this node and its subtree dead.
  void markTornDown();

 protected:
  void onListenerAdded(const std::string& type, const HandlerId& id) override;
  virtual void onAttached() {}
  friend class Clip;

 private:
  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
  static inline std::uint64_t shapeChanges_ = 0;
  NodeRef mask_;
  bool tornDown_ = false;
};

// A rectangle or ellipse filled and outlined in colours (0xRRGGBB).
class Shape : public Node {
 public:
  NodeKind kind() const override { return NodeKind::Shape; }
  std::optional<Rect> contentBounds() const override;
  enum class Form { Rect, Ellipse } form = Form::Rect;
  double w = 0, h = 0;
  unsigned fill = 0x000000;
  double fillAlpha = 1;
  unsigned stroke = 0;
  double strokeWidth = 0;  // 0: no outline
  double cornerRadius = 0;
  void clear() { w = h = 0; }
};

// A vector drawing from art/drawings/<drawing>.svg, placed by its top-left corner.
class Drawing : public Node {
 public:
  NodeKind kind() const override { return NodeKind::Drawing; }
  std::optional<Rect> contentBounds() const override;
  std::string drawing;   // file stem
  double w = 0, h = 0;   // the drawing's own size in design units (from the SVG header)
  bool smoothing = true;
};

// A button: takes input as one node (its children are its looks).
class Button : public Node {
 public:
  Button() { mouseChildren = false; buttonMode = true; }
  NodeKind kind() const override { return NodeKind::Button; }
};

// A picture in memory (RGBA, premultiplied no), e.g. a node painted off-screen.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  unsigned long version = 0;  // bumped on every repaint so renderers re-upload
};

class Bitmap : public Node {
 public:
  NodeKind kind() const override { return NodeKind::Bitmap; }
  std::optional<Rect> contentBounds() const override;
  std::shared_ptr<Picture> picture;
  double w = 0, h = 0;  // drawn size in local units
  bool smoothing = true;
};

template <class T, class... A>
std::shared_ptr<T> make(A&&... a) { return std::make_shared<T>(std::forward<A>(a)...); }

}  // namespace mg
