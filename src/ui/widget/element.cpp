/*
 * Passes events to a child node and its overlay through a shell derived from the caller's with the
 * mapper attached. MapWidget does this for the node itself and wraps the child's overlay in a
 * MapOverlay, which does it again there. Layout, drawing and the mouse interaction go to the child
 * unchanged.
 */
#include "ui/widget/element.h"

#include <cstdio>

namespace ui {

void report_message_mismatch(const std::type_info& expected, const std::type_info& got) {
  std::fprintf(stderr, "ui: dropped a message of type %s where %s was expected\n", got.name(), expected.name());
}

namespace {
class MapOverlay : public Overlay {
 public:
  MapOverlay(std::unique_ptr<Overlay> inner, Shell::Mapper mapper) : inner_(std::move(inner)), mapper_(mapper) {}
  Node layout(const Services& s, Size v) override { return inner_->layout(s, v); }
  void draw(const DrawContext& ctx, const Layout& l, const Cursor& c) const override { inner_->draw(ctx, l, c); }
  EventStatus on_event(const Event& e, const Layout& l, const Cursor& c, Shell& shell) override {
    // The mapped shell lives for this one call only and is built anew for each event.
    Shell inner = shell.mapped(mapper_);
    return inner_->on_event(e, l, c, inner);
  }
  MouseInteraction mouse_interaction(const Layout& l, const Cursor& c) const override {
    return inner_->mouse_interaction(l, c);
  }

 private:
  std::unique_ptr<Overlay> inner_;
  Shell::Mapper mapper_;
};
}  // namespace

EventStatus MapWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                Shell& shell, const Rect& viewport) {
  Shell inner = shell.mapped(mapper_);
  return child_->on_event(tree, event, layout, cursor, inner, viewport);
}

std::unique_ptr<Overlay> MapWidget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  auto o = child_->overlay(tree, layout, services);
  // No overlay must stay null: a MapOverlay around nothing would dereference it on its first call.
  if (!o) return nullptr;
  return std::make_unique<MapOverlay>(std::move(o), mapper_);
}

}  // namespace ui
