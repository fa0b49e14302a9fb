// The news feed as any bytes. A feed that reads converts into one item per
// post, in order, with no item breaking what the page relies on; the same
// posts written out again read back equal; and the pictures to fetch ahead
// come from the feed, sorted and each once.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "check.h"
#include "news/item.h"
#include "news/pictures.h"
#include "news/records.h"

namespace {

namespace fs = std::filesystem;

// A media cache in which only the pictures named "a" and "b" are stored;
// every other address maps to a file that does not exist.
fs::path cache_root;

std::string base_name(std::string_view url) {
  url = url.substr(0, url.find('?'));
  const auto slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

// Decides both what path_for_url maps to an existing file and what the target expects to be shown,
// so its names must match the files made in LLVMFuzzerInitialize.
bool is_stored(std::string_view url) {
  const std::string name = base_name(url);
  return name == "a" || name == "b";
}

// Gives a path for every address. One that is not stored leads to "missing", a file the set-up
// does not create, so being cached depends on the file existing and not on a path being returned.
std::optional<fs::path> path_for_url(std::string_view url) {
  return cache_root / (is_stored(url) ? base_name(url) : std::string("missing"));
}

// Both branches are JSON values because the conditional needs one common type. Absent text becomes
// null, so its key is still written.
nlohmann::ordered_json optional_text(const std::optional<std::string>& s) {
  return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

// The posts in the object form the service writes.
std::string write_feed(const news::Doc& doc) {
  using nlohmann::ordered_json;
  ordered_json posts = ordered_json::array();
  for (const auto& p : doc.news) {
    ordered_json images = ordered_json::array();
    for (const auto& i : p.images) images.push_back({{"url", i.url}, {"thumb", optional_text(i.thumb)}});
    // Stays null for a post without a subject.
    ordered_json subject = nullptr;
    if (p.subject)
      subject = {{"type", p.subject->type},
                 {"key", p.subject->key},
                 {"name", p.subject->name},
                 {"color", optional_text(p.subject->color)}};
    posts.push_back({{"id", p.id},
                     {"label", p.label},
                     {"subject", subject},
                     {"cover", optional_text(p.cover)},
                     {"discord_url", optional_text(p.discord_url)},
                     {"content_html", p.content_html},
                     {"images", images},
                     {"posted_at", optional_text(p.posted_at)}});
  }
  return ordered_json{{"news", posts}}.dump();
}

// NaN fails both comparisons and so counts as out of range.
bool in_unit_range(float v) { return v >= 0.f && v <= 1.f; }

}  // namespace

// Runs once before the first input. The process id in the folder name keeps fuzzers running side
// by side apart, and each temporary stream closes its file at the end of its statement, so both
// pictures are on disk when the first feed is converted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cache_root = fs::temp_directory_path() / ("tw-fuzz-news-" + std::to_string(::getpid()));
  fs::create_directories(cache_root);
  std::ofstream(cache_root / "a") << "a";
  std::ofstream(cache_root / "b") << "b";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  auto doc = news::Doc::from_json(text);
  // media_urls gets the raw text, not the parsed document, so the two must agree on what does not
  // read: both lists are then empty.
  const auto [ahead, later] = news::media_urls(text);
  if (!doc) {
    fuzz::require(ahead.empty() && later.empty(), "a feed that does not read gives pictures to fetch", text);
    return 0;
  }

  const std::string written = write_feed(*doc);
  const auto again = news::Doc::from_json(written);
  fuzz::require(again && *again == *doc, "the posts do not read back equal once written: " + written, text);

  // Pictures to fetch ahead: sorted, each once, and every one from the feed.
  fuzz::require(
      std::is_sorted(ahead.begin(), ahead.end()) && std::adjacent_find(ahead.begin(), ahead.end()) == ahead.end(),
      "the first picture list is not sorted or repeats an address", text);
  std::set<std::string> known;
  // Expected length of the later list, repeats included. A post with five images, two of them with
  // thumbnails, adds 2 for the full pictures and 5 - 3 = 2 for the images past the third, so 4.
  std::size_t later_count = 0;
  for (const auto& p : doc->news) {
    if (p.cover) known.insert(*p.cover);
    for (const auto& i : p.images) {
      known.insert(i.thumb ? *i.thumb : i.url);
      // The viewer's full picture of a thumbnailed image comes in the later list.
      if (i.thumb) {
        known.insert(i.url);
        ++later_count;
      }
    }
    // The size test also keeps the unsigned subtraction from wrapping for galleries of fewer than
    // three images.
    if (p.images.size() > 3) later_count += p.images.size() - 3;
  }
  fuzz::require(later.size() == later_count,
                "the later list does not hold the rest of the galleries and the full pictures", text);
  for (const auto& url : later) fuzz::require(known.contains(url), "a later picture is not in the feed", text);

  // Copied before the posts are moved into the conversion, since the checks below compare each
  // item with its post.
  const news::Doc original = *doc;
  const auto items = news::convert_items(std::move(doc->news), path_for_url);
  // Must come before the loop, which uses one index for both lists.
  fuzz::require(items.size() == original.news.size(), "not one item per post", text);
  std::set<std::string> emoji_seen;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const news::NewsItem& item = items[i];
    const news::Raw& post = original.news[i];
    fuzz::require(item.id == post.id && item.label == post.label && item.discord_url == post.discord_url,
                  "an item's id, label or discussion address differs from its post", text);
    fuzz::require(item.body.fold <= item.body.blocks.size() && item.preview <= item.body.blocks.size(),
                  "a fold or preview beyond the body", text);
    // Only one direction is checked: a body with blocks may still have a text length of 0.
    fuzz::require(!item.body.blocks.empty() || item.text_len == 0, "a text length for an empty body", text);
    fuzz::require(item.cover.has_value() == item.cover_path.has_value(), "a cover without its file or back", text);
    fuzz::require(item.cover.has_value() == (post.cover && is_stored(*post.cover)),
                  "a cover shown that is not cached, or a cached one left out", text);
    std::size_t stored = 0;
    // Each stored picture adds 1. Where there is a thumbnail, it alone decides: thumb "a" with
    // full picture "c" counts, thumb "c" with full picture "a" does not.
    for (const auto& image : post.images) stored += is_stored(image.thumb ? *image.thumb : image.url);
    fuzz::require(item.gallery.size() == stored, "the gallery does not hold exactly the cached pictures", text);
    // The branch below looks only at the item's subject before reading both, so they must be
    // present together.
    fuzz::require(item.subject.has_value() == post.subject.has_value(), "a subject appeared or went away", text);
    if (item.subject) {
      fuzz::require(item.subject->key == post.subject->key && item.subject->name == post.subject->name &&
                        item.subject->is_app == (post.subject->type == "app"),
                    "the subject differs from the post's", text);
    } else {
      fuzz::require(item.accent == news::brand_gold, "a post without subject has another accent", text);
    }
    fuzz::require(in_unit_range(item.accent.r) && in_unit_range(item.accent.g) && in_unit_range(item.accent.b) &&
                      item.accent.a == 1.f,
                  "an accent outside the colour range", text);
    // A missing time becomes empty text, and then the posted day must be empty as well. The UTF-8
    // check catches a day cut off in the middle of a multi-byte character.
    const std::string posted_at = post.posted_at.value_or("");
    fuzz::require(posted_at.starts_with(item.posted) && fuzz::valid_utf8(item.posted),
                  "the posted day is not the start of the publication time", text);
    std::vector<std::string> emoji;
    news::append_emoji_urls(item.body, emoji);
    emoji_seen.insert(emoji.begin(), emoji.end());
  }
  // The binary search needs the sorted order that was checked for this list above. Emoji are
  // gathered over all posts first, so an address used in several is looked up once.
  for (const auto& url : emoji_seen)
    fuzz::require(std::binary_search(ahead.begin(), ahead.end(), url), "an emoji picture is not fetched ahead", text);
  return 0;
}
