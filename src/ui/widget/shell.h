#pragma once
// What a widget may do while it handles an event: publish messages, ask for
// another frame, ask for a new layout or a rebuild of the view.
#include <any>
#include <functional>
#include <memory>

namespace ui {

class Shell {
 public:
  using Sink = std::function<void(std::any)>;
  using Mapper = std::function<std::any(std::any)>;

  explicit Shell(Sink sink) : sink_(std::move(sink)), flags_(std::make_shared<Flags>()) {}

  // An empty message is dropped (a mapper that refused it).
  void publish(std::any message) const {
    if (message.has_value() && sink_) sink_(std::move(message));
  }
  void request_redraw() const { flags_->redraw = true; }
  void invalidate_layout() const { flags_->layout = true; }
  void invalidate_widgets() const { flags_->widgets = true; }

  // True while the runtime replays the pointer position and a redraw after a
  // new layout: widgets update hover and report sizes then, but send nothing
  // that a real pointer move or frame would send.
  bool is_sync() const { return sync_; }
  Shell as_sync() const {
    Shell s = *this;
    s.sync_ = true;
    return s;
  }

  bool redraw_requested() const { return flags_->redraw; }
  bool layout_invalid() const { return flags_->layout; }
  bool widgets_invalid() const { return flags_->widgets; }

  // A shell whose messages pass through `f` first; flags are shared.
  Shell mapped(Mapper f) const {
    Shell s = *this;
    Sink parent = sink_;
    s.sink_ = [parent, f = std::move(f)](std::any m) {
      std::any out = f(std::move(m));
      if (out.has_value() && parent) parent(std::move(out));
    };
    return s;
  }

 private:
  struct Flags {
    bool redraw = false, layout = false, widgets = false;
  };
  Sink sink_;
  std::shared_ptr<Flags> flags_;
  bool sync_ = false;
};

}  // namespace ui
