// The Settings panel: theme, interface size, the simulators with their
// detection cards, add-ons kept in folders of their own, the sound volume
// and, for developers, the newcomer view and the About page's event.
#include <cmath>
#include <filesystem>
#include <map>

#include "library/state.h"
#include "main/helpers.h"
#include "main/pages_view.h"
#include "main/view_parts.h"
#include "platform/paths.h"
#include "transfer/sims.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/element.h"
#include "ui/widget/extra.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"
#include "ui/widget/toggler.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/container_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/input_styles.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/modal.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"

namespace settings {
namespace {

using ui::Length;

constexpr std::string_view folder_icon =
    R"(<path d="M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/>)";

// Index into the two-slot arrays. advice_line reads slot 0 as FS2020 and slot 1 as FS2024, and
// detection_card takes 1 - s as the other one, so the enum's values must stay 0 and 1.
std::size_t at(Simulator s) { return static_cast<std::size_t>(s); }
const char* short_name(Simulator s) { return s == Simulator::fs2024 ? "FS2024" : "FS2020"; }

ui::Text text(std::string content, float size, ui::Color colour) {
  return widgets::plain_text(std::move(content), size, colour).line_height(widgets::kLineHeight);
}
ui::Text jost_text(std::string content, ui::Weight weight, float size, ui::Color colour) {
  return widgets::kit_text(std::move(content), widgets::jost(weight), size, colour).line_height(widgets::kLineHeight);
}
ui::Text mono(std::string content, float size, ui::Color colour) {
  // The path goes through breakable_path first, so that a long one can wrap within the panel's
  // fixed width.
  return ui::text(widgets::breakable_path(content))
      .font(ui::Font{"Consolas"})
      .size(size)
      .color(colour)
      .line_height(1.3f);
}

// A container of height 1 filled with colour 6; panel and folders_table put one before each
// section or row.
ui::Element<Message> divider(const Palette& palette) {
  return ui::container(ui::space()).width(Length::fill()).height(1).style(style::fill(palette[6], 0));
}

// The frame shared by the panel's sections: a small title above the content, with side padding of
// 20 that matches the left edge of the panel's header.
ui::Element<Message> section(ui::Color title_colour, std::string title, ui::Element<Message> content) {
  return ui::container(ui::column({jost_text(std::move(title), ui::Weight::SemiBold, 12, title_colour), content})
                           .spacing(10)
                           .width(Length::fill()))
      .width(Length::fill())
      .padding({14, 20, 14, 20});
}

// One choice of a row of choices: the gold accent look when selected.
ui::Element<Message> choice(const Palette& palette, std::string label, bool selected, std::optional<Message> message,
                            float size, ui::Padding padding, bool enabled = true) {
  // White takes the alpha of colour 4, so the label of a selected choice fades in with the rest of
  // the panel instead of standing out at full strength.
  const ui::Color white = ui::Color::white().with_alpha(palette[4].a);
  const ui::Color colour = selected ? white : enabled ? palette[4] : palette[5];
  auto b = ui::button(jost_text(std::move(label), ui::Weight::Medium, size, colour)).padding(padding);
  // A disabled choice gets a transparent colour in place of colour 7 and, below, no message, so it
  // can't be pressed. It can still look selected, since `selected` is passed on unchanged.
  b.style(style::choice_button(enabled ? palette[7] : ui::Color::transparent(), palette[8], selected));
  b.on_press_maybe(enabled ? std::move(message) : std::nullopt);
  return b;
}

ui::Element<Message> theme_button(const App& app, const Palette& p, std::string label, ThemeChoice value) {
  return choice(p, std::move(label), app.theme_mode == value, Message(msg::SetTheme{value}), 14, {7, 16});
}
ui::Element<Message> zoom_button(const App& app, const Palette& p, std::string label, float value, bool enabled) {
  // Floats are compared with a tolerance: a zoom within 0.01 of 1.25 lights Large, while 1.1 would
  // light neither button.
  return choice(p, std::move(label), std::fabs(app.zoom - value) < 0.01f, Message(msg::SetZoom{value}), 14, {7, 16},
                enabled);
}
ui::Element<Message> sound_button(const App& app, const Palette& p, std::string label, float value) {
  // As with the zoom, a volume between the presets lights none of them: 0.5 is neither 0.35 nor
  // 0.7.
  return choice(p, std::move(label), std::fabs(app.prefs.sfx_volume - value) < 0.01f,
                Message(msg::SetSoundVolume{value}), 14, {7, 16});
}
// The About event is one of three, so it is three choice buttons like the
// other settings rather than an on/off switch.
ui::Element<Message> event_button(const App& app, const Palette& p, std::string label, msg::AboutEvent value) {
  return choice(p, std::move(label), app.about_event == value, Message(msg::SetAboutEvent{value}), 13, {5, 12});
}

// Whether a simulator gets a column in the folders table. Hiding always wins. Otherwise, with only
// FS2024's add-ons folder known, FS2024 alone is shown; with neither known both are, so the table
// is not left without columns just because detection failed.
bool shown(const App& app, Simulator sim) {
  const auto& lib = *app.library;
  const bool any = lib.folders[0].addons || lib.folders[1].addons;
  return !lib.hidden[at(sim)] && (lib.folders[at(sim)].addons || !any);
}

// One product's line in the table. `folders` is indexed with at(), and an empty slot means there
// is no such folder for that simulator.
struct FolderRow {
  std::string slug, name;
  std::array<std::optional<std::filesystem::path>, 2> folders;
};

// Add-ons with a folder of their own or installed outside the default one,
// in the library's product order.
std::vector<FolderRow> folder_rows(const App& app) {
  std::vector<FolderRow> rows;
  // The strings and paths are moved out of the library's rows. FS2020's path goes first, to match
  // at().
  for (library::CustomFolderRow& row : library::custom_folders(app.library))
    rows.push_back({std::move(row.slug), std::move(row.name), {std::move(row.fs2020), std::move(row.fs2024)}});
  return rows;
}

// The icon that opens the install manager for one product and simulator. The row's folder for
// `sim` must be set, since it is dereferenced for the tooltip; folders_table checks this before
// calling.
ui::Element<Message> folder_button(const Palette& p, const FolderRow& row, Simulator sim) {
  ui::ButtonStyleFn look = style::settings_row_button(p[7], p[8]);
  auto button =
      ui::button(widgets::icon(folder_icon, 17, p[8]))
          .padding({3, 6})
          .style(look)
          .on_press(Message(msg::Library{library::msg::App{library::request::ManageInstalls{row.slug, sim}}}));
  const std::string path = sims::display_text(*row.folders[at(sim)]);
  auto tip = ui::container(ui::column({mono(path, 11.5f, p[4]), text("Click to manage", 11, p[5])}).spacing(2))
                 .padding({6, 10})
                 .style(style::floating_panel(p[1], p[6]));
  return ui::tooltip(ui::AnyElement(button), ui::AnyElement(tip), ui::TooltipPosition::Left).gap(6).padding(5).widget();
}

ui::Element<Message> folders_table(const App& app, const Palette& p, const std::vector<FolderRow>& rows) {
  // The columns are gathered once and used for the header and for every row, so both have the same
  // simulators in the same order.
  std::vector<Simulator> sims;
  for (Simulator s : {Simulator::fs2020, Simulator::fs2024})
    if (shown(app, s)) sims.push_back(s);
  auto header = ui::row({ui::horizontal_space()});
  // Headings and cells are both 92 wide, and the name or spacer fills the rest; change the two
  // widths together or the headings drift from their columns.
  for (Simulator s : sims)
    header.push(jost_text(short_name(s), ui::Weight::SemiBold, 11, p[5]).width(92).align_x(ui::Horizontal::Center));
  auto table = ui::column({ui::container(header).width(Length::fill()).padding({0, 0, 6, 0})});
  for (const FolderRow& row : rows) {
    auto line = ui::row({jost_text(row.name, ui::Weight::SemiBold, 13, p[4]).width(Length::fill())})
                    .align_y(ui::Vertical::Center);
    for (Simulator s : sims) {
      // A slot without a folder gets a faint middle dot, so the cell keeps its place. A row whose
      // folder belongs only to a simulator not shown still appears, with dots.
      ui::Element<Message> cell =
          row.folders[at(s)] ? folder_button(p, row, s) : text("\u00B7", 14, p[5].scale_alpha(0.5f));
      line.push(ui::container(cell).width(92).center_x());
    }
    table.push(divider(p));
    table.push(ui::container(line).width(Length::fill()).padding({5, 0}));
  }
  return table.width(Length::fill());
}

ui::Element<Message> toggler(bool on, std::optional<std::function<Message(bool)>> on_toggle, const Palette& p,
                             bool locked = false) {
  auto t = ui::Toggler(on).size(16);
  t.style(style::sim_toggle(p[2], p[5], p[6], p[8], !on));
  // The switch draws the `on` it was given; flipping it only sends a message, and the look changes
  // when the view is next built from the new state. Without a handler, or when locked, nothing is
  // attached.
  if (on_toggle && !locked) t.on_toggle(*on_toggle);
  (void)locked;
  return ui::Element<Message>(ui::AnyElement(t.widget()));
}

// The developers' section: the newcomer switch with its explanation, then the About event's three
// choices. Both controls only send messages; what they show is read back from the library and the
// App.
ui::Element<Message> dev_block(const App& app, const Palette& p) {
  // The switch shows the view itself, however it was turned on.
  const bool on = app.library->newcomer_stash.has_value();
  auto line = ui::row({toggler(
                           on, [](bool now) -> Message { return msg::SetNewcomerView{now}; }, p),
                       text("Nothing installed, nothing bought", 13, p[4])})
                  .spacing(10)
                  .align_y(ui::Vertical::Center);
  auto events = ui::row({text("About event", 13, p[4]), event_button(app, p, "Auto", msg::AboutEvent::Auto),
                         event_button(app, p, "Snow", msg::AboutEvent::Snow),
                         event_button(app, p, "Fireworks", msg::AboutEvent::Fireworks)})
                    .spacing(4)
                    .align_y(ui::Vertical::Center);
  return ui::column({line,
                     text("Tarnwick shows itself as to a newcomer. Your disk and account are untouched; off again "
                          "on restart.",
                          11, p[5]),
                     ui::space().height(8), events})
      .spacing(4);
}

}  // namespace

