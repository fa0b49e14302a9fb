// The account screens as drawn in their states: SIGN IN, CHECK YOUR INBOX,
// the header line, the add-an-address block and the account page; what
// each shows and what each of its controls sends.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "account/account.h"
#include "api/base.h"
#include "app_fixture.h"
#include "library/state.h"
#include "main/view_account.h"
#include "ui/widget/container.h"
#include "ui/widget/space.h"
#include "view_reading.h"

namespace {

using namespace std::chrono_literals;
using Presses = std::multimap<std::string, std::string>;
using Texts = std::vector<std::string>;

constexpr float kWidth = 800;
const std::string kSite = "https://www.quillmoor.example";
constexpr const char* kMonitor = "M9 20h6M12 16v4";
constexpr const char* kGlobe = "M3 12h18M12 3a14";

// Every text of `want` is shown and none of `absent`.
void expect_texts(const reading::Shown& s, const Texts& want, const Texts& absent, const std::string& what) {
  // These are EXPECTs, so one run reports every wrong text instead of stopping at the first.
  for (const std::string& t : want) EXPECT_TRUE(s.has(t)) << what << ": missing \"" << t << "\"";
  for (const std::string& t : absent) EXPECT_FALSE(s.has(t)) << what << ": shows \"" << t << "\"";
}

// The presses of the buttons whose labels are among `labels`.
Presses presses_among(const reading::Shown& s, const std::set<std::string>& labels) {
  // A multimap keeps repeated labels, so two DISCONNECT buttons stay two entries and their number
  // is compared as well.
  Presses out;
  for (const auto& [label, sent] : reading::presses(s))
    if (labels.contains(label)) out.emplace(label, sent);
  return out;
}

// The accent bars over a row's left edge: containers holding a spacer 3 wide.
std::size_t accent_bars(const ui::AnyElement& root) {
  std::size_t n = 0;
  // Goes through the whole tree, because the bars sit deep inside the device rows.
  walk::each(root, [&](const ui::Widget& w) {
    // The cast gives null for other kinds of widget, and a container may have no child; both are
    // tested before the child is looked at.
    const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w);
    const auto* space =
        c && c->child.widget() ? dynamic_cast<const ui::SpaceWidget*>(c->child.widget().get()) : nullptr;
    // The width is read only once it is known to be a fixed one. The 3 has to match the bar's
    // width in the view, or the count drops to zero.
    if (space && space->width.is_fixed() && space->width.value == 3) ++n;
  });
  return n;
}

// A signed-in person with two addresses and three devices. The owned list stays empty here; the
// account page test fills it from the catalog.
api::Me account_record() {
  api::Me me;
  me.email = "ada@example.invalid";
  // The last number is the service's own count per address, shown as "1 add-on" and "0 add-ons".
  // It isn't worked out from the owned list, which holds two or three entries in the page test.
  me.emails = {{"ada@example.invalid", true, 1}, {"pay@example.invalid", false, 0}};
  me.notices = true;
  // Only this device is the current one, so it gets the accent bar and the THIS DEVICE mark and no
  // DISCONNECT button; the other two can be disconnected.
  me.devices = {{"app", "d1", "Hangar PC", "2026-10-05", "2026-10-15", true},
                {"browser", "d2", "Web browser", "2026-09-01", "2026-09-02", false},
                {"app", "d3", "Laptop", "2026-08-20", "2026-10-01", false}};
  me.polar_portal = "https://portal.example.invalid/ada";
  return me;
}

class AccountViews : public AppTest {
 protected:
  // Sets both the sign-in and the record, since the account page needs the one to be chosen and
  // the other to have something to show.
  App signed_in(api::Me me) {
    App app = make(true);
    app.account->sign_in = account::SignedIn{"token"};
    app.account->me = std::move(me);
    return app;
  }
};

