#pragma once
// The window chrome the application draws itself: the main title strip with
// its drag area and caption buttons, the compact window's title bar, and the
// invisible resize areas along the window's edges and corners.
#include <string_view>

#include "main/app.h"
#include "ui/core/event.h"
#include "ui/runtime/host.h"
#include "ui/style/button.h"
#include "ui/widget/element.h"

inline constexpr std::string_view kMinimizeIcon = R"(<path d="M6 12h12"/>)";
inline constexpr std::string_view kMaximizeIcon = R"(<rect x="6" y="6" width="12" height="12" rx="1"/>)";
inline constexpr std::string_view kRestoreIcon =
    R"(<rect x="5" y="9" width="10" height="10" rx="1"/>)"
    R"(<path d="M9 9V6a1 1 0 0 1 1-1h8a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1h-3"/>)";
inline constexpr std::string_view kExpandIcon = R"(<path d="M14 4h6v6M10 20H4v-6M20 4l-7 7M4 20l7-7"/>)";
inline constexpr std::string_view kPinIcon = R"(<path d="M9 3h6l-1 6 3 3v2H7v-2l3-3z"/><path d="M12 14v7"/>)";

// The close buttons' hover red, the same in both themes.
inline constexpr ui::Color kCloseHover = ui::Color::rgb8(196, 43, 28);

// A background only while hovered: the red for a close button, else `hover`.
ui::ButtonStyleFn caption_style(ui::Color hover, bool close);

ui::Element<Message> caption_button(std::string_view icon, ui::Color colour, ui::Color hover, Message message,
                                    bool close);
ui::Element<Message> mini_caption_button(std::string_view icon, ui::Color colour, ui::Color hover, Message message,
                                         bool close);

// The main window's 38-pixel strip: drag area, minimise, maximise or restore, close.
ui::Element<Message> title_strip(const App& app);
// The compact checklist window's 30-pixel bar: drag area, pin toggle, expand, close.
ui::Element<Message> compact_title_bar(const App& app);

// One resize area: an empty space that starts a resize drag from `direction`
// on a left press and shows `cursor`; everything else passes through.
ui::Element<Message> resize_grip(ui::Length width, ui::Length height, ui::runtime::ResizeDirection direction,
                                 ui::MouseInteraction cursor);
// The edges (8 pixels, 5 on the right) and the 16-pixel corners over the
// whole window.
ui::Element<Message> resize_frame();
