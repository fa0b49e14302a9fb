#pragma once
// The update's helpers that several arms share: notices, saving, pages and
// the rail, overlays, wipes, the radar backdrop, the window size and zoom,
// simulator folders, media lists and the featured backdrop.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "main/app.h"
#include "widgets/routines.h"

Instant now_instant();

// ---- Notices ----
void notify(App& app, std::string title, std::string body, ui::Color color, bool sticky);
bool notices_animating(const App& app);
void prune_notices(std::vector<Notice>& notices, Instant tick);
// The purchase the App waits for, once the account owns it.
Task notify_purchase_found(App& app);

// ---- Settings ----
void schedule_save(App& app);
// The jigsaw page's background fetches and the backdrop picture after a message.
Task jigsaw_after_dispatch(App& app);
// What Escape means on the open jigsaw page: close the help or a confirmation,
// resume a paused board, clear the selection, or leave the picture view.
jigsaw::Message jigsaw_escape(const jigsaw::Jigsaw& page);
void save_now(App& app);
// Writes prefs.json unless a screenshot run is going.
void save_prefs(App& app);
void unlock_games(App& app);
void apply_theme(App& app);
// An open Settings panel asks for a fresh backdrop capture and shows again
// over it (after a theme or zoom change); nothing when it is closed.
void recapture_settings(App& app);
float switch_value(const std::optional<SwitchAnim>& anim, bool on, Instant now);
float sim_switch_value(const App& app, Instant now);
float mode_switch_value(const App& app, Instant now);
void keep_visible_simulator(App& app);
void set_product_folder(App& app, Simulator sim, const std::string& product,
                        const std::optional<std::filesystem::path>& folder);
void rebuild_product_folders(App& app);
// The folder map entry of one simulator: none removes the key.
void set_sim_entry(Prefs& prefs, Simulator sim, const std::string& key, const std::optional<std::string>& value);
void community_folders(App& app);

// ---- Pages, rail and overlays ----
bool has_open_detail(const App& app);
// Whether the window dims the page under what is open on it.
bool dims_page(const App& app);
// An open detail that is the page being read (an article, an app's page).
bool reading_detail(const App& app);
std::optional<std::size_t> rail_index(const App& app);
std::optional<std::size_t> rail_index_of(Page page, bool games_unlocked);
void switch_page(App& app, Page page);
// A running tower game pauses (Settings, About, the update offer, another
// page or the jigsaws cover it); nothing when no run is on.
void pause_tower_run(App& app);
void open_modal(App& app, OverlayRequest request);
std::string scroll_target(const App& app);
bool snapshot_gate(App& app, Instant now);
std::optional<std::string> compute_overlay_key(const App& app);
bool library_overlay_page(Page page);
Task poll_library(App& app, Instant now);

// ---- Wipes and the radar backdrop ----
Task request_window_shot(App& app, WipeKind kind, std::optional<std::string> key);
Task start_backdrop(App& app, std::optional<std::string> key);
Task load_gallery_picture(App& app, std::size_t index);
Task gallery_show(App& app, std::size_t index);
void render_atc(App& app);

// ---- Window size and zoom ----
bool screen_too_small(const App& app, const placement::AreaSize& monitor);
Task apply_zoom(App& app, float zoom);
Task leave_compact_window(App& app);
void note_window_resized(App& app, Instant now);
void arm_detail_snapshot(App& app, Instant now, std::chrono::milliseconds wait);
// The rail's width: compact (64) when asked for or the window is narrow.
float rail_width(const App& app);

// ---- Feeds, media and the featured backdrop ----
Task cached_media_urls(App& app, std::uint64_t wave);
std::vector<std::string> all_media_urls(const App& app);
Task prefetch_catalog_media(App& app);
// The blur jobs of the catalog's pictures: covers first, then the backdrops
// not blurred yet (read from `app` as the sequence is drawn).
prefetch::BlurJobSequence catalog_blur_jobs(const App& app, std::vector<std::filesystem::path> covers,
                                            std::vector<std::filesystem::path> backdrops);
Task start_featured(App& app);
std::vector<std::string> featured_keys(const App& app);
void select_featured(App& app, const std::string& key, Instant now);
void follow_category_filter(App& app);
float fade_opacity(const FadeEntry& entry, Instant now);
std::pair<bool, std::size_t> index_of(const std::vector<std::string>& list, std::string_view text);
void sync_owned_products(App& app);

// The four feeds a refresh asks for again: apps, news, catalog, articles.
Task refresh_feeds();

// ---- Screens ----
Task account_refresh(App& app);
// The companion-apps page's share of a frame tick.
Task workshop_tick(App& app, Instant now);
