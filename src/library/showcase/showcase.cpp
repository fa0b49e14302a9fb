// The product page's dashboard column and showcase view, and the resource
// rows, description blocks and version timeline they share.
#include "library/showcase/showcase.h"

#include <algorithm>
#include <cmath>

#include "catalog/helpers.h"
#include "checklists/doc.h"
#include "dates/dates.h"
#include "rich/runs.h"
#include "transfer/sims.h"
#include "ui/widget/rule.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace {

using library::Element;
using library::Message;
using ui::Length;
namespace lm = library::msg;
namespace lr = library::request;

constexpr std::string_view kPageIcon =
    R"(<rect x="4" y="3" width="16" height="18" rx="2"/><path d="M8 8h8M8 12h8M8 16h5"/>)";
constexpr std::string_view kDocumentIcon =
    R"(<path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z"/><path d="M14 2v6h6M16 13H8M16 17H8"/>)";
constexpr std::string_view kExternalIcon =
    R"(<path d="M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>)";
constexpr std::string_view kDownloadIcon = R"(<path d="M12 4v11M7 10l5 5 5-5M5 20h14"/>)";
constexpr std::string_view kChecklistIcon =
    R"(<rect x="3.5" y="3.5" width="17" height="17" rx="3"/><path d="M8 12.2l3 3 5-6"/>)";
constexpr std::string_view kChevron = R"(<path d="M9 6l6 6-6 6"/>)";

// Unknown keys, including an empty one, fall back to the page icon. The returned views point at
// string literals, so they stay valid for the whole run and may be kept by the caller.
std::string_view icon_for(std::string_view key) {
  if (key == "pdf") return kDocumentIcon;
  if (key == "wrench")
    return R"(<path d="M14.7 6.3a4 4 0 0 0-5.4 5.4L3.5 17.5l3 3 5.8-5.8a4 4 0 0 0 5.4-5.4l-2.5 2.5-2.4-.6-.6-2.4z"/>)";
  if (key == "brush")
    return R"(<path d="M12 3a9 9 0 1 0 0 18c1.5 0 2-1 1.4-2.2-.7-1.4.1-2.8 1.8-2.8H18a3 3 0 0 0 3-3c0-5.5-4-10-9-10z"/><circle cx="7.5" cy="11" r="1.2"/><circle cx="10" cy="7" r="1.2"/><circle cx="15" cy="7.5" r="1.2"/>)";
  if (key == "music")
    return R"(<path d="M9 18V5l12-2v13"/><circle cx="6" cy="18" r="3"/><circle cx="18" cy="16" r="3"/>)";
  if (key == "download") return kDownloadIcon;
  if (key == "puzzle")
    return R"(<path d="M19.439 7.85c-.049.322.059.648.289.878l1.568 1.568c.47.47.706 1.087.706 1.704s-.235 1.233-.706 1.704l-1.611 1.611a.98.98 0 0 1-.837.276c-.47-.07-.802-.48-.968-.925a2.501 2.501 0 1 0-3.214 3.214c.446.166.855.497.925.968a.979.979 0 0 1-.276.837l-1.61 1.61a2.404 2.404 0 0 1-1.705.707 2.402 2.402 0 0 1-1.704-.706l-1.568-1.568a1.026 1.026 0 0 0-.877-.29c-.493.074-.84.504-1.02.968a2.5 2.5 0 1 1-3.237-3.237c.464-.18.894-.527.967-1.02a1.026 1.026 0 0 0-.289-.877l-1.568-1.568A2.402 2.402 0 0 1 1.998 12c0-.617.236-1.234.706-1.704L4.23 8.77c.24-.24.581-.353.917-.303.515.077.877.528 1.073 1.01a2.5 2.5 0 1 0 3.259-3.259c-.482-.196-.933-.558-1.01-1.073-.05-.336.062-.676.303-.917l1.525-1.525A2.402 2.402 0 0 1 12 1.998c.617 0 1.234.236 1.704.706l1.568 1.568c.23.23.556.338.877.29.493-.074.84-.504 1.02-.968a2.5 2.5 0 1 1 3.237 3.237c-.464.18-.894.527-.967 1.02z"/>)";
  return kPageIcon;
}

// Both tests must hold: the address contains the folder name and does not end in ".php". So
// "/resources-files/a.zip" counts as a download and "/resources-files/view.php" does not. The
// comparison is case-sensitive.
bool is_download(const std::string& url) {
  return url.find("/resources-files/") != std::string::npos && !url.ends_with(".php");
}