bool large_fits(const App& app) {
  // While the monitor's size is unknown, Large stays on offer rather than being refused on a
  // guess.
  if (!app.monitor_size) return true;
  return !screen_too_small(app, *app.monitor_size);
}

// The panel's left edge sits 10 to the right of the rail, so it follows when the rail changes
// between wide and compact.
float anchor_left(const App& app) { return rail_width(app) + 10; }

// The warning under the simulator cards, or none. At most one line is given: the test of the
// second folder comes first, so when both conditions hold the advice about Community2024 add-ons
// wins. Each test needs both of its paths, and an unknown folder raises no warning.
std::optional<std::string> advice_line(const App& app) {
  const auto& lib = *app.library;
  const auto& c2020 = lib.folders[0].community;
  const auto& c2024 = lib.folders[1].community;
  if (lib.second_folder && c2020 && sims::same_path(*lib.second_folder, *c2020))
    return "MSFS 2024 also loads the MSFS 2020 Community folder. Keep your MSFS 2024 add-ons in Community2024: an "
           "add-on installed for both may be loaded twice by MSFS 2024.";
  if (c2020 && c2024 && sims::same_path(*c2020, *c2024))
    return "Both simulators load the same Community folder. Create a Community2024 folder next to it for your MSFS "
           "2024 add-ons: Tarnwick will use it.";
  return std::nullopt;
}

