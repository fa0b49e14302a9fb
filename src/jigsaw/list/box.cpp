/*
 * Turns one entry of the box feed into a JigsawBox and maps level names to levels and back. The
 * member readers keep two results apart: the return value is false only when the JSON itself can't
 * be read, while `good` tells whether the value suits its member. from_json gathers the members in
 * a local box and hands it out only when all eight were seen and their last values were good.
 */
#include "jigsaw/list/box.h"

#include <array>
#include <bitset>
#include <charconv>

#include "json/read.h"

namespace jigsaw {

namespace {

using simdjson::ondemand::json_type;

// Indexed by the value of JigsawLevel, so the order must match the enum: level_names[2] is "hard"
// and Hard is 2.
constexpr std::array<std::string_view, 5> level_names{"easy", "medium", "hard", "expert", "extreme"};

// Positions in member_keys and bits in from_json's sets, so a new member needs its key at the same
// position and a case in read_member; member_count stands for an unknown key.
enum Member : std::size_t { Slug, Title, Image, Thumb, Cols, Rows, Seed, Level, member_count };
constexpr std::array<std::string_view, member_count> member_keys{"slug", "title", "image", "thumb",
                                                                 "cols", "rows",  "seed",  "level"};

std::size_t member_of(std::string_view key) {
  for (std::size_t i = 0; i < member_count; ++i)
    if (member_keys[i] == key) return i;
  return member_count;
}

bool type_of(json::Reader& r, json::Value& v, json_type& type) {
  if (auto e = v.type().get(type)) return r.fail(e);
  return true;
}

// A string value; `good` stays false for any other (well-formed) value.
bool read_text(json::Reader& r, json::Value v, std::string& out, bool& good) {
  json_type type;
  if (!type_of(r, v, type)) return false;
  if (type != json_type::string) return json::skip_value(r, v);
  std::string_view text;
  if (auto e = v.get_string().get(text)) return r.fail(e);
  out.assign(text);
  good = true;
  return true;
}

// An integer written with digits only (no sign, fraction or exponent) that
// fits 64 bits.
bool read_plain_unsigned(json::Reader& r, json::Value v, std::uint64_t& out, bool& good) {
  json_type type;
  if (!type_of(r, v, type)) return false;
  if (type != json_type::number) return json::skip_value(r, v);
  // The raw token can end in whitespace, which the digits test would refuse, so it is trimmed
  // first.
  std::string_view token = v.raw_json_token();
  while (!token.empty() &&
         (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
    token.remove_suffix(1);
  // Checks the number's grammar; the value itself is taken from the token.
  if (!json::skip_value(r, v)) return false;
  // A number such as 1e3 or -5 is sound JSON, so reading goes on with `good` still false.
  if (token.find_first_not_of("0123456789") != std::string_view::npos) return true;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  // A value of 2^64 makes from_chars report an overflow, which leaves `good` false.
  good = ec == std::errc{} && end == token.data() + token.size();
  return true;
}

bool read_count(json::Reader& r, json::Value v, std::size_t& out, bool& good) {
  std::uint64_t n = 0;
  if (!read_plain_unsigned(r, v, n, good)) return false;
  // The range is tested on 64 bits and `out` is written only on success: 200 passes, 201 leaves it
  // as it was.
  good = good && n >= min_grid && n <= max_grid;
  if (good) out = static_cast<std::size_t>(n);
  return true;
}

bool read_level(json::Reader& r, json::Value v, JigsawLevel& out, bool& good) {
  std::string name;
  if (!read_text(r, v, name, good)) return false;
  const auto level = good ? level_from_name(name) : std::nullopt;
  good = level.has_value();
  if (good) out = *level;
  return true;
}

bool read_member(json::Reader& r, std::size_t member, json::Value v, JigsawBox& box, bool& good) {
  switch (member) {
    case Slug:
      return read_text(r, v, box.slug, good);
    case Title:
      return read_text(r, v, box.title, good);
    case Image:
      return read_text(r, v, box.image, good);
    case Thumb:
      return read_text(r, v, box.thumb, good);
    case Cols:
      return read_count(r, v, box.cols, good);
    case Rows:
      return read_count(r, v, box.rows, good);
    case Seed:
      return read_plain_unsigned(r, v, box.seed, good);
    case Level:
      return read_level(r, v, box.level, good);
  }
  return json::skip_value(r, v);
}

}  // namespace

std::optional<JigsawLevel> level_from_name(std::string_view name) {
  for (std::size_t i = 0; i < level_names.size(); ++i)
    if (level_names[i] == name) return static_cast<JigsawLevel>(i);
  return std::nullopt;
}

std::string_view level_name(JigsawLevel level) {
  const auto i = static_cast<std::size_t>(level);
  return i < level_names.size() ? level_names[i] : std::string_view{};
}

bool JigsawBox::from_json(json::Reader& r, json::Value entry, std::optional<JigsawBox>& box) {
  box.reset();
  json_type type;
  if (!type_of(r, entry, type)) return false;
  if (type != json_type::object) return json::skip_value(r, entry);
  JigsawBox read;
  // The service's answers may repeat a member; its last occurrence counts.
  std::bitset<member_count> seen, valid;
  const bool ok = json::read_members(r, entry, [&](std::string_view key, json::Value v) {
    const std::size_t member = member_of(key);
    if (member == member_count) return json::skip_value(r, v);
    bool good = false;
    if (!read_member(r, member, v, read, good)) return false;
    seen[member] = true;
    // Overwritten at each occurrence, so a good "cols" followed by a bad one makes the entry
    // invalid even though `read` still holds the earlier number.
    valid[member] = good;
    return true;
  });
  if (!ok) return false;
  if (seen.all() && valid.all()) box = std::move(read);
  return true;
}

}  // namespace jigsaw
