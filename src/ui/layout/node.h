#pragma once
// The result of layout: a tree of rectangles, each relative to its parent.
#include <memory>
#include <span>
#include <vector>

#include "ui/core/geometry.h"

namespace ui {

struct Node {
  Rect bounds;  // position relative to the parent node
  std::vector<Node> children;
  // Children laid out once and shared by the layouts that follow (a lazy
  // part's content); when set, they stand for `children`, placed relative
  // to this node as usual.
  std::shared_ptr<const std::vector<Node>> shared_children;

  Node() = default;
  explicit Node(Size s) : bounds{0, 0, s.width, s.height} {}
  Node(Size s, std::vector<Node> kids) : bounds{0, 0, s.width, s.height}, children(std::move(kids)) {}

  Size size() const { return bounds.size(); }
  Node& move_to(Point p) {
    bounds.x = p.x;
    bounds.y = p.y;
    return *this;
  }
  Node& translate(Vector v) {
    bounds.x += v.x;
    bounds.y += v.y;
    return *this;
  }
  const std::vector<Node>& kids() const { return shared_children ? *shared_children : children; }
};

// A node seen in window coordinates (scrolled content is translated).
class Layout {
 public:
  Layout() = default;
  explicit Layout(const Node& node, Vector offset = {}) : node_(&node), offset_(offset) {}

  Rect bounds() const { return node_ ? node_->bounds.translate(offset_) : Rect{}; }
  Point position() const { return bounds().position(); }
  std::size_t child_count() const { return node_ ? node_->kids().size() : 0; }
  Layout child(std::size_t i) const {
    return Layout(node_->kids()[i], offset_ + Vector{node_->bounds.x, node_->bounds.y});
  }
  Layout translated(Vector v) const { return Layout(*node_, offset_ + v); }
  const Node* node() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  const Node* node_ = nullptr;
  Vector offset_;
};

}  // namespace ui
