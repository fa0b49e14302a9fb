/*
 * Builds the jigsaw page's element tree: board, box grid or gallery, the cards over them, and the
 * card for the home page. The functions read the state through const references and return fresh
 * elements; user input comes back as messages, and the next build shows what their handling
 * changed. page_view picks the screen by mode and how_to_play supplies the modal card. Screens are
 * stacks in which a later push lies on top, so the order of pushes decides what covers what. Hover
 * easing is computed from stored instants at build time, so it advances with each rebuild.
 */
#include "jigsaw/view/view.h"

#include <algorithm>
#include <cmath>

#include "jigsaw/framing.h"
#include "jigsaw/list/list.h"
#include "jigsaw/list/unlock.h"
#include "jigsaw/view/canvases.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/event_mappers.h"
#include "widgets/fills.h"
#include "widgets/game_styles.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/modal.h"
#include "widgets/screen_buttons.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace jigsaw {

namespace {

using ui::Color;
using ui::Length;
using E = ui::Element<Message>;
constexpr float W = cut::board_width;
constexpr float H = cut::board_height;

constexpr std::string_view eye_icon =
    R"(<path d="M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)";
constexpr std::string_view eye_off_icon =
    R"(<path d="M3 3l18 18"/><path d="M10.6 5.1A10.9 10.9 0 0 1 12 5c6.4 0 10 7 10 7a17.6 17.6 0 0 1-3.2 4.2M6.6 6.6C3.9 8.4 2 12 2 12s3.6 7 10 7a10 10 0 0 0 5.4-1.6"/><path d="M9.9 9.9a3 3 0 0 0 4.2 4.2"/>)";
constexpr std::string_view pause_icon =
    R"(<rect x="6" y="5" width="4" height="14" rx="1" fill="black" stroke="none"/><rect x="14" y="5" width="4" height="14" rx="1" fill="black" stroke="none"/>)";
constexpr std::string_view lock_icon =
    R"(<rect x="5" y="11" width="14" height="10" rx="2" fill="black" stroke="none"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>)";

ui::Font courier() { return ui::Font{"Courier New", ui::Weight::Regular, ui::FontStyle::Normal}; }
ui::Text jost(std::string s, float size, Color c, ui::Weight w = ui::Weight::SemiBold) {
  return widgets::kit_text(std::move(s), widgets::jost(w), size, c);
}
ui::Text mono(std::string s, float size, Color c) { return widgets::kit_text(std::move(s), courier(), size, c); }
ui::Text plain(std::string s, float size, Color c) { return widgets::plain_text(std::move(s), size, c); }

Color cyan(float a = 1) { return Color::rgba(0.25f, 0.85f, 0.95f, a); }

// Rises from 0 to 1 in 0.18 seconds, fast at first: after 0.09 seconds t is 0.5 and the result 1 -
// 0.125 = 0.875. Later instants stay at 1, and no start time gives 0. Only the upper end of t is
// limited, so now must not lie before since.
float ease_in(std::optional<Instant> since, Instant now) {
  if (!since) return 0;
  const float t = std::min(std::chrono::duration<float>(now - *since).count() / 0.18f, 1.0f);
  return 1 - (1 - t) * (1 - t) * (1 - t);
}
// The mirror of ease_in: 0.125 after 0.09 seconds, then down to 0. Without a start time it is 0 as
// well, so a tile that was never hovered stays at rest.
float ease_out(std::optional<Instant> since, Instant now) {
  if (!since) return 0;
  const float t = std::min(std::chrono::duration<float>(now - *since).count() / 0.18f, 1.0f);
  return (1 - t) * (1 - t) * (1 - t);
}

// What a zoomable picture says under it: how to zoom, or the zoom it has.
std::string zoom_hint(float zoom) {
  // At 1 or below nothing is enlarged, so the label invites the user to scroll; above it, the zoom
  // is shown with one decimal, such as 2.5.
  if (zoom <= 1) return "SCROLL TO ZOOM";
  char buf[16];
  std::snprintf(buf, sizeof buf, "\u00D7%.1f", static_cast<double>(zoom));
  return buf;
}

E glass_chip(E content, const Palette& p) {
  return ui::container(content).height(44).padding({0, 16}).center_y().style(style::game_card(p));
}

E glass_button_of(E content, const Palette& p, Message m, float pad) {
  return ui::button(ui::container(content).height(Length::fill()).center_y())
      .height(44)
      .padding({0, pad})
      .style(style::frosted_tile(p))
      .on_press(std::move(m));
}

// A 1000-fold share of a bar, clamped to what a fill portion holds.
std::uint16_t thousandths(float v) {
  // 0.25 becomes 250. The clamp comes before the cast because converting a float that does not fit
  // the integer type is undefined.
  return static_cast<std::uint16_t>(std::clamp(std::trunc(1000 * v), 0.0f, 65535.0f));
}

// A bar of two parts side by side, `filled` : `rest` of its width.
E bar(std::uint16_t filled, std::uint16_t rest, float height, ui::ContainerStyleFn fill, ui::ContainerStyleFn track,
      float width) {
  // Both numbers are weights, not pixels: 250 beside 750 fills a quarter of the width.
  return ui::container(
             ui::row({ui::container(ui::space()).width(Length::fill_portion(filled)).height(height).style(fill),
                      ui::container(ui::space()).width(Length::fill_portion(rest)).height(height).style(track)}))
      .width(width);
}

E panel_button(std::string label, const Palette& p, Message m, bool accent) {
  auto text = jost(std::move(label), 12, accent ? p[1] : p[4]);
  return ui::button(ui::container(text).width(Length::fill()).height(Length::fill()).center())
      .width(Length::fill())
      .height(44)
      .padding({5, 10})
      .style(accent ? style::solid_button(p[4]) : style::frosted_tile(p))
      .on_press(std::move(m));
}

// The round button that walks through the solved boxes; with fewer than two
// a blank of its width keeps the row in place.
E step_button(std::size_t count, const Palette& p, const char* glyph, std::int32_t step) {
  if (count < 2) return ui::space().width(56).height(0);
  return ui::button(ui::container(jost(glyph, 26, p[4], ui::Weight::Medium))
                        .width(Length::fill())
                        .height(Length::fill())
                        .center())
      .width(56)
      .height(56)
      .padding({5, 10})
      .style(style::frosted_pill(p))
      .on_press(Message(msg::StepPicture{step}));
}

// A pointer area without handlers: the layers under it see no press, wheel
// turn or hover where it lies, though a release still ends a drag there.
E pointer_shield(E layer) { return ui::mouse_area(std::move(layer)); }

