#pragma once
// The articles screen's state and its updates, as plain logic: messages come
// in, the state changes, and what must happen outside it (scrolling the
// reader, downloads, picture work, opening a link) goes out as commands for
// the application to run. Navigation requests go out beside them, so the
// application can play its page transition before it calls `open`.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "articles/article.h"
#include "articles/body.h"
#include "articles/message.h"
#include "articles/saved.h"
#include "articles/sections.h"
#include "blur/picture.h"
#include "ui/core/color.h"
#include "ui/core/image.h"
#include "ui/render/images.h"

namespace articles {

using Clock = std::chrono::steady_clock;

// How long a card eases in or out after the pointer enters or leaves it.
inline constexpr std::chrono::milliseconds hover_ease{220};

// ---- Commands for the application ------------------------------------------

// Scroll the reader (the scrollable "article") to a vertical offset; the
// horizontal offset stays.
struct ScrollTo {
  float y = 0;
  friend bool operator==(const ScrollTo&, const ScrollTo&) = default;
};
// Download the missing media files of these addresses; answer PicturesFetched.
struct FetchPictures {
  std::vector<std::string> urls;
  friend bool operator==(const FetchPictures&, const FetchPictures&) = default;
};
// Decode one cached picture ahead of drawing (`preload_task`); answer PictureLoaded.
struct PreloadPicture {
  std::string url;
  ui::ImageHandle picture;
  friend bool operator==(const PreloadPicture& a, const PreloadPicture& b) {
    return a.url == b.url && a.picture.id() == b.picture.id();
  }
};
// Blur the cover file for the reader's header; answer CoverBlurred.
struct BlurCover {
  std::string slug;
  std::filesystem::path file;
  int shrink = 4;
  float radius = 6;
  friend bool operator==(const BlurCover&, const BlurCover&) = default;
};
// Open an address with the desktop's default handler; a failure is ignored.
struct OpenUrl {
  std::string url;
  friend bool operator==(const OpenUrl&, const OpenUrl&) = default;
};

using Command = std::variant<ScrollTo, FetchPictures, PreloadPicture, BlurCover, OpenUrl>;
using Commands = std::vector<Command>;

// A request to the application: open this article, or (none) go back to the list.
using Navigation = std::optional<std::string>;

struct Outcome {
  Commands commands;
  std::vector<Navigation> navigation;
};

// ---- State -----------------------------------------------------------------

struct Leaving {
  std::string slug;
  Clock::time_point at;
};

struct Articles {
  std::vector<Article> articles;  // feed order; the first is featured
  std::optional<std::string> open;
  std::optional<std::uint32_t> viewer;
  Saved saved;
  bool seed_pending = false;
  bool persist = false;
  bool real_data = false;
  std::unordered_set<std::string> new_slugs;
  Bodies bodies;
  std::unordered_map<std::string, ui::ImageHandle> cached_pictures;
  std::unordered_set<std::string> pictures_requested;
  std::unordered_map<std::string, ui::ImageHandle> loaded_pictures;  // decoded ahead, by address
  // Every picture once preloaded stays decoded for the rest of the run, so
  // reopening an article never waits for its pictures again; one pin each.
  std::unordered_map<std::string, ui::images::Pin> pinned;
  std::unordered_map<std::string, blur::BlurredPicture> blurred_covers;
  std::unordered_set<std::string> cover_requested;
  Heights section_heights;
  std::optional<std::string> hovered;
  Clock::time_point hovered_at = Clock::now();
  std::optional<Leaving> leaving;
  float scroll_y = 0;
  float view_height = 800;
  float content_height = 0;
  float saved_fraction = 0;
  bool restore_pending = false;
  float restore_y = 0;
  std::uint8_t restore_tries = 0;

  // Replaces the list: on the first run ever the first non-empty list is
  // marked seen as a whole; then the bodies are reloaded.
  void apply_list(std::vector<Article> list);
  // A fresh answer of the articles feed; one that does not read keeps the
  // list and says so on standard error.
  void apply_list_json(std::string_view json);
  // The list again from the cache (or the demo), without seeding, reloading
  // bodies or saving; then the pictures of the open article.
  Commands reload_list();
  void load_bodies();
  // Every picture address of the known bodies whose media file exists.
  void rebuild_pictures();
  // Stores the open article's reading position; saves on finishing it and on
  // moves of more than 2 % since the last save.
  void record_progress();
  // Entering the page: the unseen articles become this visit's new ones.
  void mark_all_seen();
  Commands load_images();
  // (address, picture) of each address not yet pre-loaded whose file is cached.
  std::vector<std::pair<std::string, ui::ImageHandle>> pictures_to_load(const std::vector<std::string>& urls) const;

  std::optional<ui::Color> color_of(std::string_view slug) const;
  std::optional<ui::Color> open_color() const;
  // "article-viewer:{index}" while the picture viewer is open.
  std::optional<std::string> viewer_key() const;
  bool is_animating(Clock::time_point now = Clock::now()) const;

  const Article* find(std::string_view slug) const;
  const ArticleBody* open_body() const;
};

// Built once at start: the list from the cache (or the demo documents), the
// reading state from articles.json when `persist` is on.
Articles load(bool real_data, bool persist);

// Opens an article (restoring its saved position) or, with none, closes the
// reader; the progress of the article that was open is saved first.
Commands open(Articles& state, const std::optional<std::string>& target);

Outcome update(Articles& state, Message message, Clock::time_point now = Clock::now());

}  // namespace articles
