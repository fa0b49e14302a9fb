#pragma once
// The checklists screen: its state inside the application, its messages and
// its update. The views only send messages; `update` changes the state and
// the saved progress and hands back what only the App can do (page
// transitions, the fade-in, the compact window, the completion sound).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "checklists/doc.h"
#include "checklists/message.h"
#include "checklists/progress/progress.h"
#include "product/product.h"
#include "ui/core/color.h"
#include "ui/runtime/task.h"

namespace checklists {

using Clock = std::chrono::steady_clock;

// What the App carries out after an update, in order.
namespace outcome {
struct Open {  // a checklist through the page transition; none leaves the open one
  std::optional<std::string> key;
};
struct FadeIn {};        // restart the page content's fade-in
struct EnterCompact {};  // switch to the compact window
}  // namespace outcome

using Outcome = std::variant<outcome::Open, outcome::FadeIn, outcome::EnterCompact>;

inline constexpr std::uint8_t phase_complete_clip = 12;
inline constexpr auto hover_duration = std::chrono::milliseconds(180);

struct Checklists {
  std::optional<std::string> open_key;  // none: the index
  std::optional<std::size_t> phase;     // none: the open checklist's overview
  std::size_t cursor = 0;               // highlighted item of the shown phase
  bool confirm_new_flight = false;
  std::optional<std::string> back_label;  // written by the App only
  std::optional<std::string> hovered;
  Clock::time_point hovered_at{};
  std::optional<std::string> previous_hover;
  Clock::time_point previous_at{};
  ChecklistProgress progress;

  // Shows the checklist (none: the index) at its overview.
  void open(std::optional<std::string> key);
  void close();
  // Before the compact window opens: an overview shows its current phase.
  void focus_current(const std::vector<product::Product>& products);
  bool is_animating(Clock::time_point now = Clock::now()) const;
};

struct Found {
  const product::Product* product = nullptr;
  const product::Checklist* checklist = nullptr;
};

// The first checklist with the key, walking the products in catalog order.
std::optional<Found> find_checklist(const std::vector<product::Product>& products, std::string_view key);

struct Update {
  ui::Task<Message> task;  // nothing, or the scroll to the cursor
  std::vector<Outcome> outcomes;
  std::optional<std::uint8_t> sound;  // a clip the App plays: a phase just became complete
};

// `content_height` is the window height less the title strip (38 px).
Update update(Checklists& state, Message message, const std::vector<product::Product>& products, float content_height,
              Clock::time_point now = Clock::now());

// Vertical offsets that put the cursor row in the middle of the page's item
// list ("checklist-items") and of the mini view's ("checklist-mini").
struct ScrollOffsets {
  float page = 0;
  float mini = 0;
};
ScrollOffsets scroll_offsets(std::size_t cursor, float content_height);
ui::Task<Message> scroll_to_cursor(std::size_t cursor, float content_height);

// The phase that stands for the group before (-1) or after (+1) the phase's.
std::optional<std::size_t> neighbour_phase(const Checklists& state, const product::Checklist& checklist,
                                           std::size_t phase, std::int32_t direction);
// "03" for the third group of one phase, "4B" for the second alternative of the fourth.
std::string phase_label(const std::vector<Phase>& phases, std::size_t phase);

const product::Product* open_product(const Checklists& state, const std::vector<product::Product>& products);
std::optional<ui::Color> open_color(const Checklists& state, const std::vector<product::Product>& products);
std::optional<ui::Color> product_color(const std::vector<product::Product>& products, std::string_view key);

// Screenshot mode's progress on the demo checklists; saves nothing.
void seed_demo_progress(ChecklistProgress& progress, const std::vector<product::Product>& products);

}  // namespace checklists