// The veil over a paused board or under a confirmation: it dims the page and
// keeps the pointer from everything under it.
E veil(bool dark) {
  return pointer_shield(ui::container(ui::space())
                            .width(Length::fill())
                            .height(Length::fill())
                            .style(style::fill(Color::black().with_alpha(dark ? 0.45f : 0.28f), 0)));
}

// What lies over the box list or the gallery under a card: the veil while a
// confirmation waits; the help card leaves the page undimmed, and a clear
// shield keeps presses beside the card from the tiles.
std::optional<E> under_card(const Jigsaw& j, const Palette& p) {
  // Tested first, so a waiting confirmation gets the veil even when card_shown is true as well.
  if (j.pressed_box) return veil(p.dark);
  if (j.card_shown()) return pointer_shield(ui::space().width(Length::fill()).height(Length::fill()));
  return std::nullopt;
}

// ---- Picture actions ------------------------------------------------------

// The download, wallpaper and backdrop buttons, for the caller's row; the
// compact form (the solved panel) has shorter labels than the full one (the gallery).
std::vector<E> picture_actions(const Jigsaw& j, const Palette& p, bool compact) {
  const auto boxes = list::boxes();
  const bool current = j.picture_box < boxes.size() && j.background == boxes[j.picture_box].slug;
  // The check mark tells that this box's picture is the current backdrop. Both states send
  // ToggleBackground, so the message itself does not say which way to switch.
  const std::string backdrop = current   ? "\u2713 TARNWICK BACKGROUND"
                               : compact ? "TARNWICK BACKGROUND"
                                         : "USE AS TARNWICK BACKGROUND";
  const auto action = [&](std::string label, Message m, bool lit) {
    auto text = jost(std::move(label), 12, lit ? Color::white() : p[4]);
    auto holder = ui::container(text).height(Length::fill()).center_y();
    // In the compact form text and button fill their space, so the buttons divide the panel's
    // width between them; in the full form no width is set and the padding is wider.
    if (compact) holder.width(Length::fill()).center_x();
    auto b = ui::button(holder).height(44).padding({0, compact ? 6.0f : 16.0f}).on_press(std::move(m));
    if (compact) b.width(Length::fill());
    b.style(style::frosted_toggle(p, lit));
    return E(b);
  };
  std::vector<E> out;
  out.push_back(action("DOWNLOAD", msg::SavePicture{}, false));
  out.push_back(action(compact ? "WALLPAPER" : "SET AS DESKTOP WALLPAPER", msg::SetWallpaper{}, false));
  out.push_back(action(backdrop, msg::ToggleBackground{}, current));
  return out;
}

// ---- Board screen ---------------------------------------------------------

E toolbar(const Jigsaw& j, const Board& b, const Palette& p, float page_width) {
  // The chips at the left show place, progress and time; the controls sit at the right. Below a
  // page width of 1000 the piece count and the progress bar are dropped, and below 1400 the
  // controls move to a second row.
  const JigsawBox& box = b.box();
  const std::size_t total = box.cols * box.rows;
  // Progress is counted in cells, since a group can hold many: a placed group of 12 adds 12 to a
  // total of cols * rows.
  const std::size_t placed = play::placed_cells(b.groups);
  const float r = total ? static_cast<float>(placed) / static_cast<float>(total) : 0;
  const bool wide = page_width >= 1000;
  auto crumbs = widgets::breadcrumb<Message>(
      {{"Games", Message(msg::Close{})}, {"ZI Ravozov", Message(msg::CloseBoard{})}}, p, 10);
  auto place =
      ui::row({crumbs, plain("\u203A", 12, p[5]), jost(box.title, 14, p[4])}).spacing(14).align_y(ui::Vertical::Center);
  if (wide) place.push(mono(std::to_string(total) + " PIECES", 13, p[5]));
  auto progress = ui::row({jost("PLACED", 10, p[5], ui::Weight::Medium),
                           mono(std::to_string(placed) + " / " + std::to_string(total), 15, p[4])})
                      .spacing(14)
                      .align_y(ui::Vertical::Center);
  // One is added to both shares so that neither weight is zero: with nothing placed they are 1 and
  // 1001, with all placed 1001 and 1.
  if (wide)
    progress.push(bar(1 + thousandths(r), 1 + thousandths(1 - r), 6, style::fill(p[8], 3), style::game_faint(p), 90));
  const Instant now = Clock::now();
  // The badge follows b.peeked, which is about the whole game, while the PICTURE button further
  // down follows b.peeking, the picture being shown right now.
  auto badge = ui::row({widgets::icon(b.peeked ? eye_icon : eye_off_icon, 15, b.peeked ? p[5] : p[8]),
                        jost(b.peeked ? "PEEKED" : "NO PEEK", 11, b.peeked ? p[5] : p[8])})
                   .spacing(6)
                   .align_y(ui::Vertical::Center);
  auto time = ui::row({jost("TIME", 10, p[5], ui::Weight::Medium), mono(time_text(b.play_time(now)), 15, p[4]), badge})
                  .spacing(14)
                  .align_y(ui::Vertical::Center);
  auto left = ui::row({glass_chip(place, p), glass_chip(progress, p), glass_chip(time, p)})
                  .spacing(12)
                  .align_y(ui::Vertical::Center);

  const Color pic = b.peeking ? p[4] : p[5];
  auto picture =
      glass_button_of(ui::row({widgets::icon(b.peeking ? eye_icon : eye_off_icon, 18, pic), jost("PICTURE", 11, pic)})
                          .spacing(8)
                          .align_y(ui::Vertical::Center),
                      p, msg::TogglePeek{}, 14);
  // Written by TableCanvas::draw, so it is the table's size from its last frame and not a result
  // of this layout.
  const ui::Size view = *b.view_size;
  const float fit = fit_zoom(view);
  const float zoom = b.camera ? b.camera->zoom : fit;
  // The zoom is shown relative to the fitted view: 0.9 with a fit of 0.6 reads 150 %. The lower
  // limit on fit keeps the division finite when fit is 0, and a board without a camera is the
  // fitted view itself, hence 100.
  const long percent = b.camera ? std::lround(zoom / std::max(fit, 0.000001f) * 100) : 100;
  auto step = [&](const char* label, float s) {
    return ui::button(jost(label, 16, p[5], ui::Weight::Medium))
        .padding({0, 8})
        .style(style::ghost_button(p[7], 6))
        .on_press(Message(msg::ZoomStep{s}));
  };
  auto zoom_chip =
      glass_chip(ui::row({step("\u2212", -1), mono(std::to_string(percent) + " %", 13, p[4]), step("+", 1)})
                     .spacing(6)
                     .align_y(ui::Vertical::Center),
                 p);
  auto help = glass_button_of(jost("?", 16, p[4]), p, msg::ShowHelp{}, 15);
  auto pause = glass_button_of(widgets::icon(pause_icon, 16, p[4]), p, msg::Pause{}, 13);
  auto right = ui::row({picture, zoom_chip, help, pause}).spacing(12).align_y(ui::Vertical::Center);
  E arranged;
  if (page_width >= 1400)
    arranged = ui::row({left, ui::horizontal_space(), right}).spacing(12).align_y(ui::Vertical::Center);
  else
    arranged =
        ui::column({left, ui::container(right).width(Length::fill()).align_x(ui::Horizontal::Right)}).spacing(10);
  (void)j;
  return ui::container(arranged).width(Length::fill()).padding(14);
}

