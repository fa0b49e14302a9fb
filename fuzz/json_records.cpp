// The record readers over any bytes: a record shaped like the service's (keys
// of every kind, nested lists, maps, a field with its own reader, every
// number type), read as one record, as a list and as a map, under both
// duplicate policies. What must hold besides not crashing:
//   - a document the readers accept is well-formed JSON (nlohmann agrees);
//   - a record read, written back and read again is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/read.h"

namespace sample {

enum class Sim { fs2020, fs2024 };

bool read_sim(json::Reader& r, json::Value v, Sim& out) {
  std::string text;
  if (!json::read_value(r, v, text)) return false;
  if (text == "fs2020") {
    out = Sim::fs2020;
  } else if (text == "fs2024") {
    out = Sim::fs2024;
  } else {
    return r.fail("unknown simulator");
  }
  return true;
}
// The readers' field template also names the plain reader of every field type.
bool read_value(json::Reader& r, json::Value v, Sim& out) { return read_sim(r, v, out); }

struct Build {
  Sim sim = Sim::fs2020;
  std::string version;
  std::vector<std::string> packages;
  std::optional<std::uint64_t> size;
  bool operator==(const Build&) const = default;
};
constexpr auto json_fields(const Build*) {
  return std::tuple{json::required("sim", &Build::sim, read_sim), json::required("version", &Build::version),
                    json::defaulted("packages", &Build::packages), json::optional_defaulted("size", &Build::size)};
}

struct Item {
  std::string slug;
  std::optional<std::string> title;
  std::vector<Build> builds;
  std::unordered_map<std::string, std::string> tags;
  std::optional<double> price;
  std::int32_t order = 0;
  std::int64_t stamp = 0;
  std::uint8_t tier = 0;
  std::uint16_t width = 0;
  std::uint32_t count = 0;
  bool featured = false;
  bool operator==(const Item&) const = default;
};
constexpr auto json_fields(const Item*) {
  return std::tuple{json::required("slug", &Item::slug),
                    json::optional("title", &Item::title),
                    json::required("builds", &Item::builds),
                    json::defaulted("tags", &Item::tags),
                    json::optional_defaulted("price", &Item::price),
                    json::defaulted("order", &Item::order),
                    json::defaulted("stamp", &Item::stamp),
                    json::defaulted("tier", &Item::tier),
                    json::defaulted("width", &Item::width),
                    json::defaulted("count", &Item::count),
                    json::defaulted("featured", &Item::featured)};
}

nlohmann::json to_json(const Build& b) {
  nlohmann::json j{
      {"sim", b.sim == Sim::fs2020 ? "fs2020" : "fs2024"}, {"version", b.version}, {"packages", b.packages}};
  if (b.size) j["size"] = *b.size;
  return j;
}

nlohmann::json to_json(const Item& item) {
  nlohmann::json builds = nlohmann::json::array();
  for (const Build& b : item.builds) builds.push_back(to_json(b));
  nlohmann::json j{{"slug", item.slug},   {"builds", builds},    {"tags", item.tags},
                   {"order", item.order}, {"stamp", item.stamp}, {"tier", item.tier},
                   {"width", item.width}, {"count", item.count}, {"featured", item.featured}};
  j["title"] = item.title ? nlohmann::json(*item.title) : nlohmann::json(nullptr);
  if (item.price) j["price"] = *item.price;
  return j;
}

nlohmann::json to_json(const std::vector<Item>& items) {
  nlohmann::json j = nlohmann::json::array();
  for (const Item& item : items) j.push_back(to_json(item));
  return j;
}

nlohmann::json to_json(const std::unordered_map<std::string, Build>& builds) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, b] : builds) j[key] = to_json(b);
  return j;
}

[[noreturn]] void broken(const char* what, std::string_view input) {
  std::fprintf(stderr, "%s\ninput: %.*s\n", what, static_cast<int>(input.size()), input.data());
  std::abort();
}

// nlohmann refuses numbers too large for a double, which JSON's grammar
// allows; any other refusal means the text is not JSON.
bool well_formed(std::string_view text) {
  try {
    (void)nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::exception& e) {
    return std::string_view(e.what()).find("number overflow") != std::string_view::npos;
  }
}

template <class T>
void check(std::string_view text, json::Duplicates duplicates) {
  json::Result<T> read = json::parse<T>(text, duplicates);
  if (!read) {
    if (read.error.empty()) broken("a failed read without an error text", text);
    return;
  }
  if (!well_formed(text)) broken("accepted a document that is not JSON", text);
  const std::string written = to_json(*read).dump();
  json::Result<T> again = json::parse<T>(written, json::Duplicates::Fail);
  if (!again) broken(("a written record does not read back: " + again.error).c_str(), written);
  if (!(*again == *read)) broken("a record changed on its way through writing", written);
}

}  // namespace sample

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto duplicates : {json::Duplicates::Fail, json::Duplicates::LastWins}) {
    sample::check<sample::Item>(text, duplicates);
    sample::check<std::vector<sample::Item>>(text, duplicates);
    sample::check<std::unordered_map<std::string, sample::Build>>(text, duplicates);
  }
  return 0;
}
