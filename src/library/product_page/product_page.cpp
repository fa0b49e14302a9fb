/*
 * Assembles the product page: a header, the mode tabs and a body from the showcase module. Whether
 * the library knows the product decides the layout. A known product gets the low header, the tabs
 * and the body of the chosen mode; an unknown one gets the tall header and the showcase body,
 * without tabs. Presses come back as messages, and the library's own are wrapped on the way.
 * missing_page stands in when there is no product to show.
 */
#include "library/product_page/product_page.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "library/product_page/headers.h"
#include "library/showcase/showcase.h"
#include "library/view.h"
#include "ui/widget/rule.h"
#include "widgets/buttons.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/scroll_styles.h"
#include "widgets/text.h"

namespace product {

namespace {

using ui::Length;

constexpr std::string_view kDashboardIcon =
    R"(<rect x="3" y="3" width="8" height="10" rx="1.5"/><rect x="13" y="3" width="8" height="6" rx="1.5"/>)"
    R"(<rect x="13" y="11" width="8" height="10" rx="1.5"/><rect x="3" y="15" width="8" height="6" rx="1.5"/>)";
constexpr std::string_view kEyeIcon =
    R"(<path d="M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)";

Element lift(library::Element e) {
  return e.map([](library::Message m) -> Message { return pmsg::Library{std::move(m)}; });
}

// The underline is a bar two pixels high, moved by left padding. It shares the tabs' left edge, so
// underline_at can count from the first tab.
Element mode_switch(const PageInputs& in) {
  const Palette& palette = in.palette;
  const Underline u = underline_at(in.mode_pos);
  auto tabs =
      ui::row({mode_tab(in.mode, palette[4], palette[5], "DASHBOARD", kDashboardIcon, ProductMode::Dashboard).any(),
               mode_tab(in.mode, palette[4], palette[5], "SHOWCASE", kEyeIcon, ProductMode::Showcase).any()})
          .spacing(6);
  auto line = ui::container(ui::container(ui::space()).width(u.width).height(2).style(style::fill(palette[8], 0)))
                  .padding({0, 0, 0, u.left});
  return ui::column({ui::container(ui::column({tabs, line})).padding({0, 30}),
                     ui::horizontal_rule(1).style(style::rule(palette[6])).widget()})
      .width(Length::fill());
}

}  // namespace

// Position 0 is the first tab and 1 the second. The step of 176 is a tab's width of 170 plus the
// gap of 6 in mode_switch, so these numbers change together. Halfway, e is 0.5: the bar shrinks to
// 85 and starts at 42.5 + 88 = 130.5, centred between the tabs. At either end it is 170 wide
// again.
Underline underline_at(float mode_pos) {
  const float q = std::clamp(mode_pos, 0.0f, 1.0f);
  const float f = q - std::floor(q);
  const float e = q < 1 ? 0.5f * std::sin(std::numbers::pi_v<float> * f) : 0.0f;
  // Other positions outside 0 to 1 have been clamped by now, so an overshooting animation can't
  // carry the bar past a tab.
  const float width = (1 - e) * 170;
  return {width, (170 - width) / 2 + q * 176};
}

// The tab is drawn as selected when mode equals index; a press asks for index even if it is
// already the current mode.
ui::Element<Message> mode_tab(ProductMode mode, ui::Color selected, ui::Color unselected, const std::string& label,
                              std::string_view icon, ProductMode index) {
  const ui::Color colour = mode == index ? selected : unselected;
  auto content = ui::row({ui::Element<Message>(widgets::icon(icon, 15, colour)).any(),
                          widgets::kit_text(label, widgets::jost(), 14, colour)})
                     .spacing(8)
                     .align_y(ui::Vertical::Center);
  return ui::button(content)
      .on_press(Message(pmsg::SetMode{index}))
      .width(170)
      .padding({10, 0})
      .style(style::text_button());
}

// in.product and in.library are dereferenced unchecked, so both must be set.
ui::Element<Message> page_view(const PageInputs& in) {
  const Product& p = *in.product;
  const library::LibraryState& library = *in.library;
  const bool known = library.knows(p.slug);
  const Simulator sim = in.fs2024 ? Simulator::fs2024 : Simulator::fs2020;
  // The builders keep their own copy: the element outlives this call.
  const auto shared = std::make_shared<const PageInputs>(in);
  // The header needs its width to place the frosted panels, and that is known only at layout, so
  // it is built inside responsive. The heights 260 and 400 repeat kHeight in the two header
  // functions and must stay equal to them.
  ui::AnyElement header =
      known ? ui::responsive([shared](ui::Size size) { return dashboard_header(*shared, size.width).any(); },
                             Length::fill(), Length::fixed(260))
            : ui::responsive([shared](ui::Size size) { return showcase_header(*shared, size.width).any(); },
                             Length::fill(), Length::fixed(400));
  ui::Column page({ui::AnyElement(ui::container(header).width(Length::fill()).height(known ? 260 : 400))});
  if (known) page.push(mode_switch(in));
  // The mode counts only for a known product. Otherwise a mode left at Dashboard still gives the
  // showcase body, as there are no tabs to switch with.
  library::Element body = known && in.mode == ProductMode::Dashboard
                              ? showcase::dashboard_column(library, p, sim, in.palette, in.wide)
                              : showcase::view(library, p, sim, in.palette, in.wide);
  page.push(ui::container(lift(std::move(body))).padding({18, 30, 30, 30}).max_width(1400).width(Length::fill()));
  return page.width(Length::fill());
}

// Needs no PageInputs, so it can be drawn when no product was found. Its button sends Back.
ui::Element<Message> missing_page(const std::string& page_title, const Palette& palette) {
  auto card = ui::column({widgets::kit_text("This add-on isn't in the catalog", widgets::jost(), 20, palette[4]),
                          widgets::plain_text("It may have been withdrawn, or the catalog hasn't loaded yet. Anything "
                                              "you installed stays where it is.",
                                              13, palette[5]),
                          widgets::primary_button<Message>("Back to " + page_title, palette, Message(pmsg::Back{}))})
                  .spacing(12);
  return ui::container(ui::container(card).padding({22, 26}).max_width(560).style(library::panel_style(palette)))
      .width(Length::fill())
      .center_x()
      .padding({80, 30, 30, 30});
}

}  // namespace product