// Runs the page through its busy and feedback states. The texts, the check marks and the field
// must stay the same in each; only the button and the feedback line change.
TEST_F(AccountViews, TheSignInPageShowsItsStateAndSends) {
  const std::string host = api::site_host();
  struct Case {
    const char* what;
    std::optional<account::Busy> busy;
    std::optional<std::string> feedback;
    bool info;
    Presses presses;
  };
  // Only the sending of the link itself turns the button off and changes its label. Another
  // running request leaves it working, unlike on the account page, where any request blocks most
  // buttons.
  const Case cases[] = {
      {"idle", std::nullopt, std::nullopt, false, {{"SEND LINK", "Account.SendLink"}}},
      {"sending the link", account::Busy::SendingLink, std::nullopt, false, {{"SENDING\u2026", "nothing"}}},
      {"another request runs", account::Busy::Updating, std::nullopt, false, {{"SEND LINK", "Account.SendLink"}}},
      {"a failure", std::nullopt, "The link has expired. Send a new one.", false, {{"SEND LINK", "Account.SendLink"}}},
      {"an information", std::nullopt, "Signed out.", true, {{"SEND LINK", "Account.SendLink"}}},
  };
  for (const Case& c : cases) {
    App app = make(true);
    // A reference to the App's own state, not a copy, so what is set here reaches the page drawn
    // below.
    account::State& a = app.account;
    a.sign_in = account::SignedOut{};
    a.email = "ada@example.invalid";
    a.busy = c.busy;
    a.feedback = c.feedback;
    a.feedback_is_info = c.info;
    const reading::Shown s = reading::shown(account::page(app, app.palette, kWidth));
    expect_texts(s,
                 {"SIGN IN",
                  "With your " + host +
                      " account.\nNo password: we email you a link, you click it, and this window signs in by itself.",
                  "Install and update the add-ons you bought on " + host + ", in one click.",
                  "See which address owns what, your invoices and connected devices.",
                  "First time? The account is created when you click the link.",
                  "You can only track and download purchases made directly on the " + host + " store (polar.sh)."},
                 {"CHECK YOUR INBOX"}, c.what);
    EXPECT_EQ(s.icons_with("M5 12.5l4.5 4.5L19 7.5"), 3u) << c.what << ": one check mark per promise";
    EXPECT_EQ(reading::presses(s), c.presses) << c.what;
    // An ASSERT, because the next line takes the first field without looking.
    ASSERT_EQ(s.fields.size(), 1u) << c.what;
    const reading::Field& f = s.fields[0];
    EXPECT_EQ(f.value, "ada@example.invalid") << c.what;
    EXPECT_EQ(f.id, std::optional<std::string>("account-email")) << c.what;
    EXPECT_EQ(reading::describe(f.typed), "Account.EmailChanged(x)") << c.what;
    // Enter in the field sends the same message as the button. This holds in every row, also while
    // the link is being sent and the button itself sends nothing.
    EXPECT_EQ(reading::describe(f.submitted), "Account.SendLink") << c.what;
    if (c.feedback) {
      // Both failure and information use palette entry 14 here; the account page gives them
      // different colours.
      EXPECT_EQ(s.colour_of(*c.feedback), std::optional(app.palette[14])) << c.what << ": whatever its kind";
    }
  }
}

