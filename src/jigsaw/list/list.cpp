/*
 * Keeps one current list of boxes for the process and replaces it with lists parsed from the feed.
 * boxes() hands out a view of whatever `current` points to, and store() adds the new list to
 * `kept` before moving that pointer, so earlier views still point at living boxes. parse() turns a
 * feed body into a list without touching the shared state; store_cached() joins the two for the
 * cached body.
 */
#include "jigsaw/list/list.h"

#include <forward_list>
#include <mutex>
#include <shared_mutex>

#include "api/cache.h"
#include "json/read.h"

namespace jigsaw::list {

namespace {

JigsawBox builtin_box(std::string slug, std::string title, std::size_t cols, std::size_t rows, std::uint64_t seed,
                      JigsawLevel level) {
  return JigsawBox{std::move(slug), std::move(title), {}, {}, cols, rows, seed, level};
}

// Built on the first call and constant afterwards; a function-local static is initialised once
// even when threads arrive together.
const std::vector<JigsawBox>& builtin_list() {
  using L = JigsawLevel;
  // "·" is U+00B7, the separator of product and subject.
  static const std::vector<JigsawBox> list{
      builtin_box("vantor-street-art", "Vantor \u00B7 Street Art", 8, 5, 1001, L::Easy),
      builtin_box("merrow-st-barth", "Merrow \u00B7 St Barth", 10, 6, 1002, L::Easy),
      builtin_box("corvane-dawn-clouds", "Corvane \u00B7 Dawn Clouds", 12, 7, 1003, L::Easy),
      builtin_box("corvane-high-altitude", "Corvane \u00B7 High Altitude", 14, 8, 1004, L::Medium),
      builtin_box("747tallow-night-clouds", "TALLOW \u00B7 Night Clouds", 14, 8, 1005, L::Medium),
      builtin_box("dunmore-camo", "Dunmore \u00B7 Camo", 16, 9, 1006, L::Medium),
      builtin_box("ravik-starry-sky", "Ravik \u00B7 Starry Sky", 16, 9, 1007, L::Medium),
      builtin_box("merrow-aurora", "Merrow \u00B7 Aurora", 18, 11, 1008, L::Hard),
      builtin_box("vantor-night-fog", "Vantor \u00B7 Night Fog", 18, 11, 1009, L::Hard),
      builtin_box("merrow-inverted", "Merrow \u00B7 Inverted", 20, 13, 1010, L::Hard),
      builtin_box("corvane-lady-copper", "Corvane \u00B7 Lady Copper", 18, 11, 1011, L::Hard),
      builtin_box("747tallow-naples", "TALLOW \u00B7 Naples", 30, 17, 1012, L::Expert),
      builtin_box("dunmore-night", "Dunmore \u00B7 Night", 30, 17, 1013, L::Expert),
  };
  return list;
}

struct Shelf {
  std::shared_mutex lock;
  // Every list ever stored; kept to the end of the run so that references
  // copied from an older list stay valid.
  std::forward_list<std::vector<JigsawBox>> kept;
  // Starts at the built-in list, which isn't in `kept`, so boxes() has an answer before the first
  // store().
  const std::vector<JigsawBox>* current = &builtin_list();
};

// Never destroyed: workers may still read while the program exits.
Shelf& shelf() {
  static Shelf* s = new Shelf;
  return *s;
}

// What a feed body holds: its last "jigsaws" member, when that is an array.
struct FeedBody {
  bool has_array = false;
  std::vector<JigsawBox> boxes;
};

bool read_boxes(json::Reader& r, json::Value v, FeedBody& out) {
  // A repeated "jigsaws" member starts over: the boxes of an earlier array are dropped, and a
  // later non-array value also turns has_array off.
  out.boxes.clear();
  simdjson::ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  out.has_array = type == simdjson::ondemand::json_type::array;
  if (!out.has_array) return json::skip_value(r, v);
  return json::read_elements(r, v, [&](json::Value item) {
    std::optional<JigsawBox> box;
    if (!JigsawBox::from_json(r, item, box)) return false;
    // An entry that is JSON but no valid box is passed over; only a JSON error ends the loop.
    if (box) out.boxes.push_back(std::move(*box));
    return true;
  });
}

// Found by json::parse; only an object is a feed body.
bool read_value(json::Reader& r, json::Value v, FeedBody& out) {
  return json::read_members(r, v, [&](std::string_view key, json::Value item) {
    if (key == "jigsaws") return read_boxes(r, item, out);
    return json::skip_value(r, item);
  });
}

}  // namespace

Boxes builtin() { return builtin_list(); }

Boxes boxes() {
  Shelf& s = shelf();
  std::shared_lock lock(s.lock);
  // The lock covers reading the pointer and building the span; the boxes themselves are read after
  // it is released.
  return *s.current;
}

bool store(std::vector<JigsawBox> list) {
  if (list.empty()) return false;
  Shelf& s = shelf();
  std::unique_lock lock(s.lock);
  // A forward_list node never moves, so later insertions leave the address taken below and those
  // of older lists valid.
  s.kept.push_front(std::move(list));
  s.current = &s.kept.front();
  return true;
}

std::optional<std::vector<JigsawBox>> parse(std::string_view body) {
  auto feed = json::parse<FeedBody>(body, json::Duplicates::LastWins);
  if (!feed || !feed->has_array || feed->boxes.empty()) return std::nullopt;
  return std::move(feed->boxes);
}

bool store_cached() {
  auto body = api::read_cache("jigsaws");
  if (!body) return false;
  auto list = parse(*body);
  return list && store(std::move(*list));
}

}  // namespace jigsaw::list
