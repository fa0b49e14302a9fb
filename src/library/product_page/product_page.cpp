#include "library/product_page/product_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "api/base.h"
#include "dates/dates.h"
#include "library/catalog/catalog_page.h"
#include "library/showcase/showcase.h"
#include "widgets/buttons.h"
#include "widgets/icons.h"
#include "widgets/link.h"
#include "widgets/sim_switch.h"
#include "widgets/text.h"

namespace product {

namespace {

using Element = ui::Element<Message>;
using ui::Length;

constexpr std::string_view kDashboardIcon =
    R"(<rect x="3" y="3" width="8" height="10" rx="1.5"/><rect x="13" y="3" width="8" height="6" rx="1.5"/>)"
    R"(<rect x="13" y="11" width="8" height="10" rx="1.5"/><rect x="3" y="15" width="8" height="6" rx="1.5"/>)";
constexpr std::string_view kEyeIcon =
    R"(<path d="M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)";
constexpr std::string_view kChevronIcon = R"(<path d="M15 6l-6 6 6 6"/>)";

ui::Color white(float a) { return ui::Color::white().with_alpha(a); }

Element lift(library::Element e) {
  return e.map([](library::Message m) -> Message { return pmsg::Library{std::move(m)}; });
}

ui::ContainerStyle tint(float alpha, float radius) {
  ui::ContainerStyle s{};
  s.background = ui::Color::rgba(0.03f, 0.03f, 0.05f, alpha);
  s.border.radius = ui::Radius(radius);
  return s;
}

Element layer(ui::Background background) {
  ui::ContainerStyle s{};
  s.background = std::move(background);
  return ui::container(ui::space()).width(Length::fill()).height(Length::fill()).style(s);
}

Element hero_picture(const PageInputs& in, float height) {
  const Product& p = *in.product;
  if (!p.heroes.empty())
    return ui::image(p.heroes[in.hero % p.heroes.size()])
        .width(Length::fill())
        .height(height)
        .content_fit(ui::ContentFit::Cover);
  if (p.cover) return ui::image(*p.cover).width(Length::fill()).height(height).content_fit(ui::ContentFit::Cover);
  return layer(ui::Color::rgba(p.color.r * 0.45f, p.color.g * 0.45f, p.color.b * 0.45f, 1));
}

Element back_button(const std::string& title) {
  auto content = ui::row({ui::Element<Message>(widgets::icon(kChevronIcon, 16, ui::Color::white())).any(),
                          widgets::plain_text(title, 13, ui::Color::white())})
                     .spacing(4)
                     .align_y(ui::Vertical::Center);
  return ui::button(content)
      .on_press(Message(pmsg::Back{}))
      .padding({6, 12})
      .style([](const ui::Theme&, ui::ButtonStatus status) {
        ui::ButtonStyle s{};
        s.background = ui::Color::rgba(0.03f, 0.03f, 0.05f, status == ui::ButtonStatus::Hovered ? 0.7f : 0.55f);
        s.border.radius = ui::Radius(9);
        return s;
      });
}

Element sim_pill(const PageInputs& in) {
  const Palette& palette = in.palette;
  auto sw = widgets::sim_switch<Message>(in.sim_switch_pos, palette[8], white(palette[4].a), white(0.8f),
                                         Message(pmsg::SetSimulator{false}), Message(pmsg::SetSimulator{true}));
  return ui::container(sw).padding(3).style(tint(0.55f, 9));
}

Element title_block(const Product& p) {
  const catalog::TitleText title = p.title_text(p.name);
  ui::Column col({widgets::kit_text(title.text, title.font, 52, ui::Color::white())});
  if (p.subtitle) {
    const catalog::TitleFont f = catalog::TitleFont::for_key(p.title_font);
    ui::Font font;
    font.family = f.subtitle_family;
    font.weight = f.subtitle_weight;
    col.push(widgets::kit_text(*p.subtitle, font, 19, white(0.92f)));
  }
  return col.spacing(2);
}

}  // namespace

