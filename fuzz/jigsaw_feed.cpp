// The service's jigsaws feed as any bytes. A list that reads is never empty
// and every box keeps to the ranges a box allows; the boxes written back as a
// feed read again as the same boxes.
#include <nlohmann/json.hpp>
#include <string>

#include "check.h"
#include "jigsaw/list/list.h"

namespace {

std::string as_feed(const std::vector<jigsaw::JigsawBox>& boxes) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& b : boxes) {
    list.push_back({{"slug", b.slug},
                    {"title", b.title},
                    {"image", b.image},
                    {"thumb", b.thumb},
                    {"cols", b.cols},
                    {"rows", b.rows},
                    {"seed", b.seed},
                    {"level", jigsaw::level_name(b.level)}});
  }
  return nlohmann::ordered_json{{"jigsaws", list}}.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto boxes = jigsaw::list::parse(text);
  if (!boxes) return 0;
  fuzz::require(!boxes->empty(), "a list that reads is empty", text);
  for (const auto& b : *boxes) {
    fuzz::require(b.cols >= 2 && b.cols <= 200 && b.rows >= 2 && b.rows <= 200, "a grid outside 2 to 200", text);
    fuzz::require(!jigsaw::level_name(b.level).empty(), "a box without a level", text);
    fuzz::require(
        fuzz::valid_utf8(b.slug) && fuzz::valid_utf8(b.title) && fuzz::valid_utf8(b.image) && fuzz::valid_utf8(b.thumb),
        "a text that is not UTF-8", text);
  }
  const std::string written = as_feed(*boxes);
  const auto again = jigsaw::list::parse(written);
  fuzz::require(again.has_value() && *again == *boxes, "the boxes changed on their way through a feed: " + written,
                text);
  return 0;
}