Element rule(const Palette& palette, float pad) {
  return ui::container(ui::horizontal_rule(1).style(style::rule(palette[6]))).width(Length::fill()).padding({pad, 0});
}

Element panel(Element content, const Palette& palette) {
  return ui::container(content.any()).width(Length::fill()).padding({16, 18}).style(library::panel_style(palette));
}

std::string sim_label(Simulator sim) { return std::string(sims::short_name(sim)); }
// Any value other than fs2020 maps to fs2020, so this works as a switch only while there are two
// simulators to choose between.
Simulator other_sim(Simulator sim) { return sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020; }

}  // namespace

namespace product {

// Makes one row for a resource, and the whole row is the button. is_download affects just the icon
// at the end; a press sends the same OpenLink message for a file and for a page.
Element resource_list(const catalog::Resource& r, const Palette& palette) {
  auto texts = ui::column({widgets::plain_text(r.title, 13, palette[4]),
                           widgets::plain_text(catalog::resource_link_label(r), 11, palette[5])})
                   .spacing(1)
                   .width(Length::fill());
  auto row = ui::row({widgets::icon_tile(icon_for(r.icon), palette), texts,
                      widgets::icon(is_download(r.url) ? kDownloadIcon : kExternalIcon, 15, palette[5])})
                 .spacing(12)
                 .align_y(ui::Vertical::Center);
  return ui::button(row)
      .on_press(Message(lm::OpenLink{r.url}))
      .padding({7, 6})
      .width(Length::fill())
      .style(style::ghost_button(palette[7], 8));
}

// Leaves out Quick Tips and Documentation because reading_block shows those as guide cards on the
// dashboard. The result points into the vector passed in, so that vector must outlive it and must
// not be resized meanwhile.
std::vector<const catalog::Resource*> plain_resources(const std::vector<catalog::Resource>& resources) {
  std::vector<const catalog::Resource*> out;
  for (const auto& r : resources)
    if (r.family == "resource" && r.type != "Quick Tips" && r.type != "Documentation") out.push_back(&r);
  return out;
}

// Keeps the catalogue order and returns pointers into the argument, with the same lifetime rule as
// plain_resources.
std::vector<const catalog::Resource*> related_resources(const std::vector<catalog::Resource>& resources) {
  std::vector<const catalog::Resource*> out;
  for (const auto& r : resources)
    if (r.family == "related") out.push_back(&r);
  return out;
}

// Puts up to two titled groups into one panel and returns nothing when both are empty, so
// dashboard_column can leave the panel out of its layout.
std::optional<Element> resources_card(const Product& p, const Palette& palette) {
  const auto plain = plain_resources(p.resources);
  const auto related = related_resources(p.resources);
  if (plain.empty() && related.empty()) return std::nullopt;
  ui::Column col;
  col.spacing(4);
  bool added = false;
  // The pairs hold pointers to the two vectors above, so the groups are not copied while looping.
  for (const auto& [title, group] : {std::pair{"RESOURCES", &plain}, std::pair{"COMMUNITY", &related}}) {
    if (group->empty()) continue;
    // The rule is drawn only between groups. With community links alone, added is still false and
    // the panel opens directly with the title.
    if (added) col.push(rule(palette, 8).any());
    col.push(ui::container(widgets::eyebrow(title, palette)).padding({0, 0, 6, 0}));
    for (const catalog::Resource* r : *group) col.push(resource_list(*r, palette).any());
    added = true;
  }
  return panel(col, palette);
}

// Shortens a date by dropping its second word: a text such as "Mar 5, 2024" becomes "Mar 2024".
// Anything after the third word is cut off too. A text with fewer than three words comes back
// unchanged, and a missing date gives an empty string.
std::string date_text(const std::optional<std::string>& date) {
  if (!date) return {};
  const std::string s = short_date_text(*date);
  const auto first = s.find(' ');
  if (first == std::string::npos) return s;
  const auto second = s.find(' ', first + 1);
  if (second == std::string::npos) return s;
  const auto end = s.find(' ', second + 1);
  return s.substr(0, first) + " " +
         s.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
}

// Turns the spans into styled runs over one base font and colour, with palette[8] passed along for
// the run style. A pressed link is sent as OpenLink, the same message the resource rows use.
Element description_paragraph(const rich::Spans& spans, float size, ui::Color colour, const ui::Font& base,
                              const Palette& palette) {
  const rich::RunStyle style{base, palette[8], std::nullopt, colour};
  return ui::rich_text(rich::collect_runs(spans, style))
      .font(base)
      .size(size)
      .line_height(1.6f)
      .color(colour)
      .width(Length::fill())
      .on_link([](std::string url) { return Message(lm::OpenLink{std::move(url)}); });
}

// Chooses the drawing by the block's type at compile time. Each branch returns an Element, so the
// variant can be visited with a single result type whatever block it holds.
Element description_block(const rich::RichBlock& block, const Palette& palette) {
  const ui::Font body{"Verdana"};
  ui::Font italic = body;
  italic.style = ui::FontStyle::Italic;
  return std::visit(
      [&](const auto& b) -> Element {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, rich::Paragraph>)
          return description_paragraph(b.spans, 13.5f, palette[4], body, palette);
        // Headings and subheadings look the same here. The padding of 8 sits above the text only,
        // setting it apart from the block before it.
        if constexpr (std::is_same_v<B, rich::Heading> || std::is_same_v<B, rich::Subheading>)
          return ui::container(description_paragraph(b.spans, 17, palette[4], widgets::jost(), palette).any())
              .padding({8, 0, 0, 0});
        if constexpr (std::is_same_v<B, rich::Quote> || std::is_same_v<B, rich::Callout>) {
          auto text = description_paragraph(b.spans, 13.5f, palette[4].scale_alpha(0.78f), italic, palette);
          // The bar has a filling height and the row shrinks to its content, so the bar grows to
          // the height of the quoted text and not to that of the page.
          return ui::row({ui::container(ui::space()).width(3).height(Length::fill()).style(style::fill(palette[8], 0)),
                          ui::container(text.any()).width(Length::fill()).padding({10, 18})})
              .height(Length::shrink());
        }
        if constexpr (std::is_same_v<B, rich::List>) {
          ui::Column col;
          col.spacing(6);
          // The bullet has the same size and line height as the item's text, which keeps it level
          // with the first line when an item wraps.
          for (const rich::Spans& item : b.items)
            col.push(ui::row({widgets::plain_text("\u2022", 13.5f, palette[8]).line_height(1.6f),
                              description_paragraph(item, 13.5f, palette[4], body, palette)})
                         .spacing(10));
          return col;
        }
        // Block types not handled above end here with an element of no size, so the callers can
        // push the result without a test.
        return ui::space().width(0).height(0);  // figures and tables are not drawn here
      },
      block);
}

