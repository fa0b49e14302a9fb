// The account screens: SIGN IN, CHECK YOUR INBOX, the header line of a
// signed-in user, and the account page with its add-ons, addresses,
// invoices, update notices and devices.
#include "main/view_account.h"

#include <cmath>
#include <functional>

#include "api/base.h"
#include "dates/dates.h"
#include "library/state.h"
#include "library/view.h"
#include "main/pages_view.h"
#include "main/view_parts.h"
#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/container_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/input_styles.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/pulse.h"
#include "widgets/text.h"

namespace account {
namespace {

using ui::Length;

// The maker's site root and the payment provider's host; settings.
constexpr const char* site_root = "https://www.quillmoor.example";
// Shown as plain text in the sign-in card, so changing it alters a sentence and no request made
// here.
constexpr const char* payments_host = "polar.sh";
// The icon constants hold just the inner SVG shapes with no svg element around them, so they are
// drawn through the icon widgets, which also take the size and colour.
constexpr std::string_view check_icon = "<path d=\"M5 12.5l4.5 4.5L19 7.5\"/>";
constexpr std::string_view mail_icon =
    R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3.5 6.5l8.5 6.5 8.5-6.5"/>)";
constexpr std::string_view monitor_icon =
    R"(<rect x="3" y="4" width="18" height="12" rx="1.5"/><path d="M9 20h6M12 16v4"/>)";
constexpr std::string_view globe_icon =
    R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18"/>)";

::Message wrap(account::Message m) { return msg::Account{std::move(m)}; }

// The line height is a factor of the font size, not pixels: size 13 with the default 1.3 gives
// lines about 17 high. Longer paragraphs pass 1.55 to open them up.
ui::Text text(std::string content, float size, ui::Color colour, float line_height = 1.3f) {
  return widgets::plain_text(std::move(content), size, colour).line_height(line_height);
}
ui::Text jost(std::string content, float size, ui::Color colour) {
  return widgets::kit_text(std::move(content), widgets::jost(), size, colour).line_height(1.3f);
}
// The container holds an empty space, so the line is nothing but its own fill: full width, 1 high,
// in p[6].
ui::Element<::Message> rule(const Palette& p) {
  return ui::container(ui::space()).width(Length::fill()).height(1).style(style::fill(p[6], 0));
}
ui::ContainerStyleFn card_look(const Palette& p) { return style::card(p); }
ui::Element<::Message> card(ui::Element<::Message> content, const Palette& p) {
  return ui::container(content).width(Length::fill()).padding({16, 18}).style(card_look(p));
}

// The setters are called on the named input and their result is dropped, so this relies on them
// changing the object in place. Callers add the id, width and handlers, since those differ from
// field to field.
ui::TextInput field(std::string placeholder, std::string value, const Palette& p) {
  auto input = ui::text_input(std::move(placeholder), std::move(value));
  input.size(13).padding({8, 10}).style(style::text_field(p[2], p[4], p[5], p[6], p[8]));
  return input;
}

// Fixed at 520 wide, unlike card(), which fills its parent. The sign-in and inbox views share it,
// so the box keeps its width when one replaces the other, and page() centres it.
ui::Element<::Message> sign_in_card(ui::Element<::Message> content, const Palette& p) {
  return ui::container(content).width(520).padding({30, 34}).style(card_look(p));
}

ui::Element<::Message> check_row(const Palette& p, std::string line) {
  return ui::row({widgets::icon(check_icon, 15, p[11]), text(std::move(line), 12.5f, p[4])})
      .spacing(9)
      .align_y(ui::Vertical::Center);
}

// The number sits in a fixed 18 by 18 box, so the step texts start at the same x whatever digit is
// shown.
ui::Element<::Message> inbox_step(const Palette& p, std::string number, std::string line) {
  auto badge = ui::container(jost(std::move(number), 11, p[8]))
                   .width(18)
                   .height(18)
                   .center()
                   .style(style::outline(p[8].scale_alpha(0.5f), 6));
  return ui::row({badge, text(std::move(line), 12.5f, p[4])}).spacing(10).align_y(ui::Vertical::Center);
}

// Built from the state alone: the input shows s.email, so a typed letter stays visible once
// EmailChanged has been handled and the view is built again. Pressing Enter in the field sends the
// same SendLink as the button.
ui::Element<::Message> sign_in_view(const State& s, const Palette& p) {
  const std::string host = api::site_host();
  auto email = field("pilot@example.com", s.email, p)
                   .id("account-email")
                   .on_input([](std::string t) -> ::Message { return wrap(EmailChanged{std::move(t)}); })
                   .on_submit(wrap(SendLink{}))
                   .width(Length::fill());
  // s.busy is an optional, and comparing it with a value is false when it is empty, so no separate
  // check is needed. While the link is being sent the button is built with nullopt and has no
  // message to send. The explicit Element gives both arms of the conditional one type.
  ui::Element<::Message> button =
      s.busy == Busy::SendingLink
          ? widgets::secondary_button<::Message>("Sending\u2026", p, std::nullopt)
          : ui::Element<::Message>(widgets::primary_button<::Message>("Send link", p, wrap(SendLink{})));
  auto column = ui::column(
      {jost("SIGN IN", 22, p[4]),
       text("With your " + host +
                " account.\nNo password: we email you a link, you click it, and this window signs in by itself.",
            13, p[5], 1.55f),
       ui::row({ui::Element<::Message>(ui::AnyElement(email.widget())), button})
           .spacing(8)
           .align_y(ui::Vertical::Center)});
  // Feedback here is drawn in p[14], the colour the error lines of these pages use; account_view()
  // also has an informational colour for it.
  if (s.feedback) column.push(text(*s.feedback, 12, p[14]));
  column.push(ui::column({check_row(p, "Install and update the add-ons you bought on " + host + ", in one click."),
                          check_row(p, "See which address owns what, your invoices and connected devices."),
                          check_row(p, "First time? The account is created when you click the link.")})
                  .spacing(7));
  column.push(rule(p));
  column.push(
      text("You can only track and download purchases made directly on the " + host + " store (" + payments_host + ").",
           11.5f, p[5]));
  return sign_in_card(column.spacing(14), p);
}

// The time comes in as a parameter, so the countdown depends on the arguments and not on a clock
// read in here. It moves on when the view is built again with a later now.
ui::Element<::Message> inbox_view(const Waiting& w, const State& s, const Palette& p, Clock::time_point now) {
  auto tile = ui::container(widgets::icon(mail_icon, 30, p[8]))
                  .width(64)
                  .height(64)
                  .center()
                  .style(style::tint(p[8], 0.12f, 32));
  // Any running request counts, not just SendingLink, so "Send again" has no message until the
  // current one ends. "Use another address" keeps its message throughout, which leaves a way out
  // of a slow request.
  const bool running = s.busy.has_value();
  auto column =
      ui::column(
          {ui::Element<::Message>(widgets::pulse<::Message>(tile, p[8].scale_alpha(0.45f))),
           jost("CHECK YOUR INBOX", 22, p[4]), text("We sent a sign-in link to " + w.address + ".", 13, p[5]),
           ui::column({inbox_step(p, "1", "Open the email \u00AB Connect Tarnwick on " + device_name() + "? \u00BB."),
                       inbox_step(p, "2", "Click the link, then Connect Tarnwick on the page it opens."),
                       inbox_step(p, "3", "Come back here: you are signed in.")})
               .spacing(8),
           text("Waiting for your click \u00B7 the link expires in " + std::to_string(minutes_left(w.deadline, now)) +
                    " min",
                12, p[5]),
           rule(p),
           ui::row({text("Nothing after a few minutes? Check your spam folder.", 11.5f, p[5]).width(Length::fill()),
                    widgets::secondary_button<::Message>("Use another address", p, wrap(UseAnotherAddress{})),
                    widgets::secondary_button<::Message>(
                        "Send again", p, running ? std::nullopt : std::optional<::Message>(wrap(SendLink{})))})
               .spacing(8)
               .align_y(ui::Vertical::Center)})
          .spacing(14);
  return sign_in_card(column, p);
}

// One of two forms, chosen by s.pending_email: with a pending address it asks for the code sent
// there, without one it asks for an address. AddEmail, from the button or from Enter, is the
// request for a code and Verify is the second step.
ui::Element<::Message> add_email_view(const State& s, const Palette& p) {
  auto column = ui::column().spacing(8);
  if (s.pending_email) {
    // The 15 minutes are written into the sentence and not read from the state, unlike the link's
    // deadline in inbox_view(), so a change of the code's lifetime has to be made here too.
    column.push(text("We sent a 6-digit code to " + *s.pending_email + ". Enter it here, it expires in 15 minutes.",
                     11.5f, p[5]));
    // The id is a shared constant instead of a literal like the one on the sign-in field, so other
    // code can refer to this input by the same name.
    auto code = field("6-digit code", s.code, p)
                    .id(code_field_id)
                    .font(widgets::courier_bold())
                    .size(16)
                    .width(150)
                    .on_input([](std::string t) -> ::Message { return wrap(CodeChanged{std::move(t)}); })
                    .on_submit(wrap(Verify{}));
    ui::Element<::Message> button =
        s.busy == Busy::Verifying
            ? widgets::secondary_button<::Message>("Checking\u2026", p, std::nullopt)
            : ui::Element<::Message>(widgets::primary_button<::Message>("Confirm", p, wrap(Verify{})));
    column.push(ui::row({ui::Element<::Message>(ui::AnyElement(code.widget())), button})
                    .spacing(10)
                    .align_y(ui::Vertical::Center));
    // Asking for a new code sends the same AddEmail as the first request. CancelAddEmail is the
    // way back to the address form, which appears again once s.pending_email is empty.
    column.push(ui::row({widgets::link<::Message>("Send a new code", 11, p[5], wrap(AddEmail{})),
                         widgets::link<::Message>("Use another address", 11, p[5], wrap(CancelAddEmail{}))})
                    .spacing(18));
  } else {
    column.push(
        text("Bought with another address (a PayPal account, for instance)? Add it: we email it a 6-digit "
             "code, then look up its purchases.",
             11.5f, p[5]));
    auto address = field("hangar@example.net", s.new_email, p)
                       .on_input([](std::string t) -> ::Message { return wrap(NewEmailChanged{std::move(t)}); })
                       .on_submit(wrap(AddEmail{}))
                       .width(Length::fill());
    ui::Element<::Message> button =
        s.busy == Busy::AddingEmail
            ? widgets::secondary_button<::Message>("Sending\u2026", p, std::nullopt)
            : ui::Element<::Message>(widgets::primary_button<::Message>("Send code", p, wrap(AddEmail{})));
    column.push(ui::row({ui::Element<::Message>(ui::AnyElement(address.widget())), button})
                    .spacing(8)
                    .align_y(ui::Vertical::Center));
  }
  // Placed after the branch, so an error shows under whichever of the two forms is on screen.
  if (s.add_error) column.push(text(*s.add_error, 11.5f, p[14]));
  return column;
}

ui::Element<::Message> chip(std::string label, const Palette& p) {
  return ui::container(jost(std::move(label), 10, p[8]))
      .padding({1, 6})
      .style(style::outline(p[8].scale_alpha(0.5f), 6));
}

// Lists the addresses in the order the account gives them, then the form for adding one, then the
// purchase lookup. The order matters to the wording: the last line speaks of "every address
// above".
ui::Element<::Message> emails_card(const State& s, const api::Me& me, const Palette& p) {
  auto column = ui::column({ui::Element<::Message>(widgets::eyebrow("EMAIL ADDRESSES", p))});
  for (std::size_t i = 0; i < me.emails.size(); ++i) {
    const api::Email& e = me.emails[i];
    // The separator goes before each row but the first, so two addresses give one line between
    // them and none at the ends.
    if (i > 0) column.push(rule(p));
    auto line = ui::row({text(e.email, 13, p[4])}).spacing(10).align_y(ui::Vertical::Center);
    if (e.primary) line.push(chip("PRIMARY", p));
    // The stretching space takes the width left over, which keeps the counts at the right edge
    // whether or not the PRIMARY chip is there.
    line.push(ui::horizontal_space());
    line.push(text(count_text(e.owned), 11.5f, p[5]));
    column.push(ui::container(line.width(Length::fill())).width(Length::fill()).padding({8, 0}));
  }
  column.push(ui::container(add_email_view(s, p)).width(Length::fill()).padding({12, 0, 0, 0}));
  // The label and the message follow different tests. The label changes just for the lookup
  // itself, while the message is withheld during any request: while a code is being verified the
  // button still reads "Find my purchases" but sends nothing.
  const bool looking = s.busy == Busy::FindingPurchases;
  std::optional<::Message> find;
  if (!s.busy) find = wrap(FindPurchases{});
  column.push(ui::container(ui::row({text("Missing a purchase? We look it up with every address above.", 11.5f, p[5])
                                         .width(Length::fill()),
                                     widgets::secondary_button<::Message>(
                                         looking ? "Looking up your purchases\u2026" : "Find my purchases", p, find)})
                                .spacing(12)
                                .align_y(ui::Vertical::Center))
                  .width(Length::fill())
                  .padding({10, 0, 0, 0}));
  return card(column.width(Length::fill()), p);
}

// One row for each connected device, with the current one marked and given "Sign out" in place of
// "Disconnect". Devices other than the current one are counted on the way, to decide on the
// closing button.
ui::Element<::Message> devices_card(const State& s, const api::Me& me, const Palette& p) {
  auto column = ui::column({ui::Element<::Message>(widgets::eyebrow("CONNECTED DEVICES", p))});
  std::size_t others = 0;
  for (std::size_t i = 0; i < me.devices.size(); ++i) {
    const api::Device& d = me.devices[i];
    if (!d.current) ++others;
    if (i > 0) column.push(rule(p));
    auto name = ui::row({text(d.label, 13, p[4])}).spacing(8).align_y(ui::Vertical::Center);
    if (d.current) name.push(jost("THIS DEVICE", 10, p[8]));
    auto info = ui::column({name, text("Connected " + short_date_text(d.since) + " \u00B7 last active " +
                                           short_date_text(d.last),
                                       11, p[5])})
                    .spacing(2)
                    .width(Length::fill());
    // Kind and ref travel together as the device's identity. The message is left out while a
    // request runs, so a second disconnect cannot be started from here before the first has ended.
    std::optional<::Message> disconnect;
    if (!s.busy) disconnect = wrap(DisconnectDevice{d.kind, d.ref});
    // Sign out keeps its message even while s.busy is set; the test above applies to the other
    // devices alone.
    ui::Element<::Message> action = d.current ? widgets::secondary_button<::Message>("Sign out", p, wrap(SignOut{}))
                                              : widgets::secondary_button<::Message>("Disconnect", p, disconnect);
    // Just the exact kind "app" gets the monitor; any other kind, a new one included, falls back
    // to the globe.
    auto line = ui::row({ui::Element<::Message>(widgets::icon_tile(d.kind == "app" ? monitor_icon : globe_icon, p)),
                         info, action})
                    .spacing(12)
                    .align_y(ui::Vertical::Center);
    ui::Element<::Message> row = ui::container(line).width(Length::fill()).padding({10, 0, 10, 14});
    // The 3 wide bar is stacked over the finished row instead of being put beside it, so the
    // current device's icon and text stay aligned with the rows that have no bar.
    if (d.current) {
      auto bar = ui::container(ui::space().width(3)).height(Length::fill()).style(style::fill(p[8], 0));
      row = ui::stack({row, bar}).width(Length::fill());
    }
    column.push(row);
  }
  // With a single other device its own Disconnect button does the same job, so the shortcut starts
  // at two. Three devices with one of them current give others = 2 and show it; two devices with
  // one current give 1 and do not.
  if (others >= 2) {
    std::optional<::Message> all;
    if (!s.busy) all = wrap(DisconnectOthers{});
    column.push(ui::container(ui::row({ui::horizontal_space(),
                                       widgets::secondary_button<::Message>("Disconnect all other devices", p, all)}))
                    .width(Length::fill())
                    .padding({6, 0, 0, 0}));
  }
  return card(column.width(Length::fill()), p);
}

// The switch shows me.notices and keeps no position of its own. A flip sends SetNotices, and the
// new position appears once the account data carries it.
ui::Element<::Message> notices_card(const State& s, const api::Me& me, const Palette& p) {
  auto sw = ui::Toggler(me.notices).size(22);
  sw.style(style::toggle(p[2], p[5], p[6], p[8], me.notices));
  // Without a handler the switch has nothing to send, so it is inert while any request runs. The
  // same me.notices must go to the style above, or the colours would disagree with the position.
  if (!s.busy) sw.on_toggle([](bool on) -> ::Message { return wrap(SetNotices{on}); });
  return card(
      ui::column({ui::Element<::Message>(widgets::eyebrow("UPDATE NOTICES", p)),
                  ui::row({text("An email when an add-on you own gets a new version. Nothing else, ever.", 12, p[5])
                               .width(Length::fill()),
                           ui::Element<::Message>(ui::AnyElement(sw.widget()))})
                      .spacing(12)
                      .align_y(ui::Vertical::Center)})
          .spacing(10),
      p);
}

ui::Element<::Message> invoices_card(const api::Me& me, const Palette& p) {
  auto column = ui::column({ui::Element<::Message>(widgets::eyebrow("INVOICES", p)),
                            text("Your add-ons are sold and invoiced by Polar. Invoices, payment details and refunds "
                                 "are there, under the address shown on each add-on.",
                                 12, p[5])})
                    .spacing(10);
  // The portal address is optional. Without one the card keeps its explanation and has no button,
  // and the test also guards the dereference.
  if (me.polar_portal)
    column.push(
        widgets::secondary_button<::Message>("Open the Polar customer portal", p, wrap(OpenLink{*me.polar_portal})));
  return card(column, p);
}

// Builds the page for a loaded account from top to bottom: feedback, add-ons, two columns of
// cards, devices, links. The caller passes me already dereferenced, so nothing below has to test
// for a missing account.
ui::Element<::Message> account_view(const App& app, const api::Me& me, const Palette& p, float width) {
  const State& s = app.account;
  const std::string host = api::site_host();
  auto page = ui::column().spacing(10).width(Length::fill());
  // The same feedback field carries good and bad news; feedback_is_info picks the colour.
  if (s.feedback) page.push(text(*s.feedback, 12, s.feedback_is_info ? p[11] : p[14]));
  page.push(ui::row({ui::Element<::Message>(widgets::section_title("MY ADD-ONS", p)),
                     ui::Element<::Message>(widgets::count_badge(me.owned.size(), p)), ui::horizontal_space(),
                     text("You always get the current version.", 11, p[5])})
                .spacing(10)
                .align_y(ui::Vertical::Center)
                .width(Length::fill()));
  // The choice below rests on the cards that were built and not on me.owned, because owned_cards()
  // skips slugs the catalog lacks. The badge above counts me.owned: five owned add-ons of which
  // the catalog knows four show 5 over four cards.
  std::vector<ui::AnyElement> cards = owned_cards(me, app, p);
  if (!cards.empty()) {
    page.push(ui::Element<::Message>(widgets::grid(std::move(cards), card_columns(width))));
  } else {
    page.push(card(ui::column({ui::Element<::Message>(widgets::eyebrow("NOTHING HERE YET", p)),
                               text("If you bought an add-on on " + host +
                                        ", it shows up here by itself. Not there? We look it up with every address "
                                        "of your account.",
                                    12, p[5]),
                               widgets::primary_button<::Message>("Find my purchases", p, wrap(FindPurchases{}))})
                       .spacing(10),
                   p));
  }
  // Equal portions split the width in half. The shorter invoices and notices cards share the right
  // column, beside the taller addresses card.
  page.push(ui::row({ui::container(emails_card(s, me, p)).width(Length::fill_portion(1)),
                     ui::container(ui::column({invoices_card(me, p), notices_card(s, me, p)}).spacing(14))
                         .width(Length::fill_portion(1))})
                .spacing(14)
                .width(Length::fill()));
  page.push(devices_card(s, me, p));
  // The links are built on site_root while the text after them names api::site_host(). The two are
  // set separately, so a move of the site concerns both.
  page.push(ui::row({widgets::link<::Message>("Download my data", 11.5f, p[5],
                                              wrap(OpenLink{std::string(site_root) + "/account/data"})),
                     widgets::link<::Message>("Delete my account", 11.5f, p[5],
                                              wrap(OpenLink{std::string(site_root) + "/account/delete"})),
                     text("\u2014 on " + host, 11.5f, p[5])})
                .spacing(18)
                .align_y(ui::Vertical::Center));
  return page;
}

}  // namespace

// The add-ons the account owns, as the library's cards of the products the
// catalog knows; a slug the catalog lacks gives no card.
std::vector<ui::AnyElement> owned_cards(const api::Me& me, const App& app, const Palette& p) {
  // Cards keep the order of me.owned, with no sorting and no merging: a slug listed twice gives
  // two cards.
  std::vector<ui::AnyElement> cards;
  for (const api::Owned& owned : me.owned) {
    // app.library is dereferenced without a test, so it must be set before the account page is
    // drawn. A null result means an unknown slug and is skipped before *product is used.
    const product::Product* product = product::find_product(app.library->products, owned.slug);
    if (!product) continue;
    // The card speaks library::Message; the map wraps each one as msg::Library, so its buttons
    // work from this page as they do for the library. The address the add-on was bought with goes
    // along to the card.
    cards.push_back(library::owned_card(app.library, *product, app.simulator, p, owned.bought_with)
                        .map([](library::Message m) -> ::Message { return msg::Library{std::move(m)}; })
                        .any());
  }
  return cards;
}

// Rounds up, so a link that still has some seconds does not read as 0 min: 61 s gives (61 + 59) /
// 60 = 2, 60 s gives 1 and 1 s gives 1. A deadline already reached returns 0 early, which also
// keeps a negative difference out of the unsigned result.
std::uint64_t minutes_left(Clock::time_point deadline, Clock::time_point now) {
  if (deadline <= now) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline - now).count();
  return static_cast<std::uint64_t>((seconds + 59) / 60);
}

