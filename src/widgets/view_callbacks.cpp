/*
 * Resolves a slug to a product and hands the text to its title_text; a failed search returns
 * before the pointer is used.
 */
#include "widgets/view_callbacks.h"

namespace widgets {

std::optional<catalog::TitleText> title_text_lookup(const std::vector<product::Product>& products,
                                                    std::string_view slug, std::string_view text) {
  const product::Product* found = product::find_product(products, slug);
  if (!found) return std::nullopt;
  return found->title_text(text);
}

}  // namespace widgets