// The page for a link that was sent but not yet clicked. It keeps being drawn after the deadline
// has passed, with 0 minutes left.
TEST_F(AccountViews, TheInboxPageShowsItsStateAndSends) {
  struct Case {
    const char* what;
    std::chrono::seconds left;
    std::optional<account::Busy> busy;
    const char* waiting;
    Presses presses;
  };
  const Presses both = {{"USE ANOTHER ADDRESS", "Account.UseAnotherAddress"}, {"SEND AGAIN", "Account.SendLink"}};
  // The minutes left are rounded up and never go below zero: 90 s gives 2, 30 s gives 1 and 5 s
  // past the deadline gives 0. Rounding up also absorbs the moment that passes between setting the
  // deadline and drawing the page.
  const Case cases[] = {
      {"waiting", 90s, std::nullopt, "Waiting for your click \u00B7 the link expires in 2 min", both},
      {"the last minute", 30s, std::nullopt, "Waiting for your click \u00B7 the link expires in 1 min", both},
      {"past the deadline", -5s, std::nullopt, "Waiting for your click \u00B7 the link expires in 0 min", both},
      {"a request runs",
       90s,
       account::Busy::SendingLink,
       "Waiting for your click \u00B7 the link expires in 2 min",
       {{"USE ANOTHER ADDRESS", "Account.UseAnotherAddress"}, {"SEND AGAIN", "nothing"}}},
  };
  for (const Case& c : cases) {
    App app = make(true);
    account::State& a = app.account;
    // The deadline is placed relative to the present, so each row stands at its moment without
    // waiting.
    a.sign_in = account::Waiting{"ada@example.invalid", "request", account::Clock::now() + c.left};
    a.busy = c.busy;
    // Set in every row and expected in none: this page doesn't draw the feedback line.
    a.feedback = "An earlier failure.";
    const reading::Shown s = reading::shown(account::page(app, app.palette, kWidth));
    expect_texts(
        s,
        {"CHECK YOUR INBOX", "We sent a sign-in link to ada@example.invalid.", "1",
         "Open the email \u00AB Connect Tarnwick on " + account::device_name() + "? \u00BB.", "2",
         "Click the link, then Connect Tarnwick on the page it opens.", "3", "Come back here: you are signed in.",
         c.waiting, "Nothing after a few minutes? Check your spam folder."},
        {"SIGN IN", "An earlier failure."}, c.what);
    EXPECT_EQ(s.icons_with("M3.5 6.5l8.5 6.5 8.5-6.5"), 1u) << c.what << ": the envelope";
    EXPECT_TRUE(s.fields.empty()) << c.what;
    // While the link is sent again only SEND AGAIN goes dead; changing to another address still
    // works.
    EXPECT_EQ(reading::presses(s), c.presses) << c.what;
  }
}

// The header line follows the record and the time of the last check. The line, REFRESH and SIGN
// OUT appear only when there is a record.
TEST_F(AccountViews, TheHeaderNamesTheAddressAndItsFreshness) {
  struct Case {
    const char* what;
    bool record;
    std::optional<std::chrono::seconds> checked;
    // Null means that the header must draw nothing at all, neither text nor button.
    const char* line;
  };
  // Under a minute reads as "just now". Whole minutes are rounded down, so 150 s gives 2 min,
  // whereas the inbox page rounds its remaining time up.
  const Case cases[] = {
      {"no account held", false, std::nullopt, nullptr},
      {"never checked", true, std::nullopt, "Signed in as ada@example.invalid"},
      {"checked just now", true, 10s, "Signed in as ada@example.invalid \u00B7 checked just now"},
      {"checked minutes ago", true, 150s, "Signed in as ada@example.invalid \u00B7 checked 2 min ago"},
  };
  for (const Case& c : cases) {
    App app = c.record ? signed_in(account_record()) : make(true);
    // Makes sure no record is left from the fixture's App, so the first row really tests the empty
    // header.
    if (!c.record) app.account->me.reset();
    if (c.checked) app.account->checked_at = account::Clock::now() - *c.checked;
    const reading::Shown s = reading::shown(account::header_view(app, app.palette));
    if (!c.line) {
      EXPECT_TRUE(s.texts.empty()) << c.what;
      EXPECT_TRUE(s.buttons.empty()) << c.what;
      continue;
    }
    // The dot alone is a text of its own, apart from the one inside the line: it is expected even
    // for "never checked", whose line has none.
    expect_texts(s, {c.line, "\u00B7"}, {}, c.what);
    EXPECT_EQ(reading::presses(s), (Presses{{"Refresh", "Account.Refresh"}, {"SIGN OUT", "Account.SignOut"}}))
        << c.what;
  }
}