// A thumbnail in the bottom right corner that grows while minimap_open is set. The area only
// reports: press, hover, movement and wheel go out as messages, and their handling decides whether
// it is open, pinned or zoomed. The minimap_ fields used here belong to this preview, not to
// MinimapCanvas.
E box_preview(const Jigsaw& j, const Board& b, const Palette& p) {
  const bool open = j.minimap_open;
  // Both sizes are 16 : 9, as 520 * 9 / 16 is 292.5 and 200 * 9 / 16 is 112.5.
  const float w = open ? 520 : 200, h = open ? 292.5f : 112.5f;
  // A blank of the same size stands in until a picture is there, so the card keeps its shape and
  // its hover area.
  E picture = ui::space().width(w).height(h);
  // The zoomable crop needs the full picture. Without it the open card falls through to the
  // thumbnail, at the large size.
  if (open && b.full_picture) {
    const ui::Rect crop = preview_crop(j.minimap_zoom, j.minimap_focus, b.full_size);
    picture = ui::image(*b.full_picture)
                  .width(w)
                  .height(h)
                  .content_fit(ui::ContentFit::Fill)
                  .crop(crop)
                  .border_radius(ui::Radius(8));
  } else if (b.box_index < j.thumbs.size() && j.thumbs[b.box_index]) {
    picture = ui::image(*j.thumbs[b.box_index])
                  .width(w)
                  .height(h)
                  .content_fit(ui::ContentFit::Cover)
                  .border_radius(ui::Radius(8));
  }
  const std::string hint = zoom_hint(j.minimap_zoom);
  std::string caption = j.minimap_pinned ? "PINNED \u00B7 " + hint + " \u00B7 CLICK TO UNPIN"
                        : open           ? "THE BOX \u00B7 " + hint + " \u00B7 CLICK TO PIN"
                                         : "THE BOX";
  auto label = ui::container(ui::container(jost(std::move(caption), 9, j.minimap_pinned ? Color::white() : p[4]))
                                 .padding({3, 8})
                                 .style(style::game_toggle(p, j.minimap_pinned)))
                   .padding(7);
  auto card = ui::mouse_area(ui::container(ui::stack({picture, label})).style(style::game_frame(p, 8)))
                  .on_press(Message(msg::MinimapPin{}));
  // When open, the margin lies inside the hover area, with 14 at the right and bottom and 28 at
  // the other two sides, so the pointer may stray a little without an exit message. When closed,
  // the outer container supplies the same 14, which keeps the card's bottom right corner in place.
  auto area =
      ui::mouse_area(ui::container(card).padding(open ? ui::Padding{28, 14, 14, 28} : ui::Padding{0}))
          .on_enter(Message(msg::MinimapHover{true}))
          .on_exit(Message(msg::MinimapHover{false}))
          .on_move([](ui::Point at) { return Message(msg::MinimapPoint{at}); })
          .on_scroll([](ui::mouse::WheelScrolled d) { return Message(msg::MinimapWheel{widgets::wheel_step(d)}); });
  return ui::container(area)
      .width(Length::fill())
      .height(Length::fill())
      .padding(open ? ui::Padding{0} : ui::Padding{14})
      .align_x(ui::Horizontal::Right)
      .align_y(ui::Vertical::Bottom);
}

// Lies over the finished board near the bottom, so the picture stays in view above it. It shows
// b.elapsed, the stored time, and not the running play_time of the toolbar.
E solved_panel(const Jigsaw& j, const Board& b, const Palette& p) {
  const JigsawBox& box = b.box();
  auto col = ui::column({jost("SOLVED", 22, p[8]), plain(box.title + "  \u00B7  " + time_text(b.elapsed), 13, p[4])})
                 .spacing(8)
                 .align_x(ui::Horizontal::Center)
                 .width(540);
  if (!b.peeked)
    col.push(ui::row({widgets::icon(eye_off_icon, 16, p[8]), jost("NO PEEK: you never lit the picture", 12, p[8])})
                 .spacing(8)
                 .align_y(ui::Vertical::Center));
  // Either record, both or neither can be new; both share one line with a dot between them, and
  // with neither the line is left out.
  std::vector<std::string> best;
  if (b.new_best) best.push_back("NEW BEST TIME");
  if (b.new_best_peekless) best.push_back("NEW NO PEEK BEST");
  if (!best.empty())
    col.push(widgets::kit_text(best.size() == 2 ? best[0] + "  \u00B7  " + best[1] : best[0], widgets::courier_bold(),
                               13, p[8]));
  col.push(ui::space().height(6));
  auto actions = ui::row().spacing(8).width(Length::fill());
  // The loop keeps the returned vector alive until it ends, so its elements can be moved into the
  // row.
  for (E& a : picture_actions(j, p, true)) actions.push(std::move(a));
  col.push(actions);
  col.push(ui::row({panel_button("OPEN IN GALLERY", p, msg::ViewSolvedPicture{}, false),
                    panel_button("BACK TO THE BOXES", p, msg::CloseBoard{}, true)})
               .spacing(8)
               .width(Length::fill()));
  return ui::container(ui::container(col).padding({26, 30}).style(style::floating_card(p[1], p[6])))
      .width(Length::fill())
      .height(Length::fill())
      .padding({0, 0, 40, 0})
      .center_x()
      .align_y(ui::Vertical::Bottom);
}

