// Arms of the update: the window, the settings and the notices.
#include <algorithm>
#include <cmath>

#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/dialog_tasks.h"
#include "main/helpers.h"
#include "main/sfx.h"
#include "main/view_parts.h"
#include "transfer/text.h"

Task handle(App&, msg::DragWindow) { return ui::window::drag_move<Message>(); }
Task handle(App&, msg::MinimizeWindow) { return ui::window::minimize<Message>(); }
Task handle(App&, msg::DragResize m) {
  // The direction arrives as a plain number. Anything above 7 is brought down to 7 before the
  // cast, so 9 becomes 7 and the enum never gets a larger value.
  const auto d = static_cast<ui::runtime::ResizeDirection>(std::min<std::uint8_t>(m.direction, 7));
  return ui::window::drag_resize<Message>(d);
}
Task handle(App&, msg::ResizeWindow m) { return ui::window::resize<Message>(m.size); }
Task handle(App& app, msg::CloseWindow) {
  // A change still waiting for its deferred save is written before the end.
  if (app.save_deadline) save_now(app);
  // The exit is requested only after the pending save has been written, because nothing is left to
  // write it once the program ends.
  return ui::exit<Message>();
}

Task handle(App& app, msg::ToggleMaximize) {
  // The flag flips before the window itself has reacted. The later MaximizedChanged report then
  // normally matches it and changes nothing.
  app.maximized = !app.maximized;
  schedule_save(app);
  return ui::window::toggle_maximize<Message>();
}
Task handle(App& app, msg::MaximizedChanged m) {
  // Reports that arrive in a compact mode are ignored, so the flag keeps describing the full
  // window. A report equal to the stored value schedules no save.
  if (app.window_mode == WindowMode::Full && m.maximized != app.maximized) {
    app.maximized = m.maximized;
    schedule_save(app);
  }
  return Task::none();
}
Task handle(App& app, msg::TogglePin) {
  // Only the two compact modes can be swapped. Without this return the line below would turn Full
  // into Compact, since it maps everything but Compact to Compact.
  if (app.window_mode == WindowMode::Full) return Task::none();
  app.window_mode = app.window_mode == WindowMode::Compact ? WindowMode::CompactPinned : WindowMode::Compact;
  return ui::window::set_level<Message>(app.window_mode == WindowMode::CompactPinned
                                            ? ui::runtime::WindowLevel::AlwaysOnTop
                                            : ui::runtime::WindowLevel::Normal);
}
Task handle(App& app, msg::LeaveCompactWindow) { return leave_compact_window(app); }

Task handle(App& app, msg::WindowResized m) {
  const Instant now = now_instant();
  // A zoom change keeps the window's physical size, so its resize arrives
  // with the size apply_zoom already set: the Settings panel it came from
  // stays, shown again over a capture taken at the new zoom.
  const bool zoom_only =
      std::abs(m.size.width - app.window_size.width) < 0.5f && std::abs(m.size.height - app.window_size.height) < 0.5f;
  // Stored only after the comparison above. Assigned earlier, both differences would be zero and
  // every resize would pass for a zoom change.
  app.window_size = m.size;
  app.overlay_backdrop.reset();
  if (has_open_detail(app)) note_window_resized(app, now);
  // Settings may still be waiting to open rather than be open, so both states count, here and in
  // the branch that closes them.
  const bool settings_pending = app.pending_overlay && std::holds_alternative<overlay::Settings>(*app.pending_overlay);
  if (zoom_only && (app.settings_open || settings_pending)) {
    recapture_settings(app);
    app.overlay_capture_armed = true;
    app.overlay_capture_wait = 2;
  } else {
    // A real resize closes Settings and cancels it if it was still waiting. Another kind of
    // pending overlay is left to open as planned.
    app.settings_open = false;
    if (settings_pending) app.pending_overlay.reset();
  }
  // Each resize moves the deadline to 150 ms from now. Events at 0, 100 and 200 ms therefore leave
  // one due time at 350 ms instead of three.
  app.resize_due = now + std::chrono::milliseconds(150);
  schedule_save(app);
  // The system can maximize or restore the window without ToggleMaximize, so the full window asks
  // for its state after a resize. The answer comes back as MaximizedChanged.
  if (app.window_mode != WindowMode::Full) return Task::none();
  return ui::window::is_maximized().map([](bool b) -> Message { return msg::MaximizedChanged{b}; });
}

Task handle(App& app, msg::ScaleFactorChanged m) {
  app.scale_factor = m.factor;
  // The first picture waits for the first frame tick: the window shows at
  // once, and the resize that follows the opening renders it only once.
  if (app.atc_picture)
    render_atc(app);
  else if (!app.resize_due)
    app.resize_due = now_instant();
  // A new scale factor often means the window has moved to another screen, so the monitor size is
  // read again.
  return measure_monitor();
}