std::string promo_line(const catalog::Promo& promo) {
  std::string line = "\u2212" + std::to_string(promo.percent) + "%";
  const auto end = parse_datetime(promo.ends_at ? std::optional<std::string_view>(*promo.ends_at) : std::nullopt);
  if (!end) return line;
  // A promotion ending at midnight shows its last whole day.
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const LocalTime last = local_time_from_unix(*end - 1);
  return line + " until " + months[(last.month - 1) % 12] + " " + std::to_string(last.day);
}

namespace {

Element price_block(const PageInputs& in) {
  const Product& p = *in.product;
  const std::int64_t now = catalog::unix_now();
  const bool running = catalog::promo_running(p, now);
  const std::uint32_t price = catalog::shown_price(p, now);
  const std::string host = api::host_of(api::builtin_base_url()).value_or("");
  ui::Row row;
  if (running) {
    ui::Span span;
    span.text = catalog::dollars(p.promo->regular_cents);
    span.strikethrough = true;
    row.push(ui::rich_text({std::move(span)}).size(18).color(white(0.6f)));
  }
  row.push(widgets::kit_text(price == 0 ? "Free" : catalog::dollars(price), widgets::jost(), 30, ui::Color::white()));
  row.push(widgets::plain_text(price == 0 ? "on " + host : "excl. tax \u00B7 " + host, 11, white(0.75f)));
  row.spacing(8).align_y(ui::Vertical::Center);
  ui::Column col({row});
  if (running)
    col.push(
        widgets::kit_text(promo_line(*p.promo), widgets::jost(), 12, ui::Color::rgba(1.0f, 0.843137f, 0.415686f, 1)));
  const Palette& palette = in.palette;
  col.push(ui::container(widgets::cta_button<Message>(price == 0 ? "Get it free" : "Get it now!",
                                                      price == 0 ? palette[10] : palette[9],
                                                      Message(pmsg::Buy{p.buy_url.value_or("")})))
               .padding({12, 0, 0, 0})
               .width(Length::fill()));
  ui::Column texts;
  const auto soft = [](std::string s) { return widgets::plain_text(std::move(s), 11, white(0.75f)); };
  const Message account = pmsg::Library{library::msg::App{library::request::OpenAccount{}}};
  if (!in.signed_in) {
    texts.push(soft("Checkout opens in your browser. Sign in to the Tarnwick with the same address, and the " + p.name +
                    " lands in your library."));
    texts.push(widgets::link<Message>("Already bought? Sign in to install it", 11, white(0.9f), account));
  } else if (in.purchase == PurchaseWait::NoPurchase) {
    texts.push(
        soft("Checkout opens in your browser. The " + p.name + " lands in your library as soon as you come back."));
  } else if (in.purchase == PurchaseWait::Waiting) {
    texts.push(soft("The checkout opened in your browser. The " + p.name + " lands here as soon as you come back."));
    texts.push(widgets::plain_text("Waiting for your purchase\u2026", 11, white(0.9f)));
    texts.push(widgets::link<Message>("Already paid? Refresh", 11, white(0.9f), Message(pmsg::RecheckPurchase{})));
  } else {
    texts.push(
        soft("We did not find this purchase on your account. Bought with another address? Add it in your "
             "account, we will look there too."));
    texts.push(ui::row({widgets::link<Message>("Open my account", 11, white(0.9f), account).any(),
                        widgets::link<Message>("Refresh", 11, white(0.9f), Message(pmsg::RecheckPurchase{})).any()})
                   .spacing(12));
  }
  col.push(ui::container(texts.spacing(6).width(Length::fill())).padding({10, 0, 0, 0}));
  return col.width(Length::fill());
}

Element header(const PageInputs& in, bool known) {
  const Product& p = *in.product;
  const Palette& palette = in.palette;
  const float height = known ? 260 : 400;
  const ui::Color c = ui::Color::rgba(p.color.r * 0.45f, p.color.g * 0.45f, p.color.b * 0.45f, 1);
  ui::Gradient side(std::numbers::pi_v<float> / 2);
  side.add_stop(0, c.with_alpha(0.94f)).add_stop(0.42f, c.with_alpha(0.55f)).add_stop(0.72f, c.with_alpha(0));
  const ui::Color b = palette[0];
  ui::Gradient bottom(std::numbers::pi_v<float>);
  bottom.add_stop(palette.dark ? 0.72f : 0.88f, b.with_alpha(0)).add_stop(1, b);

  ui::Row top({back_button(in.page_title).any(), ui::horizontal_space()});
  if (in.show_sim_switch) top.push(sim_pill(in));

  ui::Column right;
  if (!known && p.available && p.buy_url && p.price_cents)
    right.push(ui::container(price_block(in)).padding(16).width(340).style(tint(0.55f, 12)));
  if (p.heroes.size() > 1) {
    ui::Row dots;
    for (std::size_t i = 0; i < p.heroes.size(); ++i) {
      const bool on = i == in.hero % p.heroes.size();
      dots.push(ui::button(ui::space().width(on ? 22 : 10).height(3))
                    .on_press(Message(pmsg::ShowHero{i}))
                    .padding({6, 0})
                    .style([on](const ui::Theme&, ui::ButtonStatus) {
                      ui::ButtonStyle s{};
                      s.background = ui::Color::white().with_alpha(on ? 0.95f : 0.45f);
                      s.border.radius = ui::Radius(2);
                      return s;
                    }));
    }
    right.push(dots.spacing(6));
  }
  auto bottom_row = ui::row({title_block(p).any(), ui::container(right.spacing(12).align_x(ui::Horizontal::Right))
                                                       .width(Length::fill())
                                                       .align_x(ui::Horizontal::Right)})
                        .align_y(ui::Vertical::Bottom)
                        .width(Length::fill());
  auto content = ui::column({top.width(Length::fill()), ui::vertical_space(), bottom_row})
                     .width(Length::fill())
                     .height(Length::fill());
  ui::Stack stack({hero_picture(in, height).any(), layer(side).any(), layer(bottom).any(),
                   ui::container(content).padding({18, 30, 26, 30}).width(Length::fill()).height(height)});
  return stack.width(Length::fill()).height(height);
}

Element mode_switch(const PageInputs& in) {
  const Palette& palette = in.palette;
  const Underline u = underline_at(in.mode_pos);
  ui::ContainerStyle bar{};
  bar.background = palette[8];
  auto tabs =
      ui::row({mode_tab(in.mode, palette[4], palette[5], "DASHBOARD", kDashboardIcon, ProductMode::Dashboard).any(),
               mode_tab(in.mode, palette[4], palette[5], "SHOWCASE", kEyeIcon, ProductMode::Showcase).any()})
          .spacing(6);
  auto line = ui::container(ui::container(ui::space()).width(u.width).height(2).style(bar)).padding({0, 0, 0, u.left});
  ui::ContainerStyle rule{};
  rule.background = palette[6];
  return ui::column({ui::container(ui::column({tabs, line})).padding({0, 30}),
                     ui::container(ui::space()).width(Length::fill()).height(1).style(rule)})
      .width(Length::fill());
}

}  // namespace

Underline underline_at(float mode_pos) {
  const float q = std::clamp(mode_pos, 0.0f, 1.0f);
  const float f = q - std::floor(q);
  const float e = q < 1 ? 0.5f * std::sin(std::numbers::pi_v<float> * f) : 0.0f;
  const float width = (1 - e) * 170;
  return {width, (170 - width) / 2 + q * 176};
}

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
      .style(ui::style::bare_button);
}

ui::Element<Message> page_view(const PageInputs& in) {
  const Product& p = *in.product;
  const library::LibraryState& library = *in.library;
  const bool known = library.knows(p.slug);
  const Simulator sim = in.fs2024 ? Simulator::fs2024 : Simulator::fs2020;
  ui::Column page({header(in, known).any()});
  if (known) page.push(mode_switch(in));
  library::Element body = known && in.mode == ProductMode::Dashboard
                              ? showcase::dashboard_column(library, p, sim, in.palette, in.wide)
                              : showcase::view(library, p, sim, in.palette, in.wide);
  page.push(ui::container(lift(std::move(body))).padding({18, 30, 30, 30}).max_width(1400).width(Length::fill()));
  return page.width(Length::fill());
}

}  // namespace product