// Layers from the bottom: table, hatching, toolbar, box preview, then a notice or the minimap,
// then the veil and the solved panel. The veil has to follow everything a paused player must not
// reach.
E board_screen(const Jigsaw& j, const Board& b, const Palette& p, float page_width) {
  ui::Stack stack;
  stack.width(Length::fill()).height(Length::fill());
  stack.push(ui::canvas_widget(TableCanvas(b, p)).width(Length::fill()).height(Length::fill()));
  // The phase runs 0, 3, 6 and back to 0 as nudge_count goes up, so each nudge shifts the
  // hatching.
  stack.push(ui::canvas_widget(HatchCanvas(b, static_cast<float>((3 * j.nudge_count) % 9), p))
                 .width(Length::fill())
                 .height(Length::fill()));
  stack.push(toolbar(j, b, p, page_width));
  stack.push(box_preview(j, b, p));
  const ui::Size view = *b.view_size;
  const float fit = fit_zoom(view);
  // Without a camera zoom equals fit, so the minimap test below fails: the minimap shows up once
  // the zoom is more than 1.2 times the fit, and needs a view size that has been set.
  const float zoom = b.camera ? b.camera->zoom : fit;
  const char* failure = "The picture couldn't be loaded. Check your connection, then try again.";
  // The notice takes the place of the minimap, and a failure wins over the loading text when both
  // flags are set.
  if (b.loading || b.render_failed) {
    stack.push(ui::container(glass_chip(jost(b.render_failed ? failure : "Opening the box\u2026", 14, p[4]), p))
                   .width(Length::fill())
                   .height(Length::fill())
                   .center());
  } else if (view.width > 0 && zoom > 1.2f * fit) {
    // 190 divided by the aspect of the area the minimap covers. MinimapCanvas::draw scales by the
    // same 1.66 and 2.14, so its horizontal and vertical scales come out equal; a change in one
    // place needs the other.
    const float mh = 190 / ((W * 1.66f) / (H * 2.14f));
    stack.push(ui::container(ui::canvas_widget(MinimapCanvas(b, p)).width(190).height(mh))
                   .width(Length::fill())
                   .height(Length::fill())
                   .padding(14)
                   .align_x(ui::Horizontal::Left)
                   .align_y(ui::Vertical::Bottom));
  }
  // Pushed after the toolbar and the preview, so a pause covers them too; the solved panel comes
  // later and stays clear of the veil.
  if (b.paused || b.interrupted) stack.push(veil(p.dark));
  if (b.solved) stack.push(solved_panel(j, b, p));
  return stack;
}

// ---- Box grid -------------------------------------------------------------

struct LevelText {
  JigsawLevel level;
  const char* name;
  const char* line;
};
// The order here is the order of the sections in box_grid, which skips a level that has no boxes.
constexpr LevelText levels[] = {
    {JigsawLevel::Easy, "EASY", "A first box to warm up"},
    {JigsawLevel::Medium, "MEDIUM", "Fewer landmarks, more patience"},
    {JigsawLevel::Hard, "HARD", "Gradients, night and camouflage"},
    {JigsawLevel::Expert, "EXPERT", "Five hundred pieces, for long evenings"},
    {JigsawLevel::Extreme, "EXTREME", "A thousand pieces and more"},
};

E chip(std::string label, Color text, Color background, std::optional<Color> border) {
  return ui::container(jost(std::move(label), 10, text)).padding({3, 9}).style(style::badge(background, border, 7));
}

