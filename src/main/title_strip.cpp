/*
 * Builds the window's own chrome as element trees: presses only send messages, and nothing here
 * moves, resizes or closes the window itself. In both bars a drag area of fill width takes
 * whatever the buttons leave, so the buttons stay at the right end. The two sizes of caption
 * button share one helper, and the resize frame is two layers of grips that differ in size,
 * direction and cursor. Palette, maximised flag and window mode are read from the App while
 * building, so a change shows once the tree is built again.
 */
#include "main/title_strip.h"

#include "checklists/screen.h"
#include "library/state.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"

namespace {

using ui::Length;
using ui::MouseInteraction;
using Direction = ui::runtime::ResizeDirection;

// The width is fixed so that the buttons line up whatever their icon. `close` reaches only the
// style; what a press does depends on `message` alone, so the two must be chosen to match.
ui::Element<Message> captioned(std::string_view icon, float icon_size, float width, ui::Color colour, ui::Color hover,
                               Message message, bool close) {
  auto centred = ui::container(widgets::icon(icon, icon_size, colour)).center();
  return ui::button(centred).padding({5, 10}).width(width).style(caption_style(hover, close)).on_press(message);
}

// For the corner pieces, fixed on both sides. Strips that must stretch along an edge call
// resize_grip directly with a fill length.
ui::Element<Message> grip(float width, float height, Direction direction, MouseInteraction cursor) {
  return resize_grip(Length::fixed(width), Length::fixed(height), direction, cursor);
}

}  // namespace

ui::ButtonStyleFn caption_style(ui::Color hover, bool close) { return style::caption_button(hover, close); }

ui::Element<Message> caption_button(std::string_view icon, ui::Color colour, ui::Color hover, Message message,
                                    bool close) {
  return captioned(icon, 16, 46, colour, hover, std::move(message), close);
}

ui::Element<Message> mini_caption_button(std::string_view icon, ui::Color colour, ui::Color hover, Message message,
                                         bool close) {
  return captioned(icon, 13, 32, colour, hover, std::move(message), close);
}

ui::Element<Message> title_strip(const App& app) {
  const Palette& p = app.palette;
  // This row sets no spacing: the leading space in the second text is the gap between the words.
  auto name = ui::row(
      {widgets::kit_text("QM", widgets::jost(), 15, p[8]), widgets::kit_text(" TARNWICK", widgets::jost(), 15, p[4])});
  // Takes the width left by three 46-pixel buttons: 862 of a 1000-pixel window. A double click
  // sends the same message as the middle button.
  auto drag =
      ui::mouse_area(ui::container(name).width(Length::fill()).height(Length::fill()).padding({0, 16}).center_y())
          .on_press(Message(msg::DragWindow{}))
          .on_double_click(Message(msg::ToggleMaximize{}));
  auto strip =
      ui::row({drag, caption_button(kMinimizeIcon, p[5], p[7], msg::MinimizeWindow{}, false),
               caption_button(app.maximized ? kRestoreIcon : kMaximizeIcon, p[5], p[7], msg::ToggleMaximize{}, false),
               caption_button(widgets::kCrossIcon, p[5], p[7], msg::CloseWindow{}, true)});
  return ui::container(strip).width(Length::fill()).height(title_strip_height).style(style::fill(p[3], 0));
}