// The block has two modes, one for entering an address and one for its code. Each row checks that
// one explanation, one field and one set of buttons is shown and that the other mode's explanation
// isn't.
TEST_F(AccountViews, TheAddAddressBlockInEntryAndCodeModes) {
  // The labels of both modes, used to pick this block's buttons out of the whole page. Since both
  // modes are listed, a button of the wrong mode would turn up in the comparison.
  const std::set<std::string> block = {"SEND CODE",      "SENDING\u2026",   "CONFIRM",
                                       "CHECKING\u2026", "Send a new code", "Use another address"};
  const std::string entry_line =
      "Bought with another address (a PayPal account, for instance)? Add it: we email it a 6-digit code, then look "
      "up its purchases.";
  const std::string code_line =
      "We sent a 6-digit code to pay2@example.invalid. Enter it here, it expires in 15 minutes.";
  struct Case {
    const char* what;
    bool code_mode;
    std::optional<account::Busy> busy;
    std::optional<std::string> error;
    Presses presses;
  };
  const Presses code_links = {{"Send a new code", "Account.AddEmail"},
                              {"Use another address", "Account.CancelAddEmail"}};
  // Takes the links by value and adds the main button, whose label and message change with the
  // state while the two links stay.
  auto with = [](Presses p, std::string label, std::string sent) {
    p.emplace(std::move(label), std::move(sent));
    return p;
  };
  // A running request stops only the main button, which also changes its label; during CHECKING
  // the two links under it still send. A refusal leaves the button working, so the person can try
  // again.
  const Case cases[] = {
      {"entry", false, std::nullopt, std::nullopt, {{"SEND CODE", "Account.AddEmail"}}},
      {"entry, sending", false, account::Busy::AddingEmail, std::nullopt, {{"SENDING\u2026", "nothing"}}},
      {"entry, refused",
       false,
       std::nullopt,
       "That address is already on an account.",
       {{"SEND CODE", "Account.AddEmail"}}},
      {"code", true, std::nullopt, std::nullopt, with(code_links, "CONFIRM", "Account.Verify")},
      {"code, checking", true, account::Busy::Verifying, std::nullopt, with(code_links, "CHECKING\u2026", "nothing")},
      {"code, wrong", true, std::nullopt, "The code is wrong.", with(code_links, "CONFIRM", "Account.Verify")},
  };
  for (const Case& c : cases) {
    App app = signed_in(account_record());
    account::State& a = app.account;
    // The address and the code are filled in for every row, so the value found in the field shows
    // which of the two the current mode is bound to.
    a.new_email = "pay2@example.invalid";
    a.code = "123";
    // A pending address is the only thing that separates code mode from entry mode here.
    if (c.code_mode) a.pending_email = "pay2@example.invalid";
    a.busy = c.busy;
    a.add_error = c.error;
    const reading::Shown s = reading::shown(account::page(app, app.palette, kWidth));
    expect_texts(s, {c.code_mode ? code_line : entry_line}, {c.code_mode ? entry_line : code_line}, c.what);
    EXPECT_EQ(presses_among(s, block), c.presses) << c.what;
    // The page has no other text field, so the first one is sure to be this block's.
    ASSERT_EQ(s.fields.size(), 1u) << c.what;
    const reading::Field& f = s.fields[0];
    if (c.code_mode) {
      EXPECT_EQ(f.placeholder, "6-digit code") << c.what;
      EXPECT_EQ(f.value, "123") << c.what;
      EXPECT_EQ(f.id, std::optional<std::string>("account-code")) << c.what;
      EXPECT_EQ(reading::describe(f.typed), "Account.CodeChanged(x)") << c.what;
      EXPECT_EQ(reading::describe(f.submitted), "Account.Verify") << c.what;
    } else {
      EXPECT_EQ(f.value, "pay2@example.invalid") << c.what;
      // Only the code field carries an id; the address field has none.
      EXPECT_EQ(f.id, std::nullopt) << c.what;
      EXPECT_EQ(reading::describe(f.typed), "Account.NewEmailChanged(x)") << c.what;
      EXPECT_EQ(reading::describe(f.submitted), "Account.AddEmail") << c.what;
    }
    if (c.error) {
      EXPECT_EQ(s.colour_of(*c.error), std::optional(app.palette[14])) << c.what;
    }
  }
}