// A tile is in one of four states, tested in this order for badge and status line: locked, solved,
// in play, new. The picture and the click weigh them differently, since a solved box can have a
// game running again.
E box_tile(const Jigsaw& j, std::size_t i, const Palette& p, float tile_w) {
  const auto boxes = list::boxes();
  const JigsawBox& box = boxes[i];
  const Instant now = Clock::now();
  // An empty optional means the box is open. all_unlocked skips the test; otherwise lock_state
  // gets a way to ask which boxes are solved, and its result carries the solved and needed counts
  // shown below.
  std::optional<list::BoxLock> lock;
  if (!j.all_unlocked) lock = list::lock_state(boxes, box.level, [&](std::size_t k) { return j.is_solved(k); });
  const bool locked = lock.has_value();
  // Records are keyed by slug, not by position in the list. The pointer reaches into j.saves and
  // is used during this build only.
  const Solved* solved = nullptr;
  if (auto it = j.saves.solved.find(box.slug); it != j.saves.solved.end()) solved = &it->second;
  const auto play = j.resumable_play(i);
  // h is the hover strength from 0 to 1. The tile under the pointer eases in, the one left last
  // eases out, and the others and locked tiles stay at 0.
  float h = 0;
  if (!locked) {
    if (j.hovered_box == i)
      h = ease_in(j.hover_changed_at, now);
    else if (j.last_hovered_box == i)
      h = ease_out(j.last_hover_left_at, now);
  }
  const float s = 1 + 0.07f * h;
  const float ph = tile_w * 9 / 16;
  const ui::Radius picture_radius{0, 0, 10, 10};
  std::optional<ui::ImageHandle> handle;
  bool preview = false;
  // A game in progress shows its preview, but hovering swaps in the box picture. The chosen
  // thumbnail slot can itself be empty, and then the plain placeholder is drawn.
  if (play && j.hovered_box != i && i < j.previews.size() && j.previews[i]) {
    handle = j.previews[i];
    preview = true;
  } else if (!locked && i < j.thumbs.size()) {
    handle = j.thumbs[i];
  } else if (locked && i < j.card_pictures.size()) {
    handle = j.card_pictures[i];
  }
  ui::Stack pic;
  pic.width(tile_w).height(ph);
  if (!handle) {
    pic.push(ui::container(ui::space()).width(tile_w).height(ph).style(style::fill_corners(p[2], picture_radius)));
  } else {
    // The ground has the colours draw_table gives the board area, so a preview with see-through
    // parts looks like the table.
    if (preview)
      pic.push(ui::container(ui::space())
                   .width(tile_w)
                   .height(ph)
                   .style(style::fill_corners(p.dark ? Color::rgba(14 / 255.f, 14 / 255.f, 17 / 255.f, 1)
                                                     : Color::rgba(219 / 255.f, 215 / 255.f, 206 / 255.f, 1),
                                              picture_radius)));
    auto img =
        ui::image(*handle).width(tile_w).height(ph).content_fit(ui::ContentFit::Fill).border_radius(picture_radius);
    if (!locked) {
      // Zooms the picture inside a tile of fixed size by cutting from its middle, and takes it to
      // be 640 by 360. At full hover s is 1.07, so the cut is 598 by 336 starting at 21, 12; at
      // rest it is the whole picture.
      const float cw = std::round(640 / s), ch = std::round(360 / s);
      img.crop({std::floor((640 - cw) / 2), std::floor((360 - ch) / 2), cw, ch});
    }
    pic.push(img);
  }
  if (locked) {
    pic.push(ui::container(
                 widgets::icon(lock_icon, 34,
                               p.dark ? Color::rgba(0.94f, 0.93f, 0.9f, 0.9f) : Color::rgba(0.2f, 0.2f, 0.2f, 0.8f)))
                 .width(Length::fill())
                 .height(Length::fill())
                 .center());
  } else if (solved) {
    auto row = ui::row({chip("SOLVED", Color::white(), p[8], std::nullopt), ui::horizontal_space()});
    if (solved->no_peek)
      row.push(ui::container(widgets::icon(eye_off_icon, 18, p[8])).padding(7).style(style::dark_panel(p[8])));
    pic.push(ui::container(row).width(Length::fill()).padding(10));
  } else if (play) {
    const float r = static_cast<float>(play::placed_cells(play->groups)) / static_cast<float>(box.cols * box.rows);
    pic.push(ui::container(bar(thousandths(r), thousandths(1 - r), 4, style::fill(p[8], 0),
                               style::solid(style::Solid::BoxListVeil), tile_w))
                 .width(Length::fill())
                 .height(Length::fill())
                 .align_y(ui::Vertical::Bottom));
  } else {
    pic.push(ui::container(chip("NEW", cyan(), Color::rgba(0.07f, 0.07f, 0.08f, 0.85f), cyan())).padding(10));
  }

  char number[16];
  std::snprintf(number, sizeof number, "#%02zu", i + 1);
  auto top = ui::row({mono(number, 12, p[5]), ui::horizontal_space(),
                      mono(std::to_string(box.cols * box.rows) + " PIECES", 12, p[5])});
  E status;
  if (locked) {
    // One solved of four needed gives weights of 250 and 750. A lock that needs nothing counts as
    // 0 instead of dividing by zero.
    const float q = lock->needed ? static_cast<float>(lock->solved) / static_cast<float>(lock->needed) : 0;
    status =
        ui::column({ui::row({widgets::icon(lock_icon, 12, p[5]), plain(list::unlock_hint(boxes, box.level), 12, p[5])})
                        .spacing(6)
                        .align_y(ui::Vertical::Center),
                    ui::row({ui::container(bar(thousandths(q), thousandths(1 - q), 4, style::tint(p[8], 0.7f, 2),
                                               style::tint(p[4], 0.08f, 0), tile_w - 80)),
                             mono(std::to_string(lock->solved) + "/" + std::to_string(lock->needed), 12, p[5])})
                        .spacing(8)
                        .align_y(ui::Vertical::Center)})
            .spacing(6);
  } else if (solved) {
    auto row = ui::row({plain("Best " + time_text(solved->secs), 11, p[11])}).spacing(6);
    // The No peek time is written out only if it differs from the best time. The texts are
    // compared and not the seconds, so a difference that time_text does not show is not shown here
    // either.
    if (auto pk = best_peekless(*solved)) {
      const std::string a = time_text(*pk);
      row.push(jost(a == time_text(solved->secs) ? "\u00B7 NO PEEK" : "\u00B7 NO PEEK " + a, 11, p[8]));
    }
    status = row;
  } else if (play) {
    status = plain(std::to_string(play::placed_cells(play->groups)) + " / " + std::to_string(box.cols * box.rows) +
                       " placed  \u00B7  " + time_text(play->elapsed),
                   12, p[4]);
  } else {
    status = plain("Ready, open the box", 12,
                   p.dark ? Color::rgba(64 / 255.f, 217 / 255.f, 242 / 255.f, 1)
                          : Color::rgba(10 / 255.f, 132 / 255.f, 160 / 255.f, 1));
  }
  auto text =
      ui::container(ui::column({top, jost(box.title, 15, locked ? p[5] : p[4], ui::Weight::Medium), status}).spacing(6))
          .padding({10, 12});
  auto body = ui::container(ui::column({pic, text})).width(tile_w).style(style::lift_card(p[4], h, p, 10));
  // The picture covers the card's own border; the same border drawn again on
  // top keeps the outline and its hover colour all around the tile.
  auto rim =
      ui::container(ui::space()).width(Length::fill()).height(Length::fill()).style(style::lift_outline(p[4], h, p));
  auto area =
      ui::mouse_area(ui::stack({body, rim})).on_enter(Message(msg::HoverBox{i})).on_exit(Message(msg::LeaveBox{i}));
  // A locked tile gets no press handler. A solved box opens in the gallery, unless a game is under
  // way in it again; that one sends OpenBox, like a new box.
  if (!locked) {
    if (solved && !play)
      area.on_press(Message(msg::OpenPicture{i}));
    else
      area.on_press(Message(msg::OpenBox{i}));
  }
  return area;
}