// Makes the card one large button around its icon, texts and optional extras. The trailing icon
// and the inner button are independent of each other: reading_block passes the icon for the tips
// and the button for the manual.
Element guide_card(std::string_view icon, std::string title, std::string subtitle,
                   std::optional<std::string_view> trailing, std::optional<std::string> button,
                   const catalog::Resource& r, const Palette& palette) {
  ui::Row row({widgets::icon_tile(icon, palette),
               ui::column({widgets::kit_text(std::move(title), widgets::jost(), 14, palette[4]),
                           widgets::plain_text(std::move(subtitle), 11.5f, palette[5])})
                   .spacing(2)
                   .width(Length::fill())});
  row.spacing(12).align_y(ui::Vertical::Center);
  if (trailing) row.push(widgets::icon(*trailing, 15, palette[5]));
  // The inner button sends the same link as the card around it, so it does not matter which of the
  // two is pressed.
  if (button) row.push(widgets::secondary_button<Message>(*button, palette, Message(lm::OpenLink{r.url})).any());
  return ui::button(row)
      .on_press(Message(lm::OpenLink{r.url}))
      .padding({12, 14})
      .width(Length::fill())
      .style(style::outline_button(palette[6], palette[7], 10));
}

}  // namespace product

namespace showcase {

namespace {

// The order of the tests matters, since complete wins over started. group_index counts from zero,
// so index 2 of 8 groups reads "Phase 3 of 8", followed by the phase name. If neither flag is set,
// the text gives the number of phases and the name alone.
std::string progress_text(const checklists::ChecklistSummary& s) {
  const std::string groups = std::to_string(s.group_count);
  if (s.complete) return "All " + groups + " phases checked \u00B7 start a new flight from there";
  if (s.started) return "Phase " + std::to_string(s.group_index + 1) + " of " + groups + " \u00B7 " + s.phase_name;
  return groups + " phases \u00B7 " + s.phase_name;
}

Element checklist_card(const library::LibraryState& state, const product::Product& p, const product::Checklist& c) {
  // Without a saved summary for this key, one is computed from a fresh Flight, so the card can be
  // drawn before the checklist has been used.
  const auto saved = state.checklist_summaries.find(c.key);
  const checklists::ChecklistSummary s =
      saved != state.checklist_summaries.end() ? saved->second : checklists::summary(c, checklists::Flight{});
  const ui::Color white = ui::Color::rgba(1, 1, 1, 1);
  ui::Row bars;
  bars.spacing(4);
  for (std::size_t i = 0; i < s.group_count; ++i) {
    // Only the groups before the current one are lit. With five groups and group_index 2, bars 0
    // and 1 are on and the rest off; a complete list lights all five.
    const bool done = s.complete || i < s.group_index;
    bars.push(ui::container(ui::space()).width(22).height(3).style(style::dot(done)));
  }
  auto row = ui::row({widgets::icon(kChecklistIcon, 34, white),
                      ui::column({widgets::kit_text("Interactive checklist", widgets::jost(), 18, white),
                                  widgets::plain_text(progress_text(s), 12, white.with_alpha(0.85f)),
                                  ui::container(bars).padding({6, 0, 0, 0})})
                          .spacing(2)
                          .width(Length::fill()),
                      ui::container(widgets::icon(kChevron, 18, white))
                          .width(38)
                          .height(38)
                          .center()
                          .style(style::glass_circle(1))})
                 .spacing(16)
                 .align_y(ui::Vertical::Center);
  const ui::Color a = readable_on_white(p.color);
  // The second colour is the product colour with each channel at 45 percent, so 0.8 becomes 0.36.
  // Alpha is set to 1 instead of being taken from the product colour.
  const ui::Color b = ui::Color::rgba(p.color.r * 0.45f, p.color.g * 0.45f, p.color.b * 0.45f, 1);
  return ui::button(row)
      .on_press(Message(lm::App{lr::OpenChecklist{c.key}}))
      .padding({18, 20})
      .width(Length::fill())
      .style(style::buy_button(a, b));
}

// Gathers the checklist, the quick tips and the manual in one panel, or returns nothing if the
// product has none of them. Only the first checklist and the first resource of each type are
// shown.
std::optional<Element> reading_block(const library::LibraryState& state, const product::Product& p,
                                     const Palette& palette) {
  const catalog::Resource* tips = nullptr;
  const catalog::Resource* manual = nullptr;
  // The null tests keep the first match, so a later resource of the same type does not replace it.
  // The pointers refer to entries of p.resources.
  for (const auto& r : p.resources) {
    if (!tips && r.type == "Quick Tips") tips = &r;
    if (!manual && r.type == "Documentation") manual = &r;
  }
  if (p.checklists.empty() && !tips && !manual) return std::nullopt;
  ui::Column col({widgets::eyebrow("BEFORE YOU FLY", palette)});
  col.spacing(12);
  if (!p.checklists.empty()) col.push(checklist_card(state, p, p.checklists.front()).any());
  ui::Row guides;
  guides.spacing(12);
  if (tips)
    guides.push(product::guide_card(kPageIcon, "Quick Tips",
                                    "The essentials, on " + catalog::resource_link_label(*tips), kExternalIcon,
                                    std::nullopt, *tips, palette)
                    .any());
  if (manual) {
    std::string sub = "PDF";
    // The size is divided by 1048576, so 5242880 shows as "5.0 MB" after "PDF". A manual without a
    // size shows "PDF" alone.
    if (manual->size) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " \u00B7 %.1f MB", static_cast<double>(*manual->size) / 1048576.0);
      sub += buf;
    }
    guides.push(product::guide_card(kDocumentIcon, "User Manual", sub, std::nullopt, "Open", *manual, palette).any());
  }
  if (tips || manual) col.push(guides);
  return panel(col, palette);
}

}  // namespace

