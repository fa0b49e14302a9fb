/*
 * Looks up the embedded document and elevation picture of a listed airport code. The code itself
 * forms the file names, except where picture_name substitutes a shared picture.
 */
#include "tower/airport/registry.h"

#include <string>

#include "tower/airport_list.h"
#include "tw_airport_files_embedded.h"

namespace tower::airport {

namespace {

// Airports on flat ground of the same size share one picture.
std::string picture_name(std::string_view code) {
  if (code == "KMDW" || code == "LFPM") return "flat-841x547.png";
  return std::string(code) + ".png";
}

}  // namespace

std::optional<Files> registered(std::string_view code) {
  if (code.size() != 4 || !is_listed_airport(code)) return std::nullopt;
  const auto document = airport_files::embedded(std::string(code) + ".json");
  const auto picture = airport_files::embedded(picture_name(code));
  // Both files are needed, so one missing gives the same empty result as an unlisted code.
  if (document.empty() || picture.empty()) return std::nullopt;
  return Files{{reinterpret_cast<const char*>(document.data()), document.size()}, picture};
}

}  // namespace tower::airport