E box_grid(const Jigsaw& j, const Palette& p, float page_width) {
  const auto boxes = list::boxes();
  std::size_t solved = 0, no_peek = 0;
  // The two counts have different sources: solved boxes are counted over the list, No peek badges
  // over the saved records, which are not matched against the list.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (j.is_solved(i)) ++solved;
  for (const auto& [slug, rec] : j.saves.solved)
    if (rec.no_peek) ++no_peek;
  auto stats = ui::row({}).spacing(24).align_y(ui::Vertical::Center);
  if (no_peek > 0)
    stats.push(ui::row({widgets::icon(eye_off_icon, 16, p[8]), mono(std::to_string(no_peek) + " NO PEEK", 13, p[8])})
                   .spacing(8)
                   .align_y(ui::Vertical::Center));
  stats.push(mono(std::to_string(solved) + " / " + std::to_string(boxes.size()) + " SOLVED", 13, p[5]));
  stats.push(ui::button(ui::container(jost("?  HOW TO PLAY", 12, p[4])).height(Length::fill()).center_y())
                 .height(44)
                 .padding({0, 16})
                 .style(style::frosted_tile(p))
                 .on_press(Message(msg::ShowHelp{})));
  auto column =
      ui::column(
          {widgets::breadcrumb<Message>({{"Games", Message(msg::Close{})}, {"ZI Ravozov", std::nullopt}}, p, 12),
           ui::row({jost("ZI RAVOZOV", 39, p[4]), ui::horizontal_space(), stats}).align_y(ui::Vertical::Center),
           plain("Pictures of the fleet, one box each. Solve them at your pace: every piece stays where you left it.",
                 15, p[5])})
          .spacing(12);
  // 60 is the padding of 30 at both sides further down. A page of 1400 gives min(1400, 1260) - 60
  // = 1200, so five columns with four gaps of 16 and tiles of (1200 - 64) / 5 = 227.2.
  const float w = std::min(page_width, 1260.0f) - 60;
  const std::size_t c = w < 760 ? 3 : w < 1000 ? 4 : 5;
  const float tile_w = (w - 16 * static_cast<float>(c - 1)) / static_cast<float>(c);
  for (const LevelText& level : levels) {
    const auto indices = list::level_indices(boxes, level.level);
    if (indices.empty()) continue;
    column.push(ui::space().height(14));
    column.push(
        ui::row({jost(level.name, 15, p[4]), plain(level.line, 12, p[5])}).spacing(14).align_y(ui::Vertical::Center));
    // Takes c boxes per row: 12 boxes in 5 columns make rows of 5, 5 and 2. Tiles have a set
    // width, so a short last row keeps their size and leaves its end empty.
    for (std::size_t k = 0; k < indices.size(); k += c) {
      auto row = ui::row({}).spacing(16);
      for (std::size_t m = k; m < std::min(k + c, indices.size()); ++m) row.push(box_tile(j, indices[m], p, tile_w));
      column.push(row);
    }
  }
  auto padded = ui::container(ui::container(column).padding({30, 30, 40, 30}).max_width(1260).width(Length::fill()))
                    .width(Length::fill())
                    .center_x();
  return ui::scrollable(padded)
      .id("jigsaw-boxes")
      .width(Length::fill())
      .height(Length::fill())
      .vertical_scrollbar({10, 0, 10, std::nullopt})
      .style(style::scrollbar(p[5], p[4].a));
}

// ---- Picture (gallery) ----------------------------------------------------

// The gallery: one solved box's picture, large, with its record, PLAY AGAIN
// and the picture actions.
E picture_screen(const Jigsaw& j, const Palette& p, ui::Size page) {
  const auto boxes = list::boxes();
  // Null when picture_box is not a valid index; the title is then empty and the record is left
  // out.
  const JigsawBox* box = j.picture_box < boxes.size() ? &boxes[j.picture_box] : nullptr;
  std::vector<std::size_t> gallery;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (j.is_solved(i)) gallery.push_back(i);
  const auto at = std::find(gallery.begin(), gallery.end(), j.picture_box);
  // Counts from 1 within the solved boxes, which are in list order: with boxes 2, 5 and 9 solved,
  // box 5 shows 2 / 3. A box that is not among them shows 0.
  const std::size_t position = at == gallery.end() ? 0 : static_cast<std::size_t>(at - gallery.begin()) + 1;

  auto info = ui::row({jost("SOLVED", 10, p[5], ui::Weight::Medium), jost(box ? box->title : "", 14, p[4])})
                  .spacing(14)
                  .align_y(ui::Vertical::Center);
  if (box) {
    info.push(mono(std::to_string(box->cols * box->rows) + " PIECES", 13, p[5]));
    if (auto it = j.saves.solved.find(box->slug); it != j.saves.solved.end()) {
      info.push(plain("Best " + time_text(it->second.secs), 13, p[11]));
      if (auto pk = best_peekless(it->second)) {
        const std::string t = time_text(*pk);
        info.push(jost(t == time_text(it->second.secs) ? "\u00B7 NO PEEK" : "\u00B7 NO PEEK " + t, 13, p[8]));
      }
    }
  }
  auto crumbs = widgets::breadcrumb<Message>(
      {{"Games", Message(msg::Close{})}, {"ZI Ravozov", Message(msg::ClosePicture{})}}, p, 10);
  auto top = ui::row({glass_chip(crumbs, p), glass_chip(info, p), ui::horizontal_space(),
                      mono(std::to_string(position) + " / " + std::to_string(gallery.size()), 13, p[5])})
                 .spacing(14)
                 .align_y(ui::Vertical::Center);

  const ui::Size size = gallery_picture_size(page);
  E image = ui::space().width(size.width).height(size.height);
  // The full picture is cropped to the zoom and focus. While there is none, the thumbnail fills
  // the same frame, and the zoom does not affect it.
  if (j.picture) {
    image = ui::image(*j.picture)
                .width(size.width)
                .height(size.height)
                .content_fit(ui::ContentFit::Fill)
                .crop(gallery_crop(j.picture_zoom, j.picture_focus, j.picture_size))
                .border_radius(ui::Radius(10));
  } else if (j.picture_box < j.thumbs.size() && j.thumbs[j.picture_box]) {
    image = ui::image(*j.thumbs[j.picture_box])
                .width(size.width)
                .height(size.height)
                .content_fit(ui::ContentFit::Cover)
                .border_radius(ui::Radius(10));
  }
  auto hint_tag =
      ui::container(
          ui::container(jost(zoom_hint(j.picture_zoom), 9, p[4])).padding({3, 8}).style(style::game_toggle(p, false)))
          .padding(10);
  // Copied as plain floats because the handler runs after this function has returned. It sends a
  // fraction of the picture: 400 across a width of 800 is 0.5.
  const float fw = size.width, fh = size.height;
  auto framed =
      ui::mouse_area(ui::container(ui::stack({image, hint_tag})).style(style::game_frame(p, 10)))
          .on_move([fw, fh](ui::Point at) {
            return Message(msg::PicturePoint{at.x / fw, at.y / fh});
          })
          .on_scroll([](ui::mouse::WheelScrolled d) { return Message(msg::PictureWheel{widgets::wheel_step(d)}); });
  auto middle = ui::container(ui::row({step_button(gallery.size(), p, "\u2039", -1), framed,
                                       step_button(gallery.size(), p, "\u203A", 1)})
                                  .spacing(14)
                                  .align_y(ui::Vertical::Center))
                    .width(Length::fill())
                    .height(Length::fill())
                    .center();
  // Sends PressBox where the grid sends OpenBox; a pressed box is what card_for words its
  // play-again question for.
  auto again = ui::button(ui::container(jost("PLAY AGAIN", 12, p[1])).height(Length::fill()).center_y())
                   .height(44)
                   .padding({0, 18})
                   .style(style::solid_button(p[4]))
                   .on_press(Message(msg::PressBox{j.picture_box}));
  auto actions = ui::row({again}).spacing(12).align_y(ui::Vertical::Center);
  for (E& a : picture_actions(j, p, false)) actions.push(std::move(a));
  auto bottom = ui::container(actions).width(Length::fill()).center_x();
  ui::Stack stack;
  stack.width(Length::fill()).height(Length::fill());
  stack.push(ui::container(ui::column({top, middle, bottom}).spacing(10)).width(Length::fill()).height(Length::fill()));
  // Pushed last, so it covers the buttons; the card itself comes from how_to_play, outside this
  // stack.
  if (auto cover = under_card(j, p)) stack.push(std::move(*cover));
  return stack;
}