// The space between label and value fills the row, so the values of all detail rows line up at the
// right edge.
Element detail_row(std::string label, Element value, const Palette& palette) {
  return ui::row(
             {widgets::plain_text(std::move(label), 12, palette[5]), ui::space().width(Length::fill()), value.any()})
      .align_y(ui::Vertical::Center);
}

// Draws the latest releases as a line of dots, oldest on the left, and marks the installed one. It
// returns nothing when the simulator has no build or the build has no changelog, so n is at least
// 1 below and n - 1 cannot wrap round.
std::optional<Element> version_history(const library::LibraryState& state, const product::Product& p, Simulator sim,
                                       const Palette& palette) {
  const catalog::Build* build = p.build_for(sim);
  if (!build || build->changelog.empty()) return std::nullopt;
  std::vector<const catalog::Release*> shown;
  // Takes at most eleven entries from the front of the changelog. The reversal that follows puts
  // the front entry, which view treats as the latest, at the right end.
  for (std::size_t i = 0; i < std::min<std::size_t>(11, build->changelog.size()); ++i)
    shown.push_back(&build->changelog[i]);
  std::reverse(shown.begin(), shown.end());
  const std::size_t n = shown.size();
  std::optional<std::size_t> at;
  // The installed record counts only if it belongs to the build shown. The search runs from the
  // right and stops at the first release not newer than the installed version: with 1.0, 1.1 and
  // 1.2 shown and 1.1.5 installed, the mark goes to 1.1. If the installed version is older than
  // every release shown, at stays empty.
  if (const library::Installed* record = state.installed(sim, p.slug); record && record->build == build->sim)
    for (std::size_t k = n; k-- > 0;)
      if (catalog::Version::parse(shown[k]->version) <= record->version) {
        at = k;
        break;
      }
  // While ownership is not yet known, the product is treated as if it may be updated, so newer
  // releases are not held back during that time.
  const bool may_get = !state.owned_known || state.owned.contains(p.slug);
  const ui::Color accent = Palette::accent(palette, p.color);
  // A lambda, because the stack below needs the same row of dots twice, each time as an element of
  // its own.
  const auto release_row = [&] {
    ui::Row row;
    row.width(Length::fill());
    for (std::size_t k = 0; k < n; ++k) {
      // Without an installed version no release counts as available, so every dot is drawn filled
      // in the accent colour and without a border.
      const bool available = at && k > *at && may_get;
      const bool mine = at && k == *at;
      ui::ContainerStyle dot{};
      dot.background = available ? palette[1] : accent;
      dot.border = ui::Border{palette[8], available || mine ? 2.f : 0.f, ui::Radius(6)};
      // The blank of height 13 stands where "YOU HAVE" would be, so the dots of the other columns
      // stay on one level. This height also enters into the padding of the line below.
      ui::Column col({mine ? ui::AnyElement(widgets::kit_text("YOU HAVE", widgets::jost(), 10, palette[8]))
                           : ui::AnyElement(ui::space().height(13)),
                      ui::container(ui::space()).width(12).height(12).style(dot),
                      widgets::kit_text(catalog::Version::parse(shown[k]->version).to_string(), widgets::courier_bold(),
                                        11, available ? palette[8] : palette[4]),
                      widgets::plain_text(product::date_text(shown[k]->date), 10.5f, palette[5])});
      col.spacing(5).width(Length::fill_portion(1)).align_x(ui::Horizontal::Center);
      row.push(col);
    }
    return row;
  };
  // The accent part of the line ends at the installed release. If none is marked, it runs through
  // to the last dot.
  const std::size_t i = at.value_or(n - 1);
  // The portions match the columns of release_row, counting two units per column, so the line
  // starts and ends at the centre of the outer dots. With n = 5 and i = 2 they are 1, 4, 4 and 1,
  // and the colour changes at 5 of 10, the centre of the third dot.
  ui::Row line({ui::space().width(Length::fill_portion(1))});
  if (i > 0)
    line.push(ui::container(ui::space())
                  .width(Length::fill_portion(static_cast<std::uint16_t>(2 * i)))
                  .height(2)
                  .style(style::fill(accent.scale_alpha(0.8f), 0)));
  // Skipped when the last dot is the marked one, which avoids a filling part with a portion of
  // zero.
  if (i + 1 < n)
    line.push(ui::container(ui::space())
                  .width(Length::fill_portion(static_cast<std::uint16_t>(2 * (n - 1 - i))))
                  .height(2)
                  .style(style::fill(palette[6], 0)));
  line.push(ui::space().width(Length::fill_portion(1)));
  // The second row of dots is laid over the line so that the line does not cross them. The padding
  // of 23 follows from the column: 13 for the label, 5 for spacing and 6 to the centre of the dot
  // make 24, less 1 for half the line's thickness.
  ui::Stack timeline({release_row(), ui::container(line).width(Length::fill()).padding({23, 0, 0, 0}), release_row()});
  auto header =
      ui::row({widgets::eyebrow("VERSION HISTORY", palette), ui::space().width(Length::fill()),
               widgets::text_button<Message>("Full changelog  \u2192", palette, lm::OpenChangelog{p.slug}).any()})
          .align_y(ui::Vertical::Center);
  return panel(ui::column({header, timeline}).spacing(14), palette);
}

