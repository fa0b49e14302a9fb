#pragma once
// Events for the animated canvases that ask the next frame on every redraw
// and on nothing else.
#include <vector>

#include "ui/core/event.h"

namespace kit_test {

struct RedrawCase {
  const char* what;
  ui::Event event;
  bool redraw;
};

inline std::vector<RedrawCase> redraw_only_cases() {
  return {
      {"a redraw", ui::window::Event{ui::window::RedrawRequested{123}}, true},
      {"a resize", ui::window::Event{ui::window::Resized{{800, 600}}}, false},
      {"a focus", ui::window::Event{ui::window::Focused{}}, false},
      {"a move of the pointer", ui::mouse::Event{ui::mouse::CursorMoved{{20, 20}}}, false},
      {"a press", ui::mouse::Event{ui::mouse::ButtonPressed{ui::MouseButton::Left}}, false},
  };
}

}  // namespace kit_test