// ---- Help, pause and confirmations ---------------------------------------

E key_cap(std::string k, const Palette& p) {
  return ui::container(widgets::kit_text(std::move(k), courier(), 12, p[4]).line_height(1.3f))
      .padding({3, 8})
      .style(style::chip(p[2], p[6]));
}

E heading(std::string text, float size, Color c) { return jost(std::move(text), size, c).line_height(1.3f); }

// The card's column padded and scrollable, in the glass card over the frosted window, rising
// into place with p and centred in the page area beside the rail. It casts no drop shadow: the
// modal shadow's wide blur under a card this size costs the software renderer some 12 MiB.
E wrap_card(E column, const Palette& p, const widgets::SharedSnapshot& backdrop, float progress, float rail) {
  // The scroll area lies inside the card, so a long text such as the help moves within its frame
  // on a low window.
  auto body = widgets::scroll(ui::container(std::move(column)).padding({26, 30}), p);
  auto card = ui::container(std::move(body)).style(style::modal_card(p, progress, backdrop ? 0.5f : 1.f));
  // The page area starts right of the rail, so its centre lies half a rail width right of the
  // window's: 40 for a rail of 80. The left padding below moves the card by the same amount.
  auto layered = widgets::modal_layers(card, backdrop, 14, widgets::VeilAnchor::center_offset({rail / 2, 0}), p.dark,
                                       progress, widgets::ModalTint{p[1], 0.5f});
  // The scale goes from 0.985 to 1 while progress goes from 0 to 1; halfway it is 0.9925.
  auto scaled = ui::float_layer(layered)
                    .offset([progress](ui::Rect, ui::Rect) { return widgets::rise_offset(progress); })
                    .scale(0.985f + 0.015f * progress)
                    .widget();
  return ui::container(E(scaled)).width(Length::fill()).height(Length::fill()).padding({24, 0, 24, rail}).center();
}

// These rows describe behaviour coded elsewhere, such as the buttons in TableCanvas::update and
// the zoom at which board_screen shows the minimap, so a change there needs its row changed too.
E how_to_play_card(const Palette& p) {
  auto section = [&](const char* title) { return heading(title, 12, p[8]); };
  auto col = ui::column({heading("HOW TO PLAY", 22, p[4]),
                         ui::space().height(6),
                         section("THE TABLE"),
                         key_row({"Wheel"}, "Zoom, under the pointer", p),
                         key_row({"Right drag", "Wheel drag"}, "Move the table", p),
                         key_row({"Minimap"}, "Click or drag to go there, once zoomed in", p),
                         ui::space().height(4),
                         section("PIECES"),
                         key_row({"Drag"}, "Move a piece. Touching neighbours snap together", p),
                         key_row({"Drag on empty"}, "Select several pieces with a box", p),
                         key_row({"Ctrl + click"}, "Add a piece to the selection, or remove it", p),
                         key_row({"Click on empty", "Esc"}, "Clear the selection", p),
                         key_row({"Shake"}, "Shake a held selection to line it up in a grid", p),
                         key_row({"Table edge"}, "Hold a piece there to scroll the table", p),
                         key_row({"Red hatching"}, "Pieces hidden under a group: move the group off them", p),
                         ui::space().height(4),
                         section("THE BOARD"),
                         key_row({"Edge piece"}, "A group locks in with an edge piece, or next to a locked one", p),
                         key_row({"Picture"}, "Show the picture on the board (no No peek badge then)", p),
                         key_row({"The box"}, "Hover to enlarge, scroll to zoom, click to pin", p),
                         ui::space().height(10),
                         ui::container(ui::container(filled_button("Got it", msg::HideHelp{}, p)).width(220))
                             .width(Length::fill())
                             .center_x()})
                 .spacing(9)
                 .width(640);
  return col;
}

// Start over and Close the box send Ask messages, since card_for has a question for each of them.
// The other buttons have no question there.
E pause_card(const Palette& p) {
  return ui::column({heading("PAUSED", 22, p[4]), plain("Every piece stays where it is.", 12, p[5]).line_height(1.3f),
                     ui::space().height(10), filled_button("Resume", msg::Resume{}, p),
                     outlined_button("How to play", msg::ShowHelp{}, p),
                     outlined_button("Start over", msg::AskRestart{}, p),
                     outlined_button("Close the box", msg::AskClose{}, p),
                     outlined_button("Back to the boxes", msg::CloseBoard{}, p),
                     outlined_button("Quit to Games", msg::Close{}, p)})
      .spacing(8)
      .width(280)
      .align_x(ui::Horizontal::Center);
}

// A string_view, so callers wrap it in std::string before joining it to other text.
constexpr std::string_view kept_note = "Your best times and badges are kept.";

// Turns the card that shown_card names into its content; an empty result means no modal. It relies
// on shown_card: Pause requires that a board is set, and the last case requires pressed_box,
// because both are dereferenced here.
std::optional<E> card_for(const Jigsaw& j, const Palette& p) {
  const auto card = j.shown_card();
  if (!card) return std::nullopt;
  if (*card == Jigsaw::Card::Help) return how_to_play_card(p);
  if (*card == Jigsaw::Card::Pause) {
    // The pause card has pages of its own: the menu, and the two questions its buttons lead to.
    switch (j.board->pause_card) {
      case PauseCard::Menu:
        return pause_card(p);
      case PauseCard::StartOver:
        return confirm_dialog("START OVER?",
                              "All the pieces go back in the box and get shuffled again. " + std::string(kept_note),
                              "Start over", msg::Restart{}, p);
      default:
        return confirm_dialog("CLOSE THE BOX?", "All the pieces go back in the box, as new. " + std::string(kept_note),
                              "Close the box", msg::Abandon{}, p);
    }
  }
  const auto boxes = list::boxes();
  // An index outside the list gives no card, so no title is read past the end.
  if (*j.pressed_box >= boxes.size()) return std::nullopt;
  return confirm_dialog("PLAY AGAIN?",
                        "You already solved " + boxes[*j.pressed_box].title +
                            ". Your best times stay unless you beat them, and badges are never lost.",
                        "Play again", msg::ReleaseBox{}, p);
}

}  // namespace