// Stacks at most one status card, the reading and resources panels, and the version history. The
// chain of conditions runs from the most pressing state to the least, and the first match decides
// the card, so the order of the branches matters.
Element dashboard_column(const library::LibraryState& state, const product::Product& p, Simulator sim,
                         const Palette& palette, bool wide) {
  ui::Column column;
  column.spacing(14).width(Length::fill());
  const bool released = std::any_of(p.builds.begin(), p.builds.end(), [](auto& b) { return b.version.has_value(); });
  // Both simulators are checked, so a development build on either one brings up the card for
  // unreleased products.
  const bool installed_somewhere =
      state.installed(Simulator::fs2020, p.slug) || state.installed(Simulator::fs2024, p.slug);
  const bool may_update = !state.owned_known || state.owned.contains(p.slug);
  const Simulator other = other_sim(sim);
  // The other simulator is considered only if it is not hidden and the product is listed for it.
  // It must also have an install folder, unless neither simulator has one. So if only the viewed
  // simulator has a folder, the other one is left out.
  const bool other_ok = !state.hidden[library::LibraryState::index(other)] &&
                        (state.install_root(other) || (!state.install_root(sim) && !state.install_root(other))) &&
                        p.level(other) != product::SimLevel::Unlisted;
  // Stays empty for an unreleased product that is not installed anywhere, and the column then
  // begins with the panels below.
  std::optional<Element> card;
  if (!released) {
    if (installed_somewhere) {
      ui::Column col({ui::row({widgets::kit_text("Development build", widgets::jost(), 16, palette[4]),
                               widgets::plain_text(p.release_placeholder ? "Coming " + *p.release_placeholder
                                                                         : std::string("Not released yet"),
                                                   11, palette[5])})
                          .spacing(12)
                          .align_y(ui::Vertical::Center)});
      col.spacing(4).padding({16, 20});
      // The viewed simulator comes first, and each one gets a line only if it holds an installed
      // record.
      for (Simulator s : {sim, other})
        if (const library::Installed* r = state.installed(s, p.slug))
          col.push(widgets::plain_text(r->version.to_string() + " installed on " + sim_label(s), 12, palette[5]));
      col.push(widgets::plain_text("Updates will show up here once the add-on is out.", 12, palette[5]));
      card = Element(widgets::stripe_card(col, Palette::accent(palette, p.color), palette));
    }
  } else if (library::find_download(state.downloads, sim, p.slug) || (state.update_available(sim, p) && may_update)) {
    // A download already in the list shows this panel whatever the ownership; may_update limits
    // only the offer of a new update.
    card = library::update_panel(state, p, sim, sim, palette);
  } else if (other_ok && (library::find_download(state.downloads, other, p.slug) ||
                          (state.update_available(other, p) && may_update))) {
    // Reached only when the viewed simulator has neither a download nor an update to offer. The
    // panel then concerns the other simulator, while sim is passed along as the one being viewed.
    card = library::update_panel(state, p, other, sim, palette);
  } else if (state.installed(sim, p.slug)) {
    // The update cases were ruled out above, so an installed product gets the plain header here.
    card = library::entry_header(state, p, palette);
  } else if (p.level(sim) != product::SimLevel::Unlisted && state.owns(p.slug)) {
    const catalog::Build* b = p.build_for(sim);
    // The build may be missing and its size unset; in both cases the text ends after the version.
    const std::string size = b && b->size ? " \u00B7 " + catalog::format_size(*b->size) : std::string{};
    auto texts =
        ui::column({widgets::kit_text("Ready to install on " + sim_label(sim), widgets::jost(), 16, palette[4]),
                    widgets::plain_text("Version " + p.version_for(sim).to_string() + size, 12, palette[5]),
                    library::install_target(state, p.slug, sim, true, palette).any()})
            .spacing(4)
            .width(Length::fill());
    auto row =
        ui::row({texts,
                 widgets::primary_button<Message>("Install on " + sim_label(sim), palette, lm::Install{p.slug}).any()})
            .spacing(20)
            .padding({16, 20})
            .align_y(ui::Vertical::Center);
    card = Element(widgets::stripe_card(row, Palette::accent(palette, p.color), palette));
  } else {
    card = library::entry_header(state, p, palette);
  }
  if (card) column.push(card->any());

  auto reading = reading_block(state, p, palette);
  auto resources = product::resources_card(p, palette);
  // With both panels present, a wide window sets them side by side at 3 to 2 and a narrow one
  // stacks them. A single panel takes the full width in either case.
  if (reading && resources) {
    if (wide)
      column.push(ui::row({ui::container(reading->any()).width(Length::fill_portion(3)),
                           ui::container(resources->any()).width(Length::fill_portion(2))})
                      .spacing(14));
    else
      column.push(ui::column({reading->any(), resources->any()}).spacing(14));
  } else if (reading) {
    column.push(reading->any());
  } else if (resources) {
    column.push(resources->any());
  } else {
    column.push(ui::space().width(0).height(0));
  }
  if (auto history = version_history(state, p, sim, palette)) column.push(history->any());
  return column;
}

