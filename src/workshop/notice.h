#pragma once
// A notice the companion-apps page asks the window to show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"

namespace workshop {

struct WorkshopNotice {
  std::string title;
  std::string body;
  ui::Color color{0, 0, 0, 0};
  bool sticky = false;
  std::optional<std::uint8_t> sound;  // a clip the application plays with it
  friend bool operator==(const WorkshopNotice&, const WorkshopNotice&) = default;
};
using Notices = std::vector<WorkshopNotice>;

}  // namespace workshop