// Returns a suffix to be joined to the "Signed in as" text, hence the leading space and dot. It is
// empty when no check has been made yet.
std::string freshness_text(const State& state, Clock::time_point now) {
  if (!state.checked_at) return "";
  // A check time later than now counts as 0 seconds, so it reads "just now" and never a negative
  // age. Minutes are rounded down here, the opposite of minutes_left(): 59 s is "just now", 60 s
  // and 119 s are both "1 min ago".
  const auto seconds =
      now > *state.checked_at ? std::chrono::duration_cast<std::chrono::seconds>(now - *state.checked_at).count() : 0;
  if (seconds < 60) return " \u00B7 checked just now";
  return " \u00B7 checked " + std::to_string(seconds / 60) + " min ago";
}

// Each column needs 244, gap included, and the 14 added to the width stands for the gap the last
// column does not have. The third column comes at 718, as (718 + 14) / 244 = 3, while 717 gives
// 2.99 and stays at 2. Narrower pages keep two columns, and wider ones stop at three.
std::size_t card_columns(float width) {
  const float q = std::floor((width + 14) / 244);
  return q >= 3 ? 3 : 2;
}

// The singular is for exactly 1; zero takes the plural, "0 add-ons".
std::string count_text(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " add-on" : " add-ons"); }

// Returns an empty space until the account is loaded, so the caller can place it without a test.
// The age is worked out from the clock when the view is built, so it stands still between two
// builds.
ui::Element<::Message> header_view(const App& app, const Palette& p) {
  const State& s = app.account;
  if (!s.me) return ui::space();
  return ui::row({text("Signed in as " + s.me->email + freshness_text(s, Clock::now()), 11, p[5]),
                  text("\u00B7", 11, p[5]), widgets::link<::Message>("Refresh", 11, p[5], wrap(Refresh{})),
                  widgets::secondary_button<::Message>("Sign out", p, wrap(SignOut{}))})
      .spacing(5)
      .align_y(ui::Vertical::Center);
}

// The sign-in state decides first and s.me second, so account data still held while signed out or
// waiting is not shown.
ui::Element<::Message> page(const App& app, const Palette& p, float width) {
  const State& s = app.account;
  if (std::holds_alternative<SignedOut>(s.sign_in))
    return ui::container(sign_in_view(s, p)).width(Length::fill()).center_x().padding({60, 0, 0, 0});
  if (const auto* w = std::get_if<Waiting>(&s.sign_in))
    return ui::container(inbox_view(*w, s, p, Clock::now())).width(Length::fill()).center_x().padding({60, 0, 0, 0});
  if (s.me) return account_view(app, *s.me, p, width);
  // Reached when the state is neither signed out nor waiting but the account has not been loaded:
  // the area stays blank instead of flashing the sign-in form.
  return ui::space();
}

}  // namespace account
