#pragma once
// The product page: a header over the hero pictures and one of the two body
// columns. A product the user has gets the dashboard header and the
// DASHBOARD / SHOWCASE tabs; any other gets the taller showcase header with
// its price and call to action.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "blur/picture.h"
#include "library/product_page/message.h"
#include "library/view.h"

namespace product {

// Which hero picture the header shows and the cross-fade under way.
struct HeroRotation {
  bool fading = false;
  std::size_t previous = 0;
  float progress = 1;
  std::map<std::size_t, blur::BlurredPicture> blurred;  // blurred copies made so far, by hero index
  std::size_t current = 0;
};

// Where a purchase started from this page stands.
enum class PurchaseWait : std::uint8_t { NoPurchase = 0, Waiting = 1, NotFound = 2 };

struct PageInputs {
  const library::LibraryState* library = nullptr;
  const Product* product = nullptr;
  bool fs2024 = false;
  bool show_sim_switch = false;
  float sim_switch_pos = 0;
  ProductMode mode = ProductMode::Dashboard;
  float mode_pos = 0;
  Palette palette;
  bool wide = false;
  std::optional<blur::BlurredPicture> backdrop_blur;  // the product's blurred backdrop picture
  HeroRotation heroes;
  bool signed_in = false;
  PurchaseWait purchase = PurchaseWait::NoPurchase;
  std::string page_title;
};

// The tab underline at a travelling position: its width and left padding.
struct Underline {
  float width = 170;
  float left = 0;
};
Underline underline_at(float mode_pos);
// "−25%", with " until Mar 4" when the end reads as a date (its last local day).
std::string promo_line(const catalog::Promo& promo);

ui::Element<Message> mode_tab(ProductMode mode, ui::Color selected, ui::Color unselected, const std::string& label,
                              std::string_view icon, ProductMode index);
ui::Element<Message> page_view(const PageInputs& in);
// The page of a product the catalog lacks (withdrawn, or the catalog not
// loaded): it says so and leads back.
ui::Element<Message> missing_page(const std::string& page_title, const Palette& palette);

}  // namespace product
