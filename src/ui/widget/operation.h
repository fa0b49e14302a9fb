#pragma once
// Widget operations run over the state tree: scroll, snap and focus by id.
#include <optional>
#include <string>

#include "ui/core/geometry.h"

namespace ui {

struct AbsoluteOffset {
  std::optional<float> x, y;  // an axis left unset keeps its offset
};
struct RelativeOffset {
  std::optional<float> x, y;  // 0 = start, 1 = end
};

class ScrollTarget {
 public:
  virtual ~ScrollTarget() = default;
  virtual void scroll_to(AbsoluteOffset offset) = 0;
  virtual void snap_to(RelativeOffset offset) = 0;
  virtual void scroll_by(Vector delta, Rect bounds, Size content) = 0;
};

class FocusTarget {
 public:
  virtual ~FocusTarget() = default;
  virtual bool is_focused() const = 0;
  virtual void focus() = 0;
  virtual void unfocus() = 0;
};

class Operation {
 public:
  virtual ~Operation() = default;
  virtual void scrollable(ScrollTarget&, const std::optional<std::string>& /*id*/, const Rect& /*bounds*/,
                          Size /*content*/) {}
  virtual void focusable(FocusTarget&, const std::optional<std::string>& /*id*/) {}
};

namespace operation {
// A scrollable with the id, made to scroll.
class ScrollTo : public Operation {
 public:
  ScrollTo(std::string id, AbsoluteOffset o) : id_(std::move(id)), offset_(o) {}
  void scrollable(ScrollTarget& t, const std::optional<std::string>& id, const Rect&, Size) override {
    if (id == id_) t.scroll_to(offset_);
  }

 private:
  std::string id_;
  AbsoluteOffset offset_;
};
class SnapTo : public Operation {
 public:
  SnapTo(std::string id, RelativeOffset o) : id_(std::move(id)), offset_(o) {}
  void scrollable(ScrollTarget& t, const std::optional<std::string>& id, const Rect&, Size) override {
    if (id == id_) t.snap_to(offset_);
  }

 private:
  std::string id_;
  RelativeOffset offset_;
};
class ScrollBy : public Operation {
 public:
  ScrollBy(std::string id, Vector d) : id_(std::move(id)), delta_(d) {}
  void scrollable(ScrollTarget& t, const std::optional<std::string>& id, const Rect& bounds, Size content) override {
    if (id == id_) t.scroll_by(delta_, bounds, content);
  }

 private:
  std::string id_;
  Vector delta_;
};
// Focuses the widget with the id and takes the focus from every other one.
class Focus : public Operation {
 public:
  explicit Focus(std::optional<std::string> id) : id_(std::move(id)) {}
  void focusable(FocusTarget& t, const std::optional<std::string>& id) override {
    if (id_ && id == id_)
      t.focus();
    else
      t.unfocus();
  }

 private:
  std::optional<std::string> id_;
};
}  // namespace operation

}  // namespace ui
