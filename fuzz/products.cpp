// A catalog document all the way to the products the screens show, with the
// media cache's own address rule and the service's site for links.
#include <cstddef>
#include <cstdint>

#include "catalog/parse.h"
#include "check.h"
#include "media/paths.h"
#include "product/load.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  product::Sources sources;
  sources.path_for_url = [](std::string_view url) { return media::path_for_url(url); };
  sources.site_origin = "https://www.quillmoor.example";
  auto products = catalog::products_from_bytes(text, sources);
  fuzz::require(products.has_value() == static_cast<bool>(catalog::parse(text)),
                "the products and the document disagree on whether the text reads", text);
  return 0;
}