// One simulator's card: a title with its visibility switch, the folder or the reason it is
// missing, a line on where the folder came from, and the buttons. The switch appears only once an
// add-ons folder is known, as there is nothing to hide before that.
ui::Element<Message> detection_card(const App& app, const Palette& p, Simulator sim) {
  const std::size_t s = at(sim), o = 1 - s;
  const auto& lib = *app.library;
  // A folder set in the preferences counts as chosen even when the library has no add-ons folder
  // for this simulator; the two are tested separately below.
  const bool chosen = (sim == Simulator::fs2024 ? app.prefs.dir_fs2024 : app.prefs.dir_fs2020).has_value();
  const auto& addons = lib.folders[s].addons;
  const auto& community = lib.folders[s].community;
  const bool hidden = sim == Simulator::fs2024 ? app.prefs.hide_fs2024 : app.prefs.hide_fs2020;

  auto title = ui::row({jost_text(short_name(sim), ui::Weight::SemiBold, 13, hidden ? p[5] : p[4])})
                   .spacing(10)
                   .align_y(ui::Vertical::Center);
  if (addons) {
    // The last visible simulator can't be hidden: with FS2024 shown and FS2020 hidden or without a
    // folder, FS2024's switch gets no handler. A hidden simulator is never locked, so it can
    // always be brought back.
    const bool locked = !hidden && (lib.hidden[o] || !lib.folders[o].addons);
    auto t = ui::Toggler(!hidden).size(16);
    // The style dims a locked toggle's gold itself.
    t.style(style::sim_toggle(p[2], p[5], p[6], p[8], hidden));
    if (!locked) t.on_toggle([sim](bool on) -> Message { return msg::SetSimulatorShown{sim, on}; });
    title.push(ui::Element<Message>(ui::AnyElement(t.widget())));
    title.push(text(hidden ? "Hidden in Tarnwick" : "Shown", 11, p[5]));
  }

  auto info = ui::column({title}).spacing(2).width(Length::fill());
  const Detection& problem = app.sim_detect_failures[s];
  // Both pointers look into the App's stored failure and are null when there is none or it is of
  // another kind; such cases fall through to the plain "Not detected" text.
  const sims::Unreadable* unreadable = problem ? std::get_if<sims::Unreadable>(&*problem) : nullptr;
  const sims::NoPath* no_path = problem ? std::get_if<sims::NoPath>(&*problem) : nullptr;
  // A known folder takes precedence over a recorded detection failure, so the failure is told only
  // when there is no folder to show.
  if (addons) {
    info.push(mono(sims::display_text(*addons), 11.5f, p[5]));
  } else if (unreadable || no_path) {
    // At least one pointer is set in this branch, so when `unreadable` is null `no_path` can be
    // dereferenced.
    const std::filesystem::path& file = unreadable ? unreadable->file : no_path->file;
    info.push(ui::column({text(unreadable ? "Not detected: Tarnwick can't read its UserCfg.opt."
                                          : "Not detected: its UserCfg.opt doesn't say where its packages are.",
                               11.5f, p[14]),
                          mono(sims::display_text(file), 11.5f, p[5]),
                          text("Choose its folder if you have it.", 11.5f, p[5])})
                  .spacing(3));
  } else {
    info.push(text("Not detected. Choose its folder if you have it.", 11.5f, p[5]));
  }
  if (chosen && addons) {
    std::error_code ec;
    // The overload with an error code keeps a disk error from throwing while the view is built; an
    // error returns false and so shows the same line as a missing folder. The disk is asked each
    // time the card is built.
    if (!std::filesystem::is_directory(*addons, ec))
      info.push(text("This folder no longer exists", 11, p[14]));
    else
      info.push(text("Chosen by you", 11, p[5]));
  } else if (chosen) {
    info.push(text("Chosen by you", 11, p[5]));
  } else if (addons) {
    // A suggested folder is either the Community folder itself, named by its last part, or another
    // one. For a path ending in Community the line reads "Suggested: your Community folder".
    if (community && *community == *addons) {
      const std::string last = addons->has_filename() ? sims::display_text(addons->filename()) : std::string();
      info.push(text("Suggested: your " + last + " folder", 11, p[5]));
    } else {
      info.push(text("Suggested: where your Community links lead", 11, p[5]));
    }
  }

  auto change = ui::button(jost_text("Change\u2026", ui::Weight::SemiBold, 13, p[4]))
                    .padding({8, 16})
                    .style(style::detection_card_button(p[2], p[6], p[7]))
                    .on_press(Message(msg::PickCommunityFolder{sim}));
  auto actions = ui::column({change}).spacing(6).align_x(ui::Horizontal::Right);
  // Going back to the suggestion means clearing the chosen folder, so the link is offered only
  // when there is one to clear.
  if (chosen) actions.push(widgets::link<Message>("Use suggestion", 11, p[8], msg::ClearCommunityFolder{sim}));
  return ui::row({info, actions}).spacing(12).align_y(ui::Vertical::Center).width(Length::fill());
}

