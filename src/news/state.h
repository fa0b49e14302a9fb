#pragma once
// The news page's state: the posts, the read marks, the NEW badges, the
// measured layout from which it decides what the user has had on screen, the
// backdrop taken from the post at the top of the view, the decoded GIF emoji
// and the pop-out viewer. It changes only through `update` and the steps
// below, on the user-interface thread; what it needs done outside (scrolling,
// opening a link, decoding or blurring a picture) comes back as commands.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "news/item.h"
#include "news/message.h"
#include "news/pictures.h"
#include "news/read_marks.h"
#include "ui/core/image.h"
#include "ui/render/images.h"

namespace news {

using Clock = std::chrono::steady_clock;

// The scrollable that holds the news list.
inline constexpr const char* scroll_id = "news";

struct Viewer {
  bool open = false;
  std::size_t item = 0;   // index into the posts
  std::size_t image = 0;  // index into that post's gallery
  friend bool operator==(const Viewer&, const Viewer&) = default;
};

// The posts whose blurred cover the page shows, cross-fading from previous.
struct Backdrop {
  std::optional<std::string> current;
  std::optional<std::string> previous;
  Clock::time_point changed_at{};
};

// A subject button pressed: the core opens the product page or the app.
struct NewsRequest {
  bool is_app = false;
  std::string key;
  friend bool operator==(const NewsRequest&, const NewsRequest&) = default;
};

// ---- Commands ------------------------------------------------------------

// Scroll the news list to this vertical offset, its horizontal one unchanged.
struct ScrollTo {
  float y = 0;
  friend bool operator==(const ScrollTo&, const ScrollTo&) = default;
};
// Hand the address to the system's default handler; a failure is ignored.
struct OpenInBrowser {
  std::string url;
  friend bool operator==(const OpenInBrowser&, const OpenInBrowser&) = default;
};
// Decode and blur (shrink by 2, radius 3) a post's cover; answered with CoverBlurred.
struct BlurCover {
  std::string id;
  std::filesystem::path file;
  friend bool operator==(const BlurCover&, const BlurCover&) = default;
};
// Decoding a GIF emoji (GifLoad) is answered with GifReady.
using Command = std::variant<ScrollTo, OpenInBrowser, GifLoad, BlurCover>;

struct Outcome {
  std::vector<Command> commands;
  std::vector<NewsRequest> requests;
};

// ---- Layout of the page, in logical pixels -------------------------------

inline constexpr float space_above_header = 22;
inline constexpr float space_below_header = 18;
inline constexpr float card_spacing = 22;
inline constexpr float unmeasured_card = 432;  // spacing included
inline constexpr float seen_margin = 80;       // a post is seen once its top is this far above the bottom edge
inline constexpr float anchor_reach = 160;     // the anchor's top lies at most this far below the offset
inline constexpr std::uint8_t restore_attempts = 4;

struct News {
  Viewer viewer;
  std::vector<NewsItem> items;
  Backdrop backdrop;
  std::optional<float> pending_scroll;
  ReadMarks read;
  std::unordered_set<std::string> new_ids;  // unread at the last entry: NEW badges
  std::unordered_set<std::string> expanded;
  std::unordered_map<std::string, float> heights;
  PictureMap emoji_pictures;
  std::unordered_map<std::string, ui::images::AnimationRef> gif_frames;
  std::unordered_set<std::string> gif_requested;
  std::unordered_map<std::string, ui::ImageHandle> blurred_covers;
  std::unordered_set<std::string> cover_requested;
  std::size_t anchor = 0;
  float header_height = 40;
  float scroll_y = 0;
  float view_height = 800;
  std::uint8_t restore_tries = 0;
  PathForUrl path_for_url = media_cache();  // where converted posts find their pictures

  // Replaces the posts; the viewer follows its post to its new place.
  void set_items(std::vector<NewsItem> list);
  // A fresh feed text; one that does not read leaves everything as it was
  // and writes one line to standard error.
  std::vector<Command> apply_feed(std::string_view text);
  // The user switched to the News page.
  std::vector<Command> enter(float height, Clock::time_point now = Clock::now());
  // The top of post i in the list's content.
  float item_top(std::size_t i) const;
  void mark_visible_read(Clock::time_point now);
  void update_backdrop(Clock::time_point now);
  std::vector<Command> request_pictures();
  // "news-viewer:{item}" while the viewer is open.
  std::optional<std::string> viewer_key() const;
  // The user came back to the page: bring back the offset left for a product.
  void arm_restore();
  // Posts not yet marked read (the count of what is new since the last visit).
  std::size_t unread_count() const;
};

// The state at start: posts from the cached feed (with `real_data`) or the
// demonstration feed, read marks from news.json (with `persist`).
News load(bool real_data, bool persist, Clock::time_point now = Clock::now());
// The same from a given feed text (none: no posts) and picture lookup.
News load_from(std::optional<std::string_view> feed, bool persist, PathForUrl path_for_url,
               Clock::time_point now = Clock::now());

Outcome update(News& news, Message message, Clock::time_point now = Clock::now());

}  // namespace news
