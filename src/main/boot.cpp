/*
 * Turns the command line into BootOptions, and those into the window's settings. boot_options has
 * to run first, since window_settings takes the zoom, the saved size and the screenshot mode from
 * its result. Arguments that do not fit yield an empty optional, not an error.
 */
#include "main/boot.h"

#include <algorithm>

#include "placement/zoom.h"
#include "tw_icon_embedded.h"

std::optional<ShotsArgs> parse_shots(const std::vector<std::string>& args) {
  auto it = std::find(args.begin(), args.end(), "--shots");
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  ShotsArgs shots;
  // Goes through u8string so that the bytes are read as UTF-8, whatever the platform's narrow
  // encoding is.
  shots.folder = std::filesystem::path(std::u8string((it + 1)->begin(), (it + 1)->end()));
  if (it + 2 != args.end()) shots.scenario = *(it + 2);
  return shots;
}

BootOptions boot_options(const std::vector<std::string>& args) {
  BootOptions boot;
  boot.shots = parse_shots(args);
  boot.args = args;
  bool real_prefs = std::find(args.begin(), args.end(), "--real-prefs") != args.end();
  boot.prefs = boot.shots && !real_prefs ? Prefs{} : Prefs::load();
  return boot;
}

namespace {
std::string_view trim(std::string_view s) {
  const char* ws = " \t\n\r\f\v";
  auto b = s.find_first_not_of(ws);
  // Blank text has to stop here: substr would throw with npos as its start.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

std::optional<ui::Point> parse_shots_at(std::string_view text) {
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = placement::parse_f32(trim(text.substr(0, comma)));
  auto y = placement::parse_f32(trim(text.substr(comma + 1)));
  if (!x || !y) return std::nullopt;
  return ui::Point{*x, *y};
}

ui::runtime::WindowSettings window_settings(const BootOptions& boot, std::optional<std::string_view> shots_at) {
  ui::runtime::WindowSettings w;
  const float zoom = boot.prefs.effective_zoom();
  w.title = app_title;
  // A saved width of 1200 at zoom 1.5 gives 800, which is raised to 900; 1800 gives 1200.
  w.size = {std::max(boot.prefs.width / zoom, min_window_width), std::max(boot.prefs.height / zoom, min_window_height)};
  w.min_size = ui::Size{min_window_width, min_window_height};
  if (boot.shots && shots_at) w.position = parse_shots_at(*shots_at);
  // Outside screenshot mode restore_placement maximizes later, after the saved rectangle is
  // applied to the hidden window.
  w.maximized = boot.shots ? boot.prefs.maximized : false;
  w.visible = boot.shots.has_value();
  w.resizable = true;
  w.decorations = false;
  // The toolkit leaves the window without an icon when the picture does not decode.
  if (auto png = icon::embedded("window"); !png.empty()) w.icon = ui::ImageHandle::from_static_bytes(png);
  return w;
}
