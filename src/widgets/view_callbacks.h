#pragma once
// Lookups the page router lends to the news and article views while it builds
// them, so those views can show a product's name in its own title font and
// mark subjects with an update without holding the application state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/title_font.h"
#include "product/product.h"

namespace widgets {

// The first product whose slug matches byte for byte styles the text; none
// when no product matches, and the view keeps its own font.
std::optional<catalog::TitleText> title_text_lookup(const std::vector<product::Product>& products,
                                                    std::string_view slug, std::string_view text);

enum class UpdateState : std::uint8_t { UpToDate = 0, UpdateAvailable = 1, NotInstalled = 2 };

struct NewsSubject {
  std::string key;  // a product slug or a companion-app key
  bool companion_app = false;
};

// Companion apps answer from the apps' install state, everything else from
// the library's state of the product with that slug.
inline UpdateState update_state_lookup(const NewsSubject& subject,
                                       const std::function<UpdateState(std::string_view)>& app_state,
                                       const std::function<UpdateState(std::string_view)>& product_state) {
  return subject.companion_app ? app_state(subject.key) : product_state(subject.key);
}

}  // namespace widgets