Task handle(App& app, msg::MonitorMeasured m) {
  // An unknown size is stored too. SetZoom then has nothing to compare with and lets a larger zoom
  // through.
  app.monitor_size = m.size;
  // Falling back to 1.0 does not write the zoom preference here, unlike SetZoom, which stores the
  // choice before applying it.
  if (app.zoom > 1.0f && m.size && screen_too_small(app, *m.size)) return apply_zoom(app, 1.0f);
  return Task::none();
}

Task handle(App& app, msg::SetZoom m) {
  if (m.zoom == app.zoom) return Task::none();
  // A zoom above 1 is refused before the preference is touched, so a choice that does not fit is
  // not saved. Zooms of 1 and below skip the test.
  if (m.zoom > 1.0f && app.monitor_size && screen_too_small(app, *app.monitor_size)) return Task::none();
  app.prefs.zoom = m.zoom;
  save_prefs(app);
  return apply_zoom(app, m.zoom);
}

Task handle(App& app, msg::WindowMoved) {
  schedule_save(app);
  return Task::none();
}

Task handle(App& app, msg::PlacementRead m) {
  // The reading goes to the slot of the mode in force when it arrives: Full has its own, and both
  // compact modes share the other. An empty reading keeps the former place, but the save below
  // still runs.
  if (m.placement) (app.window_mode == WindowMode::Full ? app.prefs.placement : app.prefs.mini_place) = m.placement;
  save_now(app);
  return Task::none();
}

Task handle(App& app, msg::WindowUnfocused) {
  app.unfocused_at = now_instant();
  return Task::none();
}

Task handle(App& app, msg::WindowFocused) {
  // The system theme is compared on each return to the window, even after a very short absence,
  // and applied only if its dark flag differs from the palette in use.
  if (app.theme_mode == ThemeChoice::System && Palette::resolve(ThemeChoice::System).dark != app.palette.dark)
    apply_theme(app);
  // Taking the mark out also clears it, so a second focus event without a loss of focus in between
  // finds nothing and stops below.
  const auto since = std::exchange(app.unfocused_at, std::nullopt);
  const Instant now = now_instant();
  // An absence under two seconds refreshes nothing: 1.5 s ends here, 3 s goes on. A capture run
  // also stops here.
  if (!since || now - *since < std::chrono::seconds(2) || app.capturing()) return Task::none();
  std::vector<Task> batch;
  // The watch is started once, by the first return that gets this far. Later returns see the start
  // time and queue no further recheck from here.
  if (app.purchase_watch && !app.purchase_watch->started) {
    app.purchase_watch->started = now;
    // The counter is raised before it is copied into the delayed message, so that message carries
    // a number that differs from the ones sent before it.
    ++app.recheck_generation;
    batch.push_back(delay(std::chrono::seconds(5), msg::AccountRecheck{app.recheck_generation}));
  }
  batch.push_back(account_refresh(app));
  // Coming back to the window refreshes what may have changed meanwhile:
  // the installed add-ons, the companion apps and the feeds.
  batch.push_back(app.update(msg::Library{library::msg::Refresh{}}));
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::ToggleRailCompact) {
  app.rail_compact = !app.rail_compact;
  schedule_save(app);
  return Task::none();
}
Task handle(App& app, msg::SetTheme m) {
  app.theme_mode = m.theme;
  apply_theme(app);
  schedule_save(app);
  return Task::none();
}
Task handle(App& app, msg::SetSimulator m) {
  if (m.sim != app.simulator) {
    const Instant now = now_instant();
    // Built before app.simulator changes below, so the start value is taken from the old state.
    // The target is 1 for fs2024 and 0 for the other one. Choosing the current simulator again
    // starts no animation.
    app.sim_switch_anim = SwitchAnim{now, sim_switch_value(app, now), m.sim == Simulator::fs2024 ? 1.0f : 0.0f};
  }
  app.simulator = m.sim;
  schedule_save(app);
  return Task::none();
}
Task handle(App& app, msg::SelectSimulator m) {
  // Unlike SetSimulator, this neither animates the switch nor schedules a save.
  app.simulator = m.sim;
  return Task::none();
}
Task handle(App& app, msg::SetSoundVolume m) {
  app.prefs.sfx_volume = m.volume;
  save_prefs(app);
  // The player gets a value held between 0 and 1, so 1.4 is passed on as 1.0.
  sfx::set_volume(std::clamp(m.volume, 0.0f, 1.0f));
  // Played after the volume is set, so the sample is heard at the new level.
  sfx::play(8);
  return Task::none();
}
Task handle(App& app, msg::SetSimulatorShown m) {
  (m.sim == Simulator::fs2024 ? app.prefs.hide_fs2024 : app.prefs.hide_fs2020) = !m.shown;
  save_prefs(app);
  // The order matters: fs2020 first, then fs2024. The preferences hold "hidden" while the message
  // says "shown", hence the negation above.
  app.library->hidden = {app.prefs.hide_fs2020, app.prefs.hide_fs2024};
  // Runs last, when the preferences and the library both carry the new flags.
  keep_visible_simulator(app);
  return Task::none();
}
Task handle(App& app, msg::SetAboutEvent m) {
  app.about_event = m.event;
  return Task::none();
}
Task handle(App& app, msg::ToggleDemoLibrary) {
  app.library->demo = !app.library->demo;
  // The newcomer view follows the demo flag just flipped. SetNewcomerView can still change it
  // separately afterwards.
  app.library->set_newcomer_view(app.library->demo);
  return Task::none();
}
Task handle(App& app, msg::SetNewcomerView m) {
  app.library->set_newcomer_view(m.on);
  return Task::none();
}