// Builds the showcase from two columns: main with the description, gallery, features and videos,
// and side with the resources and details. Sections whose builder returns nothing are left out,
// whereas the details panel is always added.
Element view(const library::LibraryState& state, const product::Product& p, Simulator sim, const Palette& palette,
             bool wide) {
  ui::Column main;
  main.spacing(26).width(Length::fill());
  if (auto header = library::entry_header(state, p, palette)) main.push(header->any());

  const std::size_t n = p.description.blocks.size();
  if (n > 0) {
    // The fold is capped at the number of blocks. With 8 blocks and a fold of 3, the closed text
    // shows 3 and the open one all 8. A fold at or past the end shows everything.
    const std::size_t f = std::min(p.description.fold, n);
    const std::size_t k = state.description_expanded ? n : std::min(n, std::max<std::size_t>(f, 1));
    ui::Column about({section_header("ABOUT", std::nullopt, std::nullopt, palette).any()});
    about.spacing(10).max_width(760);
    for (std::size_t i = 0; i < k; ++i) about.push(product::description_block(p.description.blocks[i], palette).any());
    // The button appears only when the fold lies inside the text, so a description that is already
    // complete gets none.
    if (f > 0 && f < n)
      about.push(widgets::text_button<Message>(state.description_expanded ? "Show less \u2191" : "Read more \u2193",
                                               palette, lm::ToggleDescription{})
                     .any());
    main.push(about);
  }

  if (auto gallery = gallery_section(state, p, palette)) main.push(gallery->any());

  if (!p.features.empty()) {
    const std::size_t total = p.features.size();
    std::optional<Element> more;
    // This limit and the cap on k below must stay equal. If they differed, features could be cut
    // off without a button, or the button could appear with nothing to reveal.
    if (total > 10)
      more = widgets::text_button<Message>(state.features_expanded ? "Show less" : "Show all " + std::to_string(total),
                                           palette, lm::ToggleFeatures{});
    const std::size_t k = state.features_expanded ? total : std::min<std::size_t>(total, 10);
    const ui::Color bullet = Palette::accent(palette, p.color);
    ui::Column left, right;
    left.spacing(6).width(Length::fill_portion(1));
    right.spacing(6).width(Length::fill_portion(1));
    // Features run down the left column and then down the right one, and the left takes the odd
    // one: for k = 7 the first four go left and three go right.
    for (std::size_t i = 0; i < k; ++i)
      (i < (k + 1) / 2 ? left : right).push(widgets::release_line(p.features[i], bullet, palette, false));
    main.push(
        ui::column({section_header("KEY FEATURES", total, more, palette).any(), ui::row({left, right}).spacing(28)})
            .spacing(12));
  }

  // The time is read anew each time the view is built, which is what moves the tab indicator along
  // during its slide.
  if (auto videos = videos_section(state, p, palette, library::Clock::now())) main.push(videos->any());

  // Side column: resources for everyone, then the build's details.
  ui::Column side;
  side.spacing(14);
  // Counts every entry of the "resource" family, including the Quick Tips and Documentation that
  // product::plain_resources leaves out. The side column lists those as ordinary rows, since this
  // view has no guide cards for them.
  const auto plain =
      std::count_if(p.resources.begin(), p.resources.end(), [](auto& r) { return r.family == "resource"; });
  const auto related = product::related_resources(p.resources);
  if (!p.checklists.empty() || plain > 0 || !related.empty()) {
    ui::Column col({widgets::eyebrow("RESOURCES", palette),
                    widgets::plain_text("Free for everyone, owned or not.", 11, palette[5])});
    col.spacing(4);
    // Only the first checklist gets a row, and it opens by its key through the same request as the
    // dashboard's card.
    if (!p.checklists.empty()) {
      const ui::Color a = Palette::accent(palette, p.color);
      auto row = ui::row({widgets::icon_tile(kChecklistIcon, a, style::tinted(a, 0.16f, 8)),
                          ui::column({widgets::kit_text("Interactive checklist", widgets::jost(), 13, palette[4]),
                                      widgets::plain_text("Opens in the Tarnwick", 11, palette[5])})
                              .spacing(1)
                              .width(Length::fill()),
                          widgets::icon(kChevron, 15, palette[5])})
                     .spacing(12)
                     .align_y(ui::Vertical::Center);
      col.push(ui::container(ui::button(row)
                                 .on_press(Message(lm::App{lr::OpenChecklist{p.checklists.front().key}}))
                                 .padding({7, 6})
                                 .width(Length::fill())
                                 .style(style::ghost_button(palette[7], 8)))
                   .padding({6, 0, 0, 0}));
    }
    for (const auto& r : p.resources)
      if (r.family == "resource") col.push(product::resource_list(r, palette).any());
    // The rule needs no test for an earlier group here, because the panel already begins with its
    // title and a line of text.
    if (!related.empty()) {
      col.push(rule(palette, 8).any());
      col.push(ui::container(widgets::eyebrow("COMMUNITY", palette)).padding({0, 0, 6, 0}));
      for (const catalog::Resource* r : related) col.push(product::resource_list(*r, palette).any());
    }
    side.push(panel(col, palette).any());
  }

  // May be null when the product has no build for this simulator, so each use below tests it
  // first.
  const catalog::Build* b = p.build_for(sim);
  const bool any_version = std::any_of(p.builds.begin(), p.builds.end(), [](auto& x) { return x.version.has_value(); });
  ui::Column details({ui::container(widgets::eyebrow("DETAILS", palette)).padding({0, 0, 4, 0})});
  details.spacing(9);
  if (any_version)
    details.push(detail_row("Version", Element(widgets::version_chip(p.version_for(sim), palette)), palette));
  // The tests run from left to right: the build must exist and its changelog must have an entry
  // before front() may be called, and the date itself is optional.
  if (b && !b->changelog.empty() && b->changelog.front().date)
    details.push(detail_row(
        "Updated", Element(widgets::plain_text(short_date_text(*b->changelog.front().date), 12, palette[4])), palette));
  if (b && !b->changelog.empty()) {
    // The word follows the count: 1 gives "1 version" and 4 gives "4 versions".
    const std::size_t c = b->changelog.size();
    details.push(
        detail_row("Changelog",
                   widgets::text_button<Message>(std::to_string(c) + " version" + (c == 1 ? "" : "s") + " \u2192",
                                                 palette, lm::OpenChangelog{p.slug}),
                   palette));
  }
  // For a simulator the product does not support, a short note replaces the download size and the
  // install folder. The second line is added only if the other simulator is supported.
  if (!p.supports(sim)) {
    ui::Column na({widgets::plain_text("Not available for " + sim_label(sim), 12, palette[4])});
    na.spacing(4);
    if (p.supports(other_sim(sim)))
      na.push(widgets::plain_text("Made for " + sim_label(other_sim(sim)) + " only.", 11, palette[5]));
    details.push(na);
  } else {
    if (b && b->size && any_version)
      details.push(detail_row("Download", Element(widgets::plain_text(catalog::format_size(*b->size), 12, palette[4])),
                              palette));
    // Without an install folder for this simulator the entry is left out. The path goes through
    // state.shown_text before it is displayed, so what appears here need not be the stored text.
    if (const auto& root = state.install_root(sim))
      details.push(ui::column({widgets::plain_text("Installs in", 12, palette[5]),
                               widgets::kit_text(state.shown_text(*root), ui::Font{"Consolas"}, 11, palette[4])})
                       .spacing(4));
  }
  side.push(panel(details, palette).any());

  // In a wide window the side column has a fixed width of 300 and main fills the rest. Otherwise
  // the side column follows below main.
  if (wide) return ui::row({main, side.width(300)}).spacing(28);
  return ui::column({main, side}).spacing(26);
}

}  // namespace showcase