// The page's own controls; the owned cards' and the add-an-address block's
// are theirs.
TEST_F(AccountViews, TheAccountPageShowsItsCardsAndSends) {
  // The current device d1 has no DISCONNECT entry. The two others share a label and are told apart
  // only by the kind and id in their messages.
  const Presses idle = {
      {"FIND MY PURCHASES", "Account.FindPurchases"},
      {"OPEN THE POLAR CUSTOMER PORTAL", "Account.OpenLink(https://portal.example.invalid/ada)"},
      {"SIGN OUT", "Account.SignOut"},
      {"DISCONNECT", "Account.DisconnectDevice(browser, d2)"},
      {"DISCONNECT", "Account.DisconnectDevice(app, d3)"},
      {"DISCONNECT ALL OTHER DEVICES", "Account.DisconnectOthers"},
      {"Download my data", "Account.OpenLink(" + kSite + "/account/data)"},
      {"Delete my account", "Account.OpenLink(" + kSite + "/account/delete)"},
  };
  // While some request runs, the buttons that would start another send nothing. The links and SIGN
  // OUT don't depend on it and keep working.
  const Presses busy_other = {
      {"FIND MY PURCHASES", "nothing"},
      {"OPEN THE POLAR CUSTOMER PORTAL", "Account.OpenLink(https://portal.example.invalid/ada)"},
      {"SIGN OUT", "Account.SignOut"},
      {"DISCONNECT", "nothing"},
      {"DISCONNECT", "nothing"},
      {"DISCONNECT ALL OTHER DEVICES", "nothing"},
      {"Download my data", "Account.OpenLink(" + kSite + "/account/data)"},
      {"Delete my account", "Account.OpenLink(" + kSite + "/account/delete)"},
  };
  // The look-up blocks the same buttons as any other request; the only difference is the label on
  // its own button.
  Presses looking = busy_other;
  looking.erase("FIND MY PURCHASES");
  looking.emplace("LOOKING UP YOUR PURCHASES\u2026", "nothing");
  // With no product card to show, the page offers FIND MY PURCHASES a second time. With a single
  // other device there is no button for disconnecting all of them, and without a portal address no
  // portal button.
  const Presses sparse = {
      {"FIND MY PURCHASES", "Account.FindPurchases"},
      {"FIND MY PURCHASES", "Account.FindPurchases"},
      {"SIGN OUT", "Account.SignOut"},
      {"DISCONNECT", "Account.DisconnectDevice(browser, d2)"},
      {"Download my data", "Account.OpenLink(" + kSite + "/account/data)"},
      {"Delete my account", "Account.OpenLink(" + kSite + "/account/delete)"},
  };
  Presses sparse_looking = sparse;
  // Erasing by key removes both entries of that label. One is put back still sending, the other
  // returns under the look-up's label and sends nothing, so one of the two buttons stays live
  // during the look-up.
  sparse_looking.erase("FIND MY PURCHASES");
  sparse_looking.emplace("FIND MY PURCHASES", "Account.FindPurchases");
  sparse_looking.emplace("LOOKING UP YOUR PURCHASES\u2026", "nothing");
  // This label occurs once in the sparse set, so one dead entry replaces it.
  sparse_looking.erase("DISCONNECT");
  sparse_looking.emplace("DISCONNECT", "nothing");

  // The sparse flag takes away the portal and one device, known_products decides whether the owned
  // slugs are in the catalog, and ok marks the notice as information instead of a failure.
  struct Case {
    const char* what;
    bool known_products, sparse;
    std::optional<account::Busy> busy;
    std::optional<std::string> notice;
    bool ok;
    Presses presses;
  };
  const Case cases[] = {
      {"idle", true, false, std::nullopt, std::nullopt, false, idle},
      {"the look-up runs", true, false, account::Busy::FindingPurchases, std::nullopt, false, looking},
      {"another request runs", true, false, account::Busy::Updating, std::nullopt, false, busy_other},
      {"nothing the catalog knows, one other device", false, true, std::nullopt, "ada@example.invalid is now yours.",
       true, sparse},
      {"the empty card while the look-up runs", false, true, account::Busy::FindingPurchases,
       "The service didn't answer.", false, sparse_looking},
  };
  for (const Case& c : cases) {
    App app = signed_in(account_record());
    api::Me& me = *app.account->me;
    // The next line reads the first two products, so a smaller catalog has to stop the test here.
    ASSERT_GE(app.library->products.size(), 2u);
    const std::string first = app.library->products[0].slug, second = app.library->products[1].slug;
    // In the first list two of three slugs are real products, so the heading counts 3 but only 2
    // cards appear. In the second neither slug is in the catalog: the heading counts 2 and the
    // empty card is shown.
    me.owned = c.known_products ? std::vector<api::Owned>{{first, "ada@example.invalid"},
                                                          {"not-in-the-catalog", "ada@example.invalid"},
                                                          {second, "pay@example.invalid"}}
                                : std::vector<api::Owned>{{"not-in-the-catalog", "ada@example.invalid"},
                                                          {"gone-too", "pay@example.invalid"}};
    if (c.sparse) {
      me.polar_portal.reset();
      // Removes d3, the last one, which leaves the current device and the browser.
      me.devices.pop_back();
    }
    account::State& a = app.account;
    a.busy = c.busy;
    a.feedback = c.notice;
    a.feedback_is_info = c.ok;
    // The element is kept in a variable because it is read twice: once for its texts and controls,
    // once for the accent bars.
    const ui::AnyElement page = account::page(app, app.palette, kWidth);
    const reading::Shown s = reading::shown(page);

    const Presses own = presses_among(
        s, {"FIND MY PURCHASES", "LOOKING UP YOUR PURCHASES\u2026", "OPEN THE POLAR CUSTOMER PORTAL", "SIGN OUT",
            "DISCONNECT", "DISCONNECT ALL OTHER DEVICES", "Download my data", "Delete my account"});
    EXPECT_EQ(own, c.presses) << c.what;

    // The count under MY ADD-ONS is that of all owned entries, including those without a card. The
    // dates are rewritten from the record's form: 2026-10-05 becomes Oct 5, 2026.
    expect_texts(s,
                 {"MY ADD-ONS", std::to_string(me.owned.size()), "You always get the current version.",
                  "EMAIL ADDRESSES", "ada@example.invalid", "pay@example.invalid", "1 add-on", "0 add-ons",
                  "Missing a purchase? We look it up with every address above.", "INVOICES",
                  "Your add-ons are sold and invoiced by Polar. Invoices, payment details and refunds are there, "
                  "under the address shown on each add-on.",
                  "UPDATE NOTICES", "An email when an add-on you own gets a new version. Nothing else, ever.",
                  "CONNECTED DEVICES", "Hangar PC", "Web browser",
                  "Connected Oct 5, 2026 \u00B7 last active Oct 15, 2026", "\u2014 on " + api::site_host()},
                 {}, c.what);
    // Counted instead of merely looked for, so that a mark on a second address or device fails.
    EXPECT_EQ(std::count(s.texts.begin(), s.texts.end(), "PRIMARY"), 1) << c.what;
    EXPECT_EQ(std::count(s.texts.begin(), s.texts.end(), "THIS DEVICE"), 1) << c.what;
    EXPECT_EQ(accent_bars(page), 1u) << c.what << ": on the current device's row alone";
    // The empty card depends on what the catalog knows, not on the owned list, which has entries
    // in both cases.
    EXPECT_EQ(s.has("NOTHING HERE YET"), !c.known_products) << c.what;
    EXPECT_EQ(std::count(s.texts.begin(), s.texts.end(), "Bought with"), c.known_products ? 2 : 0)
        << c.what << ": a card for each product the catalog knows";
    // App devices get the monitor, the browser gets the globe. The full record has two apps and
    // one browser; the sparse one has lost an app.
    EXPECT_EQ(s.icons_with(kMonitor), c.sparse ? 1u : 2u) << c.what;
    EXPECT_EQ(s.icons_with(kGlobe), 1u) << c.what;
    if (c.notice) {
      // Information uses palette entry 11, a failure entry 14.
      EXPECT_EQ(s.colour_of(*c.notice), std::optional(app.palette[c.ok ? 11 : 14])) << c.what;
    }
    ASSERT_EQ(s.switches.size(), 1u) << c.what;
    EXPECT_TRUE(s.switches[0].on) << c.what;
    // The notices are on, so the switch offers to turn them off. Any running request disables it,
    // the purchase look-up included.
    EXPECT_EQ(reading::describe(s.switches[0].toggle), c.busy ? "nothing" : "Account.SetNotices(false)") << c.what;
  }
}

}  // namespace