Task handle(App& app, msg::PickCommunityFolder m) {
  // The dialog opens where add-ons go now: the chosen folder, else the suggested one.
  const auto& start = app.library->install_root(m.sim);
  // The dialog answers later, so the callback keeps its own copy of the simulator and sends it
  // back with the path.
  return tasks::to_task(tasks::folder_dialog_task(tasks::community_folder_title(m.sim == Simulator::fs2024), start,
                                                  [sim = m.sim](std::optional<std::filesystem::path> path) -> Message {
                                                    return msg::CommunityFolderPicked{std::move(path), sim};
                                                  }));
}
Task handle(App& app, msg::CommunityFolderPicked m) {
  // No path means no folder was chosen, and the stored one stays.
  if (!m.path) return Task::none();
  (m.sim == Simulator::fs2024 ? app.prefs.dir_fs2024 : app.prefs.dir_fs2020) = transfer::text::path_text(*m.path);
  save_prefs(app);
  community_folders(app);
  return Task::none();
}
Task handle(App& app, msg::ClearCommunityFolder m) {
  (m.sim == Simulator::fs2024 ? app.prefs.dir_fs2024 : app.prefs.dir_fs2020).reset();
  save_prefs(app);
  community_folders(app);
  return Task::none();
}
Task handle(App& app, msg::ProductFolderPicked m) {
  if (!m.path) return Task::none();
  // The picked path first goes through chosen_folder with the simulator and product, and that
  // result is what gets stored.
  set_product_folder(app, m.sim, m.product, app.library->chosen_folder(m.sim, m.product, *m.path));
  if (app.library->folders_known) app.library->rescan();
  return Task::none();
}
// A forged detection result stands for a simulator whose folders were not
// found, so the folders found before are forgotten with it.
Task handle(App& app, msg::SetDetection m) {
  // The simulator's enum value is the index into both arrays, so the two entries always belong to
  // the same simulator.
  const auto s = static_cast<std::size_t>(m.sim);
  app.library->folders[s] = {};
  app.sim_detect_failures[s] = std::move(m.detection);
  keep_visible_simulator(app);
  return Task::none();
}

Task handle(App& app, msg::DismissNotice m) {
  // Matching by id keeps this right when other notices have come or gone meanwhile. An id that is
  // no longer there removes nothing.
  std::erase_if(app.notices, [id = m.id](const Notice& n) { return n.id == id; });
  return Task::none();
}

Task handle(App& app, msg::ShowDemoNotices) {
  const Instant now = now_instant();
  const auto push = [&](std::string title, std::string body, Instant created, std::uint32_t rgb, bool sticky) {
    // Splits 0xRRGGBB into channels from 0 to 1: 0xC0392B gives 192, 57 and 43, or about 0.75,
    // 0.22 and 0.17.
    const ui::Color color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
    app.notices.push_back(Notice{std::move(title), std::move(body), created, app.next_notice_id++, color, sticky});
  };
  push("Corvane 3.1.0 installed", "in E:\\FS24 Data\\Repo\\Aircraft", now, 0x754F2B, false);
  // The creation time lies 450 ms ahead, and the next one 900 ms, so the three notices do not
  // share one age.
  push("Vantor \u2014 download paused", "Connection lost. Resumes automatically.", now + std::chrono::milliseconds(450),
       0x5826B4, false);
  push("Merrow \u2014 download failed", "The file was damaged twice in a row.", now + std::chrono::milliseconds(900),
       0xC0392B, true);
  return Task::none();
}

Task handle(App& app, msg::AboutArtClicked m) {
  if (!app.about_opened_at || !app.about_art) return Task::none();
  // Measured to last_tick, the same clock the About picture is drawn from, so the hit test sees
  // the ray where the user sees it.
  const float elapsed = seconds_between(*app.about_opened_at, app.last_tick);
  if (!about::ray_hit(*app.about_art, m.column, m.row, elapsed)) return Task::none();
  unlock_games(app);
  sfx::play(6);
  return Task::none();
}
Task handle(App& app, msg::UnlockGames) {
  unlock_games(app);
  return Task::none();
}