// Builds the whole panel for an entrance value p from 0 to 1. Sections are pushed top to bottom,
// each after a divider; then the column is made scrollable, set on glass, anchored beside the rail
// and floated with a slight scale and rise.
ui::Element<Message> panel(const App& app, const Palette& base, float p) {
  // The fade is applied here, once, and the sections take their colours from `c`. Passing `base`
  // to one of them would make it appear at full strength while the others fade in.
  const Palette palette = faded_palette(base, p);
  const Palette& c = palette;
  auto header = ui::row({jost_text("SETTINGS", ui::Weight::SemiBold, 15, c[4]), ui::horizontal_space(),
                         widgets::close_button<Message>(15, c, msg::CloseSettings{})})
                    .align_y(ui::Vertical::Center)
                    .width(Length::fill());
  auto column = ui::column({ui::container(header).width(Length::fill()).padding({12, 12, 10, 20})});
  column.width(Length::fill());

  column.push(divider(c));
  column.push(section(
      c[5], "APPEARANCE",
      ui::row({theme_button(app, c, "Light", ThemeChoice::Light), theme_button(app, c, "Dark", ThemeChoice::Dark),
               theme_button(app, c, "Same as Windows", ThemeChoice::System)})
          .spacing(4)));

  // When Large doesn't fit, its button is disabled and the line below says why; Normal is always
  // available.
  const bool fits = large_fits(app);
  auto size =
      ui::column(
          {ui::row({zoom_button(app, c, "Normal", 1.0f, true), zoom_button(app, c, "Large", 1.25f, fits)}).spacing(4)})
          .spacing(6);
  if (!fits) size.push(text("This screen is too small for Large.", 11.5f, c[5]));
  column.push(divider(c));
  column.push(section(c[5], "INTERFACE SIZE", size));

  // FS2024's card comes first here, while the folders table lists FS2020 first.
  auto simulators = ui::column({detection_card(app, c, Simulator::fs2024), detection_card(app, c, Simulator::fs2020)})
                        .spacing(12)
                        .width(Length::fill());
  if (auto advice = advice_line(app)) simulators.push(text(*advice, 11.5f, c[14]));
  column.push(divider(c));
  column.push(section(c[5], "SIMULATORS", simulators));

  const std::vector<FolderRow> rows = folder_rows(app);
  // With no custom folders the divider goes along with the section, so no two dividers meet.
  if (!rows.empty()) {
    column.push(divider(c));
    column.push(section(c[5], "CUSTOM FOLDERS", folders_table(app, c, rows)));
  }

  column.push(divider(c));
  column.push(section(c[5], "SOUND EFFECTS",
                      ui::row({sound_button(app, c, "Off", 0.0f), sound_button(app, c, "Soft", 0.35f),
                               sound_button(app, c, "Normal", 0.7f), sound_button(app, c, "Loud", 1.0f)})
                          .spacing(4)));
  // The section appears only when TARNWICK_API is set in the environment, which is read each time
  // the panel is built.
  if (platform::env("TARNWICK_API")) {
    column.push(divider(c));
    column.push(section(c[5], "DEV", dev_block(app, c)));
  }

  // Over the blurred window picture the panel lets half of it through.
  const bool frosted = app.overlay_backdrop.has_value();
  // Fully open, the glass gets 0.5 over a blurred picture and 1 without one, where nothing softens
  // the window behind the text. The last argument stays p in both cases.
  auto body = ui::container(widgets::scroll(column, c)).width(460).style(style::glass_panel(c, frosted ? p / 2 : p, p));
  const widgets::VeilAnchor anchor = widgets::VeilAnchor::bottom_left({anchor_left(app), 98});
  // With no capture kept, overlay_snapshot gives null and `frosted` is false; both follow from
  // overlay_backdrop, so glass and blur agree.
  auto layered =
      widgets::modal_overlay(body, overlay_snapshot(app), 12, anchor, c.dark, p, widgets::ModalTint{c[1], 0.5f});
  // The scale grows from 0.985 at p = 0 to 1 at p = 1, passing 0.9925 halfway. The offset's lambda
  // holds p by value because it is called after this function has returned.
  return ui::float_layer(layered)
      .scale(0.985f + 0.015f * p)
      .offset([p](ui::Rect, ui::Rect) { return widgets::rise_offset(p); })
      .style(style::panel_float(p))
      .widget();
}

}  // namespace settings
