/*
 * Keeps the display tree and answers questions about it. Parents own their children through shared
 * pointers, and each child points back with a raw pointer that has to change together with the
 * parent's list. Stage matrix, visibility and alpha are worked out on demand by walking up the
 * parents, while bounds walks down the subtree. Torn-down nodes take no new children, drags or
 * events, and NodeRef reads them as empty.
 */
#include "platform/node.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/runtime.h"

namespace mg {

NodeRef::NodeRef(const Node* n) {
  // weak_from_this is empty while no shared_ptr owns the node, as inside its constructor; a
  // reference taken then stays empty for good.
  if (n) ptr_ = const_cast<Node*>(n)->weak_from_this();
}
Node* NodeRef::get() const {
  auto p = ptr_.lock();
  if (!p || p->tornDown()) return nullptr;
  return p.get();  // the tree (or a caller's shared_ptr) keeps it alive
}
NodePtr NodeRef::lock() const {
  auto p = ptr_.lock();
  return p && !p->tornDown() ? p : nullptr;
}

Node::Node() { className = "Node"; }

Node::~Node() {
  // Children held elsewhere can outlive this node, and their raw parent pointers would dangle
  // without this.
  for (auto& c : children_) c->parent_ = nullptr;
}

Node* Node::addChild(NodePtr child) { return addChildAt(std::move(child), numChildren()); }

Node* Node::addChildAt(NodePtr child, int index) {
  // A refused child is still returned, so a non-null result doesn't prove that it was attached;
  // parent() does.
  if (!child || child.get() == this || tornDown_) return child.get();
  if (child->parent_) {
    if (child->parent_ == this) {
      auto it = std::find(children_.begin(), children_.end(), child);
      children_.erase(it);
    } else {
      child->parent_->removeChild(child.get());
    }
  }
  // Clamped after the removal above, which may have shortened the list: moving the first of three
  // children to index 3 leaves two, so it lands at 2, the end.
  index = std::clamp(index, 0, numChildren());
  ++shapeChanges_;
  child->parent_ = this;
  Node* raw = child.get();
  children_.insert(children_.begin() + index, std::move(child));
  // Called last, so that an override finds the parent and the child list already in place.
  raw->onAttached();
  return raw;
}

NodePtr Node::removeChild(Node* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      // The list may hold the last reference, so this copy keeps the node alive past the erase. A
      // caller that drops the result may destroy the node.
      NodePtr keep = *it;
      children_.erase(it);
      ++shapeChanges_;
      keep->parent_ = nullptr;
      return keep;
    }
  }
  return nullptr;
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

int Node::childIndex(const Node* c) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == c) return i;
  return -1;
}

Node* Node::childAt(int i) const {
  return i >= 0 && i < numChildren() ? children_[i].get() : nullptr;
}

Node* Node::child(std::string_view n) const {
  for (auto& c : children_)
    if (c->name == n) return c.get();
  return nullptr;
}

Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "a//b" finds the same node as "a/b", and an empty path gives
    // this node.
    if (!part.empty()) cur = cur->child(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

bool Node::isAncestorOf(const Node* n) const {
  for (; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Node::setMask(Node* m) {
  // The old mask is released before the new one is marked, so setting the same mask again leaves
  // it marked.
  if (mask_.get()) mask_.get()->isMask = false;
  mask_ = NodeRef(m);
  if (m) m->isMask = true;
}

Matrix Node::stageMatrix() const {
  Matrix m = localMatrix();
  // Parents multiply from the left, so a point passes through the innermost pose first. Unturned
  // and unscaled, a node at x 5 in a parent at x 10 has its origin at stage x 15.
  for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

std::optional<Rect> Node::contentBounds() const { return hitArea; }

Rect Node::bounds(const Node* space) const {
  // Transform from this node's coordinates into `space` (stage when null).
  Matrix toSpace = stageMatrix();
  if (space) toSpace = space->stageMatrix().inverted() * toSpace;
  Rect out;
  bool any = false;
  auto addBox = [&](const Rect& r) {
    // The first box replaces the default Rect, which is no content and must not be united with
    // any.
    out = any ? out.united(r) : r;
    any = true;
  };
  // Walk the subtree with the accumulated transform.
  struct Item { const Node* n; Matrix m; };
  std::vector<Item> stack{{this, toSpace}};
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    // The starting node is measured even when hidden or a mask. A skipped descendant takes its
    // whole subtree with it, since its children are never pushed.
    if (it.n != this && (!it.n->visible || it.n->isMask)) continue;
    if (auto c = it.n->contentBounds()) addBox(it.m.applyBox(*c));
    for (auto& ch : it.n->children_) stack.push_back({ch.get(), it.m * ch->localMatrix()});
  }
  // With no content at all, the result is a box of zero size at this node's origin.
  if (!any) {
    Point p = toSpace.apply({0, 0});
    return {p.x, p.y, 0, 0};
  }
  return out;
}

bool Node::hitTestObject(const Node& other) const { return bounds().intersects(other.bounds()); }

bool Node::visibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible) return false;
  return true;
}

double Node::alphaInTree() const {
  double a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
  return a;
}

void Node::startDrag(bool lockCenter, std::optional<Rect> b, int touchId) {
  if (tornDown_) return;
  Runtime::instance().input().startDrag(this, lockCenter, b, touchId);
}

void Node::stopDrag() { Runtime::instance().input().stopDrag(this); }

void Node::dispatchEvent(Event& e) {
  if (tornDown_) return;
  e.target = this;
  // The chain is fixed before handlers run, as handlers may rearrange the tree.
  std::vector<NodeRef> chain;
  for (Node* n = this; n; n = n->parent_) {
    chain.push_back(NodeRef(n));
    if (!e.bubbles) break;
  }
  for (auto& r : chain) {
    Node* n = r.get();
    // An earlier handler may have torn down or destroyed this node; the rest of the chain still
    // gets the event.
    if (!n) continue;
    e.currentTarget = n;
    n->notify(e);
    if (e.stopped) break;
  }
}

void Node::onListenerAdded(const std::string& type, const HandlerId& id) {
  if (type == ev::EnterFrame) Runtime::instance().registerTickHandler(this, id);
}

void Node::markTornDown() {
  tornDown_ = true;
  removeAllListeners();
}

// Shapes, drawings and bitmaps.
std::optional<Rect> Shape::contentBounds() const {
  if (hitArea) return hitArea;
  // Only a shape without both width and height has no bounds; one of 100 by 0 still counts.
  if (w <= 0 && h <= 0) return std::nullopt;
  return Rect{0, 0, w, h};
}
std::optional<Rect> Drawing::contentBounds() const {
  if (hitArea) return hitArea;
  // Unlike a Shape, a drawing of zero size still gives a box, so its position counts in bounds.
  return Rect{0, 0, w, h};
}
std::optional<Rect> Bitmap::contentBounds() const {
  if (hitArea) return hitArea;
  return Rect{0, 0, w, h};
}

}  // namespace mg