ui::Element<Message> key_row(std::vector<std::string> keys, std::string description, const Palette& p) {
  auto caps = ui::row({}).spacing(6).align_y(ui::Vertical::Center);
  // Keys are alternatives: the word goes before each cap but the first, as in Right drag or Wheel
  // drag.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) caps.push(plain("or", 11, p[5]));
    caps.push(key_cap(keys[i], p));
  }
  return ui::row({ui::container(caps).width(230), plain(std::move(description), 13, p[4]).line_height(1.3f)})
      .spacing(12)
      .align_y(ui::Vertical::Center);
}

ui::Element<Message> filled_button(std::string label, Message message, const Palette& p) {
  auto text = jost(std::move(label), 13, p[1]).line_height(1.3f);
  return ui::button(ui::container(text).width(Length::fill()).center_x())
      .width(Length::fill())
      .padding({10, 18})
      .style(style::inverse_button(p[4]))
      .on_press(std::move(message));
}

ui::Element<Message> outlined_button(std::string label, Message message, const Palette& p) {
  auto text = jost(std::move(label), 12, p[4]);
  return ui::button(ui::container(text).width(Length::fill()).center_x())
      .width(Length::fill())
      .padding({8, 16})
      .style(style::outline_button(p[6], p[7]))
      .on_press(std::move(message));
}

// The caller supplies what confirming does, while Cancel sends CancelConfirm from whatever dialog
// it sits in, so its handler has to work out which question was open.
ui::Element<Message> confirm_dialog(std::string title, std::string body, std::string confirm, Message on_confirm,
                                    const Palette& p) {
  return ui::column({heading(std::move(title), 22, p[4]),
                     plain(std::move(body), 13, p[5]).line_height(1.5f).align_x(ui::Horizontal::Center),
                     ui::space().height(10), filled_button(std::move(confirm), std::move(on_confirm), p),
                     outlined_button("Cancel", msg::CancelConfirm{}, p)})
      .spacing(8)
      .width(320)
      .align_x(ui::Horizontal::Center);
}

// Despite its name it serves the help, the pause card and the confirmations alike. An empty result
// means there is no card to show, and the remaining arguments are then unused.
std::optional<ui::Element<Message>> how_to_play(const Jigsaw& j, const Palette& p,
                                                const widgets::SharedSnapshot& backdrop, float progress,
                                                float rail_width) {
  auto card = card_for(j, p);
  if (!card) return std::nullopt;
  return wrap_card(std::move(*card), p, backdrop, progress, rail_width);
}

ui::Element<Message> page_view(const Jigsaw& j, const Palette& p, ui::Size page) {
  ui::Stack stack;
  stack.width(Length::fill()).height(Length::fill());
  // Board mode without a board falls through to the box grid, since the board is dereferenced
  // right here.
  if (j.mode == Mode::Board && j.board)
    stack.push(board_screen(j, *j.board, p, page.width));
  else if (j.mode == Mode::Picture)
    stack.push(picture_screen(j, p, page));
  else {
    stack.push(box_grid(j, p, page.width));
    if (auto cover = under_card(j, p)) stack.push(std::move(*cover));
  }
  return stack;
}

ui::Element<Message> home_card(const Jigsaw& j, const Palette& p) {
  const Instant now = Clock::now();
  float h = 0;
  // A running hover wins over the last leave, so h climbs while the pointer is on the card even if
  // both instants are set.
  if (j.card_hover_since)
    h = ease_in(j.card_hover_since, now);
  else if (j.card_hover_left)
    h = ease_out(j.card_hover_left, now);
  const auto boxes = list::boxes();
  std::size_t solved = 0, no_peek = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (j.is_solved(i)) ++solved;
  for (const auto& [slug, rec] : j.saves.solved)
    if (rec.no_peek) ++no_peek;
  const float I = p[4].a;
  // The label blinks with the demo clock: M is 1 for the first 62 % of each unit of u and 0.25 for
  // the rest. Without a demo u stays 0 and the label is steady.
  const float u = j.demo ? j.demo->clock * 0.9f : 0;
  const float M = u - std::floor(u) < 0.62f ? 1.0f : 0.25f;
  // Hovering fades the blink out: with M at 0.25, h of 0, 0.5 and 1 give 0.25, 0.625 and 1, times
  // the ink's own alpha.
  const float label_alpha = ((1 - M) * h + M) * I;
  std::string stats = std::to_string(solved) + " / " + std::to_string(boxes.size()) + " SOLVED";
  if (no_peek > 0) stats += " \u00B7 " + std::to_string(no_peek) + " NO PEEK";
  auto text = ui::column({jost("ZI Ravozov", 30, p[4]),
                          plain(std::to_string(boxes.size()) +
                                    " pictures of the fleet, cut into pieces. Every piece stays where you left it.",
                                13, p[5])
                              .line_height(1.5f),
                          mono(stats, 13, p[4]), ui::space().height(8),
                          ui::container(widgets::kit_text("OPEN THE BOXES \u25B8", widgets::courier_bold(), 17,
                                                          p[4].with_alpha(label_alpha)))
                              .padding({9, 18})
                              .style(style::radar_card(h, I))})
                  .spacing(8)
                  .width(400);
  // The demo lies at the bottom, right aligned; the side glow goes over it, then the text, so the
  // drawing does not disturb the words, and the outline comes last.
  ui::Stack layers;
  layers.width(Length::fill()).height(300);
  if (j.demo)
    layers.push(ui::container(ui::canvas_widget(DemoCanvas(*j.demo, p.dark)).width(760).height(300))
                    .width(Length::fill())
                    .align_x(ui::Horizontal::Right));
  layers.push(ui::container(ui::space()).width(Length::fill()).height(300).style(style::side_glow(p[1])));
  layers.push(ui::container(text).height(300).padding({0, 32}).center_y());
  const Color target = cyan(0.85f * I);
  layers.push(ui::container(ui::space())
                  .width(Length::fill())
                  .height(300)
                  .style(style::outline(style::mix(p[6], target, h), 14)));
  // The whole card takes the press, so the label that looks like a button has no handler of its
  // own.
  return ui::mouse_area(ui::container(layers).width(Length::fill()).height(300).style(style::neon_glow(p[1], h, I)))
      .on_press(Message(msg::Open{}))
      .on_enter(Message(msg::CardHover{true}))
      .on_exit(Message(msg::CardHover{false}));
}

}  // namespace jigsaw