ui::Element<Message> compact_title_bar(const App& app) {
  const Palette& p = app.palette;
  // The spacing shows only once a second text is pushed below; with no product open, the bar reads
  // just "QM".
  auto name = ui::row({widgets::kit_text("QM", widgets::jost(), 12, p[8])}).spacing(8);
  if (const product::Product* open = checklists::open_product(app.checklists, app.library->products))
    name.push(widgets::kit_text(widgets::upper(open->name), widgets::jost(), 11.5f, Palette::readable(p, open->color)));
  // No double click here, unlike the main strip: this bar has no maximise action.
  auto drag =
      ui::mouse_area(ui::container(name).width(Length::fill()).height(Length::fill()).padding({0, 10}).center_y())
          .on_press(Message(msg::DragWindow{}));

  // Pinned state picks colour and label together, but the press sends the same toggle either way.
  // The button has no fixed width, so the longer "ON TOP" takes its room from the drag area.
  const bool pinned = app.window_mode == WindowMode::CompactPinned;
  const ui::Color pin_colour = pinned ? p[8] : p[5];
  auto pin_face = ui::row({widgets::icon(kPinIcon, 12, pin_colour),
                           widgets::kit_text(pinned ? "ON TOP" : "PIN", widgets::jost(), 10, pin_colour)})
                      .spacing(4)
                      .align_y(ui::Vertical::Center);
  auto pin =
      ui::button(pin_face).padding({3, 7}).style(style::ghost_button(p[7], 6)).on_press(Message(msg::TogglePin{}));

  auto bar = ui::row({drag, pin, mini_caption_button(kExpandIcon, p[5], p[7], msg::LeaveCompactWindow{}, false),
                      mini_caption_button(widgets::kCrossIcon, p[5], p[7], msg::CloseWindow{}, true)})
                 .spacing(2)
                 .align_y(ui::Vertical::Center);
  return ui::container(bar).width(Length::fill()).height(30).style(style::fill(p[3], 0));
}

// The direction travels in the message as a byte, so its enum values must fit in eight bits and
// the receiver must read them back as the same enum.
ui::Element<Message> resize_grip(ui::Length width, ui::Length height, Direction direction, MouseInteraction cursor) {
  return ui::mouse_area(ui::space(width, height))
      .on_press(Message(msg::DragResize{static_cast<std::uint8_t>(direction)}))
      .interaction(cursor);
}

ui::Element<Message> resize_frame() {
  const Length fill = Length::fill();
  constexpr auto H = MouseInteraction::ResizeH, V = MouseInteraction::ResizeV;
  // Qt's names: "up" runs lower-left to upper-right, "down" upper-left to lower-right.
  constexpr auto Slash = MouseInteraction::ResizeDiagonalUp, Backslash = MouseInteraction::ResizeDiagonalDown;

  // The middle row fills the height left by the 8-pixel rows, with an empty space at its centre.
  // In an 800 by 600 window that space is 787 by 584 (800 - 8 - 5 and 600 - 8 - 8).
  auto edges = ui::column({
                              ui::row({grip(8, 8, Direction::NorthWest, Backslash),
                                       resize_grip(fill, Length::fixed(8), Direction::North, V),
                                       grip(5, 8, Direction::NorthEast, Slash)}),
                              ui::row({resize_grip(Length::fixed(8), fill, Direction::West, H), ui::space(fill, fill),
                                       resize_grip(Length::fixed(5), fill, Direction::East, H)})
                                  .height(fill),
                              ui::row({grip(8, 8, Direction::SouthWest, Slash),
                                       resize_grip(fill, Length::fixed(8), Direction::South, V),
                                       grip(5, 8, Direction::SouthEast, Backslash)}),
                          })
                   .width(fill)
                   .height(fill);
  // Larger squares give the diagonal drags more to grab than the small corner pieces of the edges.
  // The fill spaces push them out to the four corners.
  auto corners = ui::column({
                                ui::row({grip(16, 16, Direction::NorthWest, Backslash),
                                         ui::space(fill, Length::shrink()), grip(16, 16, Direction::NorthEast, Slash)}),
                                ui::space(Length::shrink(), fill),
                                ui::row({grip(16, 16, Direction::SouthWest, Slash), ui::space(fill, Length::shrink()),
                                         grip(16, 16, Direction::SouthEast, Backslash)}),
                            })
                     .width(fill)
                     .height(fill);
  // From 8 to 16 pixels along an edge, a strip and a corner square overlap with different
  // directions, so the order of the layers matters.
  return ui::stack({edges, corners}).width(fill).height(fill);
}
