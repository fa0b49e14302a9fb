#pragma once
// The persistent state tree. It survives every rebuild of the element tree:
// a node keeps its state while the widget at its position has the same tag.
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

namespace ui {

class Widget;
class AnyElement;

struct Tag {
  const std::type_info* type = nullptr;
  template <class T>
  static Tag of() {
    return {&typeid(T)};
  }
  friend bool operator==(Tag a, Tag b) {
    if (!a.type || !b.type) return a.type == b.type;
    return *a.type == *b.type;
  }
};

// Hover, press, focus, scroll offsets, open menus, program state: whatever a
// widget keeps between rebuilds derives from this.
struct WidgetState {
  virtual ~WidgetState() = default;
};

struct Tree {
  Tag tag;
  std::unique_ptr<WidgetState> state;
  std::vector<Tree> children;

  static Tree make(const Widget& widget);
  // Keeps this node when the widget has the same tag, else starts afresh.
  void diff(const Widget& widget);
  // Children are matched by position; extra ones are dropped.
  void diff_children(std::span<const AnyElement> widgets);

  template <class S>
  S& as() {
    return static_cast<S&>(*state);
  }
  template <class S>
  const S& as() const {
    return static_cast<const S&>(*state);
  }
};

}  // namespace ui
