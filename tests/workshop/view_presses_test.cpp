// What the details page, the list cards, the page's lower sections and the
// two overlays show in their main states, and what each of their controls
// sends, read from the built views.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/widget_walk.h"
#include "library/library_reading.h"
#include "ui/runtime/headless.h"
#include "ui/widget/canvas.h"
#include "workshop/update.h"
#include "workshop/views.h"

namespace workshop {
namespace {

using Read = walk::Read<Message>;
using Controls = std::multimap<std::string, std::string>;

// A message as a short text: its name and the payload the views fill in.
std::string describe(const std::optional<Message>& m) {
  // A control without a message reads as "none", so a missing handler shows up in a comparison as
  // plainly as a wrong one.
  if (!m) return "none";
  // The cast gives std::visit the variant itself. In the visitor, `if constexpr` drops the
  // branches of other types, so `v.key` has to exist just where it is used.
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, msg::OpenApp>) return "OpenApp(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::BackToList>) return "BackToList";
        // The key is optional here, unlike in Unhover: a hover without one reads "Hover(none)".
        if constexpr (std::is_same_v<T, msg::Hover>) return "Hover(" + v.key.value_or("none") + ")";
        if constexpr (std::is_same_v<T, msg::Unhover>) return "Unhover(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::Install>) return "Install(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::UpdateAll>) return "UpdateAll";
        if constexpr (std::is_same_v<T, msg::Launch>) return "Launch(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::AskUninstall>) return "AskUninstall(" + v.key + ")";
        if constexpr (std::is_same_v<T, msg::ConfirmUninstall>) return "ConfirmUninstall";
        if constexpr (std::is_same_v<T, msg::Dismiss>) return "Dismiss";
        if constexpr (std::is_same_v<T, msg::OpenViewer>) return "OpenViewer(" + std::to_string(v.index) + ")";
        if constexpr (std::is_same_v<T, msg::StepViewer>) return "StepViewer(" + std::to_string(v.delta) + ")";
        if constexpr (std::is_same_v<T, msg::ShowShot>) return "ShowShot(" + std::to_string(v.index) + ")";
        if constexpr (std::is_same_v<T, msg::OpenLink>) return "OpenLink(" + v.url + ")";
        if constexpr (std::is_same_v<T, msg::Ignore>) return "Ignore";
        if constexpr (std::is_same_v<T, msg::RichIgnored>) return "RichIgnored";
        // A message type not named above still gets a text that tells it from the others, its
        // place in the variant. A view that begins to send one fails the comparison with that
        // number.
        return "message " + std::to_string(Message(v).index());
      },
      static_cast<const MessageVariant&>(*m));
}

// The controls that are not pointer areas.
Controls buttons_only(const Read& r) {
  // A multimap because many controls share the empty label. Equal labels keep the order they were
  // added in and comparing two maps respects it, so the order of the thumbnails is checked. The
  // order between different labels is not.
  Controls out;
  for (const auto& b : r.buttons) out.emplace(b.label, describe(b.press));
  return out;
}

// The buttons, and each pointer area as "area" with what a press, an entry,
// a leave and the wheel send.
Controls controls_of(const Read& r) {
  // An app card reads "OpenApp(x) Hover(x) Unhover(x) none". All areas have the label "area", so
  // their order on the page counts in a comparison.
  Controls out = buttons_only(r);
  for (const auto& a : r.areas)
    out.emplace("area", describe(a.press) + " " + describe(a.enter) + " " + describe(a.exit) + " " + describe(a.wheel));
  return out;
}

// The tables below rest on this state: caddry and kettlow are installed and current, glimmick has
// 1.6.1 with 1.7.0 offered, parlowen and tesserin are not installed. Each call gives a workshop of
// its own, so a case can change it freely.
Workshop demo() { return Workshop::create(false, false); }

// The app has to be there, as the result is not checked. The reference points into w.apps and is
// lost once apps are added or removed.
apps::WorkshopApp& glimmick_of(Workshop& w) {
  return *std::find_if(w.apps.begin(), w.apps.end(), [](const auto& a) { return a.key == "glimmick"; });
}

// Three screenshots, the second one shown, its gallery timer running.
Workshop with_shots(std::size_t n, std::uint64_t shown) {
  // Gives Glimmick `n` screenshots with the captions "Shot 1" to "Shot n". `shown` counts from 0
  // and is not held to the range: with_shots(1, 4) asks on purpose for a shot past the end.
  Workshop w = demo();
  apps::WorkshopApp& glimmick = glimmick_of(w);
  glimmick.screenshots.assign(n, apps::AppShot{});
  for (std::size_t i = 0; i < n; ++i) glimmick.screenshots[i].caption = "Shot " + std::to_string(i + 1);
  w.shot = shown;
  // Set even when there are no shots, for the case of a running timer with nothing to turn to.
  w.shot_shown_at = Clock::now();
  return w;
}

// Built from the program's own constant, so a changed address doesn't need a change here.
const std::string kRuntime = std::string("OpenLink(") + runtime_download_url + ")";
constexpr std::string_view kGuide = "https://example.invalid/glimmick/guide";
constexpr std::string_view kForum = "https://example.invalid/forum";

// Lays out the lower row in a window and clicks along the first line of the
// description's first block, left to right: what the clicks sent, each
// message once for as long as it repeats.
std::vector<std::string> clicks_along_description(const Workshop& w, const apps::WorkshopApp& app) {
  // The harness keeps a pointer to the engine, so the engine is declared first and outlives it.
  fixtures::MonoTextEngine engine;
  ui::runtime::Application<Workshop, Message> screen;
  screen.state = std::make_shared<Workshop>(w);
  // The clicks change nothing: the state stays as given, and the block stays where it was measured
  // for the whole walk.
  screen.update = [](Workshop&, Message) { return Task::none(); };
  // Takes the key and not the app: the harness draws from its own copy of the workshop, and the
  // app has to come from that copy.
  screen.view = [key = app.key](const Workshop& s) { return lower_row(s, *s.app(key), Palette::dark_table()); };
  ui::runtime::Harness<Workshop, Message> h(std::move(screen), {1100, 800}, ui::Services{&engine, nullptr});
  const ui::Rect block = h.bounds_of({0, 1});  // the details column: the heading, then the blocks
  std::vector<std::string> sent;
  // Starts 1 pixel inside the left edge and goes on in steps of 2, so a link is hit many times and
  // one narrower than a step could be missed.
  for (float x = block.x + 1; x < block.x + block.width; x += 2) {
    // Without this the messages of earlier clicks would be read again at each step.
    h.clear_messages();
    h.click({x, block.y + 2});
    // Just a repeat of the last message is dropped. Plain text sends nothing, so "guide", plain
    // text and "forum" give two entries, while going back to the first link would add a third.
    for (const Message& m : h.messages())
      if (sent.empty() || sent.back() != describe(m)) sent.push_back(describe(m));
  }
  return sent;
}

// A text such as "2 / 3".
bool is_counter(const std::string& t) {
  // For "2 / 3" the separator is found at 1, so the left part is "2" and the right part starts at
  // 4 with "3". Both parts must be digits and not empty, so a text with a slash between words is
  // no counter.
  const auto slash = t.find(" / ");
  const auto digits = [](std::string_view d) {
    return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return slash != std::string::npos && digits(std::string_view(t).substr(0, slash)) &&
         digits(std::string_view(t).substr(slash + 3));
}

// The picture column of the details page at the content width 1344, as a
// user sees it: "stage" for the big picture (984 by 590), "counter" and
// "expand" for the line under it, then "thumbs" with a mark per thumbnail in
// order: "x" for the shown one (framed, with the timer bar under it), "."
// for the others. Empty when the column is not shown.
std::string gallery_of(const ui::AnyElement& page) {
  // The flat reading answers for sizes and texts. The thumbnails need the widgets themselves,
  // because their marks depend on what lies inside each button.
  const Read r = walk::read<Message>(page);
  std::vector<std::string> parts;
  // The size is compared exactly, so the page has to be built at the width 1344, as the caller
  // does. At another width the stage would seem to be missing.
  if (std::find(r.fixed_boxes.begin(), r.fixed_boxes.end(), std::pair{984.f, 590.f}) != r.fixed_boxes.end())
    parts.push_back("stage");
  if (std::any_of(r.texts.begin(), r.texts.end(), is_counter)) parts.push_back("counter");
  std::string thumbs;
  // Buttons are told apart by what they send, as the picture and the thumbnails have no label.
  // OpenViewer belongs to the big picture and ShowShot to a thumbnail; other buttons are passed
  // over.
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(page)) {
    const auto sent = walk::sent_by<Message>(b->on_press);
    if (!sent) continue;
    const MessageVariant& m = *sent;
    if (std::holds_alternative<msg::OpenViewer>(m)) parts.push_back("expand");
    if (!std::holds_alternative<msg::ShowShot>(m)) continue;
    // A canvas inside the thumbnail is its timer bar.
    const bool timer = !walk::all<ui::CanvasWidget>(b->content).empty();
    bool framed = false;
    // A container counts as a frame when its border is not fully transparent under the default
    // theme. A border that is set but invisible doesn't count.
    for (const ui::ContainerWidget* c : walk::all<ui::ContainerWidget>(b->content))
      if (c->style && c->style(ui::Theme{}).border.color.a > 0) framed = true;
    // Frame and timer bar belong together: both give "x", neither gives ".". One without the other
    // gives "?", which no case expects, so a half-marked thumbnail fails.
    thumbs += timer == framed ? (timer ? "x" : ".") : "?";
  }
  if (!thumbs.empty()) parts.push_back("thumbs " + thumbs);
  std::string out;
  // The parts are joined by single blanks. Three shots with the second shown give "stage counter
  // expand thumbs .x.".
  for (const std::string& part : parts) out += (out.empty() ? "" : " ") + part;
  return out;
}

// The job bars of a page, each as the share of its width it fills: a
// measured job's fraction, all of it in moving stripes for one not measured.
std::vector<float> job_bars(const ui::AnyElement& page) {
  // bar_share gives no value for a canvas that is not a job bar, such as the gallery's timer, and
  // those are left out.
  std::vector<float> out;
  for (const ui::CanvasWidget* c : walk::all<ui::CanvasWidget>(page))
    if (const auto share = libread::detail::bar_share(*c)) out.push_back(*share);
  return out;
}

// Each case builds the page for one state and compares its buttons as a whole, so a button that
// should be gone fails as well as one that is missing.
TEST(WorkshopPresses, TheDetailsPageOffersWhatFitsTheInstallState) {
  struct Case {
    const char* what;
    Workshop state;
    std::string key;
    std::vector<std::string> texts, absent;
    Controls buttons;
    std::string gallery;         // the picture column, read by `gallery_of`
    std::vector<float> job_bar;  // the share each job bar fills, by `job_bars`
  };
  // Queued and never polled, so the download stands at its start: "0 %" and an empty bar.
  Workshop running = demo();
  running.enqueue_install("parlowen", Clock::now());
  // Past the download the demo's install is not measured. The runtime,
  // found missing once the job was queued, keeps its notice while it runs.
  Workshop installing = demo();
  installing.enqueue_install("parlowen", Clock::now());
  // The 0.7 must not reach the page: this case expects a full bar (1) and no percentage.
  installing.jobs.back().phase = phase::Simulated{0.7f};
  installing.dotnet_present = false;
  Workshop no_runtime = demo();
  no_runtime.dotnet_present = false;
  Workshop own = demo();
  // A copy and not a reference, since it is changed and then added to the same list of apps.
  apps::WorkshopApp self = *own.app("caddry");
  self.key = "tarnwick";
  self.name = "Tarnwick";
  self.version = {1, 3, 0};
  own.apps.push_back(self);
  // Installed 1.2.0 against 1.3.0 offered makes the entry an update. It can't be opened or
  // uninstalled from its own page.
  own.installed["tarnwick"].version = {1, 2, 0};
  // Copied once `own` is complete, so the two cases differ in the installed version alone.
  Workshop own_current = own;
  own_current.installed["tarnwick"].version = {1, 3, 0};
  // Two rows show the index rule. with_shots(3, 1) shows the second shot: "2 / 3" and
  // OpenViewer(1). with_shots(1, 4) is past the end and falls back to the last: "1 / 1",
  // OpenViewer(0) and no thumbnails, since there is nothing to choose from.
  const Case cases[] = {
      {"not installed",
       demo(),
       "parlowen",
       {"v2.2.0 \u00B7 Oct 9, 2026"},
       {"Uninstall\u2026", "UP TO DATE", "UPDATE AVAILABLE"},
       {{"Workshop", "BackToList"}, {"INSTALL \u00B7 FREE", "Install(parlowen)"}},
       "",
       {}},
      {"an update waits, the second of three screenshots shown",
       with_shots(3, 1),
       "glimmick",
       {"UPDATE AVAILABLE", "1.6.1 \u2192 1.7.0", "2 / 3", "Shot 2"},
       {"INSTALL \u00B7 FREE", "Shot 1"},
       {{"Workshop", "BackToList"},
        {"UPDATE TO 1.7.0", "Install(glimmick)"},
        {"OPEN GLIMMICK", "Launch(glimmick)"},
        {"Uninstall\u2026", "AskUninstall(glimmick)"},
        {"", "OpenViewer(1)"},
        {"", "ShowShot(0)"},
        {"", "ShowShot(1)"},
        {"", "ShowShot(2)"}},
       "stage counter expand thumbs .x.",
       {}},
      {"a shot past the end shows the last, one screenshot has no strip",
       with_shots(1, 4),
       "glimmick",
       {"1 / 1", "Shot 1"},
       {},
       {{"Workshop", "BackToList"},
        {"UPDATE TO 1.7.0", "Install(glimmick)"},
        {"OPEN GLIMMICK", "Launch(glimmick)"},
        {"Uninstall\u2026", "AskUninstall(glimmick)"},
        {"", "OpenViewer(0)"}},
       "stage counter expand",
       {}},
      {"no screenshots while the gallery timer runs: the stage alone",
       with_shots(0, 0),
       "glimmick",
       {"UPDATE AVAILABLE"},
       {"Shot 1"},
       {{"Workshop", "BackToList"},
        {"UPDATE TO 1.7.0", "Install(glimmick)"},
        {"OPEN GLIMMICK", "Launch(glimmick)"},
        {"Uninstall\u2026", "AskUninstall(glimmick)"}},
       "stage",
       {}},
      {"up to date",
       demo(),
       "caddry",
       {"UP TO DATE", "1.1.1"},
       {"UPDATE AVAILABLE"},
       {{"Workshop", "BackToList"}, {"OPEN CADDRY", "Launch(caddry)"}, {"Uninstall\u2026", "AskUninstall(caddry)"}},
       "",
       {}},
      {"a job runs: only its progress",
       running,
       "parlowen",
       {"Downloading", "0 %"},
       {"INSTALL \u00B7 FREE", "Uninstall\u2026"},
       {{"Workshop", "BackToList"}},
       "",
       {0}},
      {"a job not yet measured: its status without a percentage, the runtime notice still due",
       installing,
       "parlowen",
       {"Installing\u2026", "The .NET 9 Desktop Runtime is missing on this PC."},
       {"0 %", "INSTALL \u00B7 FREE", "Uninstall\u2026"},
       {{"Workshop", "BackToList"}, {"Get it", kRuntime}, {"Get it from Microsoft", kRuntime}},
       "",
       {1}},
      {"the runtime is missing",
       no_runtime,
       "parlowen",
       {"The .NET 9 Desktop Runtime is missing on this PC."},
       {},
       {{"Workshop", "BackToList"},
        {"INSTALL \u00B7 FREE", "Install(parlowen)"},
        {"Get it", kRuntime},
        {"Get it from Microsoft", kRuntime}},
       "",
       {}},
      {"the program's own entry, older",
       own,
       "tarnwick",
       {"UPDATE TO 1.3.0", "Tarnwick closes, updates and restarts by itself, in a few seconds."},
       {"OPEN TARNWICK", "Uninstall\u2026"},
       {{"Workshop", "BackToList"}, {"UPDATE TO 1.3.0", "Install(tarnwick)"}},
       "",
       {}},
      {"the program's own entry, current",
       own_current,
       "tarnwick",
       {"UP TO DATE", "1.3.0"},
       {"OPEN TARNWICK", "Uninstall\u2026", "UPDATE TO 1.3.0"},
       {{"Workshop", "BackToList"}},
       "",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto page = view(c.state, *c.state.app(c.key), Palette::dark_table(), 1344, Clock::now());
    const Read r = walk::read<Message>(page);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(r.has(t)) << t;
    // A percentage stands only where the case expects one.
    for (const std::string& t : r.texts)
      if (t.ends_with(" %")) {
        // Catches a percentage that no case would think to list as absent, such as "70 %" for the
        // job that is not measured.
        EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), t), c.texts.end()) << t;
      }
    EXPECT_EQ(buttons_only(r), c.buttons);
    EXPECT_EQ(gallery_of(page.any()), c.gallery);
    EXPECT_EQ(job_bars(page.any()), c.job_bar);
  }
}

// The cards, the whole list and the header go through the same checks, so a case leaves empty what
// its view doesn't have.
TEST(WorkshopPresses, TheListCardsAndHeaderSendTheirMessages) {
  struct Case {
    const char* what;
    std::function<El(const Workshop&)> build;
    std::function<void(Workshop&)> set;
    std::vector<std::string> texts;
    Controls controls;               // pointer areas as "area" with press, enter, leave and wheel
    std::vector<std::string> order;  // the group headings and app names, as shown from the top
    std::vector<std::string> shots;  // the screenshots drawn, bottom first
    std::string pager;               // one mark a bar, '#' for the lit one
    std::vector<float> bars;         // how far each job bar is drawn
  };
  // One instant serves both the states and the views, so the time since a switch is exactly what
  // the case sets, however slowly the test runs.
  const Instant t0 = Clock::now();
  // Gives back a builder rather than a card, because the workshop it draws is made later, in the
  // loop. The key is captured by value, as the builder outlives this call.
  const auto card_of = [t0](std::string key) {
    return
        [key, t0](const Workshop& w) { return app_card_body(w, *w.app(key), Palette::dark_table(), 1344, false, t0); };
  };
  const auto list = [t0](const Workshop& w) { return app_list(w, Palette::dark_table(), 1344, t0); };
  // What the pointer area of a card has to send: a press opens the app, entering and leaving carry
  // the same key, and the wheel sends nothing.
  const auto area = [](const std::string& key) {
    return std::pair<const std::string, std::string>{
        "area", "OpenApp(" + key + ") Hover(" + key + ") Unhover(" + key + ") none"};
  };
  const auto details = [](const std::string& key) {
    return std::pair<const std::string, std::string>{"DETAILS \u2192", "OpenApp(" + key + ")"};
  };
  // Shared by the update case and the screenshot cases: the pictures on a card change nothing in
  // what it sends.
  const Controls glimmick_card = {area("glimmick"), {"UPDATE TO 1.7.0", "Install(glimmick)"}, details("glimmick")};
  // Every card of the list, in the order shown, with what its state row offers.
  const auto cards_in = [&](std::vector<std::string> order) {
    // The button follows the demo's install states. Installed apps say plain "OPEN" here, where
    // the details page adds the name.
    const std::map<std::string, std::pair<std::string, std::string>> offer = {
        {"caddry", {"OPEN", "Launch(caddry)"}},
        {"glimmick", {"UPDATE TO 1.7.0", "Install(glimmick)"}},
        {"parlowen", {"INSTALL", "Install(parlowen)"}},
        {"tesserin", {"INSTALL", "Install(tesserin)"}},
        {"kettlow", {"OPEN", "Launch(kettlow)"}}};
    Controls out;
    // The given order matters, although the result is a multimap: entries with the same label keep
    // it. The areas, the DETAILS buttons and the two INSTALL buttons are thus checked in the order
    // shown.
    for (const std::string& key : order) {
      out.insert(area(key));
      out.insert(offer.at(key));
      out.insert(details(key));
    }
    return out;
  };
  // Glimmick's screenshots, `step` steps into the list's rotation, the last
  // step `since` ago (none: the rotation has not moved yet).
  const auto rotated = [t0](std::size_t n, std::uint64_t step, std::optional<Clock::duration> since) {
    // The shot shown is the step modulo the number of shots: step 7 of 3 shots gives 7 % 3 = 1, so
    // "glimmick-1.png" and the pager "-#-". The one before is 6 % 3 = 0, drawn underneath while
    // the new one fades in. 300 ms after the switch both are drawn, 5 seconds after it just the
    // new one.
    return [=](Workshop& w) {
      apps::WorkshopApp& glimmick = glimmick_of(w);
      glimmick.screenshots.assign(n, apps::AppShot{});
      // Every shot gets a path of its own, so the pictures drawn can be told apart later.
      for (std::size_t i = 0; i < n; ++i)
        glimmick.screenshots[i].full = ui::ImageHandle::from_path("glimmick-" + std::to_string(i) + ".png");
      w.list_step = step;
      if (since) w.list_switched_at = t0 - *since;
    };
  };
  const auto job_in = [t0](JobPhase phase) {
    return [=](Workshop& w) {
      w.enqueue_install("parlowen", t0);
      // Replaces the phase of the job just queued, without a download or a poll.
      w.jobs.back().phase = phase;
    };
  };
  const auto regroup = [](Workshop& w) {
    // Glimmick moves alone to group 1 and two apps go to group 2, which leaves "FOR MAKERS" empty
    // and without a heading. Tesserin's unknown group 7 is treated like Kettlow's missing one:
    // both follow at the end, in the feed's order.
    for (apps::WorkshopApp& a : w.apps) {
      if (a.key == "glimmick") a.group = 1;
      if (a.key == "caddry" || a.key == "parlowen") a.group = 2;
      if (a.key == "tesserin") a.group = 7;  // no such group in the feed
      if (a.key == "kettlow") a.group.reset();
    }
  };
  // While a job runs, the card loses its button and keeps DETAILS. In the header, queueing
  // Glimmick's update leaves no other one waiting, so UPDATE ALL goes away.
  const Case cases[] = {
      {"not installed",
       card_of("parlowen"),
       [](Workshop&) {},
       {"Parlowen", "Free \u00B7 v2.2.0"},
       {area("parlowen"), {"INSTALL", "Install(parlowen)"}, details("parlowen")},
       {"Parlowen"},
       {},
       "",
       {}},
      {"an update waits",
       card_of("glimmick"),
       [](Workshop&) {},
       {"1.6.1 \u2192 1.7.0"},
       glimmick_card,
       {"Glimmick"},
       {},
       "",
       {}},
      {"installed",
       card_of("caddry"),
       [](Workshop&) {},
       {"INSTALLED \u00B7 1.1.1"},
       {area("caddry"), {"OPEN", "Launch(caddry)"}, details("caddry")},
       {"Caddry"},
       {},
       "",
       {}},
      {"a job runs",
       card_of("parlowen"),
       [t0](Workshop& w) { w.enqueue_install("parlowen", t0); },
       {"Downloading 0 %"},
       {area("parlowen"), details("parlowen")},
       {"Parlowen"},
       {},
       "",
       {0}},
      {"a job whose download is in: its status alone over a full bar",
       card_of("parlowen"),
       job_in(phase::Downloaded{}),
       {"Ready to install"},
       {area("parlowen"), details("parlowen")},
       {"Parlowen"},
       {},
       "",
       {1}},
      {"a job not measured yet: its status alone over a full bar",
       card_of("parlowen"),
       job_in(phase::Simulated{0.8f}),
       {"Installing\u2026"},
       {area("parlowen"), details("parlowen")},
       {"Parlowen"},
       {},
       "",
       {1}},
      {"three screenshots, seven steps on, the last step long past",
       card_of("glimmick"),
       rotated(3, 7, std::chrono::seconds(5)),
       {},
       glimmick_card,
       {"Glimmick"},
       {"glimmick-1.png"},
       "-#-",
       {}},
      {"three screenshots, seven steps on, fading in over the one before",
       card_of("glimmick"),
       rotated(3, 7, std::chrono::milliseconds(300)),
       {},
       glimmick_card,
       {"Glimmick"},
       {"glimmick-0.png", "glimmick-1.png"},
       "-#-",
       {}},
      {"one screenshot: no pager and no fade",
       card_of("glimmick"),
       rotated(1, 7, std::chrono::milliseconds(300)),
       {},
       glimmick_card,
       {"Glimmick"},
       {"glimmick-0.png"},
       "",
       {}},
      {"the program's own entry, current",
       card_of("tarnwick"),
       [](Workshop& w) {
         // The name is not changed, so this card still shows "Caddry", as the expected order says.
         // The key alone makes it the program's own entry.
         apps::WorkshopApp self = *w.app("caddry");
         self.key = "tarnwick";
         self.version = {1, 2, 0};
         w.apps.push_back(self);
         // The same version as the one offered: the card says UP TO DATE and has no OPEN button.
         w.installed["tarnwick"].version = {1, 2, 0};
       },
       {"UP TO DATE \u00B7 1.2.0"},
       {area("tarnwick"), details("tarnwick")},
       {"Caddry"},
       {},
       "",
       {}},
      {"the list: every app under its group, in the feed's order",
       list,
       [](Workshop&) {},
       {"Small tools that make a flight evening start well."},
       cards_in({"caddry", "glimmick", "parlowen", "tesserin", "kettlow"}),
       {"FOR THE SIMULATOR", "Caddry", "EVERYDAY TOOLS", "Glimmick", "Parlowen", "FOR MAKERS", "Tesserin", "Kettlow"},
       {},
       "",
       {}},
      {"the list: an empty group has no heading, the ungrouped come last",
       list,
       regroup,
       {},
       cards_in({"glimmick", "caddry", "parlowen", "tesserin", "kettlow"}),
       {"FOR THE SIMULATOR", "Glimmick", "EVERYDAY TOOLS", "Caddry", "Parlowen", "Tesserin", "Kettlow"},
       {},
       "",
       {}},
      {"the header with one update",
       [](const Workshop& w) { return header_view(w, Palette::dark_table()); },
       [](Workshop&) {},
       {"Free Windows apps, made by Quillmoor for its own needs first"},
       {{"UPDATE ALL", "UpdateAll"}},
       {},
       {},
       "",
       {}},
      {"the header with none",
       [](const Workshop& w) { return header_view(w, Palette::dark_table()); },
       [t0](Workshop& w) { w.enqueue_install("glimmick", t0); },
       {"Free Windows apps, made by Quillmoor for its own needs first"},
       {},
       {},
       {},
       "",
       {}},
  };
  // Picks the headings and names out of all texts of a view, so prices and descriptions don't
  // disturb the order.
  const std::set<std::string> headings_and_names = {"FOR THE SIMULATOR", "EVERYDAY TOOLS", "FOR MAKERS", "Caddry",
                                                    "Glimmick",          "Parlowen",       "Tesserin",   "Kettlow"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new workshop for every case, so what `set` changes doesn't reach the next one.
    Workshop w = demo();
    c.set(w);
    const El built = c.build(w);
    const Read r = walk::read<Message>(built);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    EXPECT_EQ(controls_of(r), c.controls);
    std::vector<std::string> order;
    for (const std::string& t : r.texts)
      if (headings_and_names.contains(t)) order.push_back(t);
    EXPECT_EQ(order, c.order);
    const auto seen = libread::seen_as<Message>(built.any());
    std::vector<std::string> shots;
    // Keeps the drawing order, so the fading case lists the older picture first. Images other than
    // the three named ones are passed over.
    for (const auto& picture : seen.images)
      for (std::size_t i = 0; i < 3; ++i)
        if (picture.handle == ui::ImageHandle::from_path("glimmick-" + std::to_string(i) + ".png"))
          shots.push_back("glimmick-" + std::to_string(i) + ".png");
    EXPECT_EQ(shots, c.shots);
    std::string pager;
    // The lit bar has Glimmick's accent colour, so cards of other apps are expected to have no
    // pager at all.
    const ui::Color lit = Palette::accent(Palette::dark_table(), w.app("glimmick")->color);
    // The pager's bars are found by their size, 14 by 3. A bar with no style or with a background
    // that is not a plain colour counts as unlit.
    for (const auto* bar : seen.sized(14, 3)) {
      const auto* colour = bar->style ? std::get_if<ui::Color>(&bar->style->background) : nullptr;
      pager += colour && *colour == lit ? '#' : '-';
    }
    EXPECT_EQ(pager, c.pager);
    EXPECT_EQ(libread::shown(built.any()).bars, c.bars);
  }
}

// Glimmick is the app on the page in all cases. The lower row is read alone for its buttons, the
// closing section for its cards, and the whole page for its texts.
TEST(WorkshopPresses, TheLowerSectionsSendTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(Workshop&)> set;
    std::vector<std::string> texts, absent;
    Controls lower;                   // the lower row's buttons
    std::vector<std::string> more;    // the closing section's cards, in order; empty: no section
    std::vector<std::string> clicks;  // what clicks along the description's first line send, left to right
  };
  // Removes the other apps except those named. Glimmick stays in any case, since the test opens
  // its page.
  const auto other_apps = [](std::vector<std::string> keep) {
    return [keep](Workshop& w) {
      std::erase_if(w.apps, [&](const apps::WorkshopApp& a) {
        return a.key != "glimmick" && std::find(keep.begin(), keep.end(), a.key) == keep.end();
      });
    };
  };
  // The heading tells the install state: "NEW IN 1.7.0" when an update waits, "WHAT'S NEW IN
  // 1.7.0" when the app is not installed. Both can be checked in one case because texts are
  // compared whole and not by a part. In the closing section the two apps not installed stand
  // before the two installed ones.
  const Case cases[] = {
      {"runtime found, an update waits",
       [](Workshop&) {},
       {"ABOUT", "KEY FEATURES", "NEW IN 1.7.0", "On this PC", "Released", "Installer", "REQUIREMENTS",
        "Found on this PC", "MORE FROM THE WORKSHOP"},
       {"Missing on this PC \u00B7"},
       {},
       {"parlowen", "tesserin", "caddry", "kettlow"},
       {}},
      {"runtime missing",
       [](Workshop& w) { w.dotnet_present = false; },
       {"Missing on this PC \u00B7"},
       {"Found on this PC"},
       {{"Get it from Microsoft", kRuntime}},
       {"parlowen", "tesserin", "caddry", "kettlow"},
       {}},
      {"not on this PC, without a date, a size or requirements",
       [](Workshop& w) {
         // Each field taken away takes its own line or section with it: the date "Released", the
         // size "Installer", the empty list "REQUIREMENTS" and the missing install "On this PC".
         apps::WorkshopApp& glimmick = glimmick_of(w);
         glimmick.released.reset();
         glimmick.installer.size.reset();
         glimmick.requirements.clear();
         w.installed.erase("glimmick");
       },
       {"WHAT'S NEW IN 1.7.0", "Version", "Price"},
       {"NEW IN 1.7.0", "On this PC", "Released", "Installer", "REQUIREMENTS"},
       {},
       {"parlowen", "tesserin", "caddry", "kettlow"},
       {}},
      {"a description with two links",
       [](Workshop& w) {
         // The plain pieces around the links have no address, so clicks on them send nothing. The
         // walk along the line is expected to find the guide, then the forum.
         glimmick_of(w).description = {rich::Paragraph{{rich::Text{"Read the ", std::nullopt, false, false},
                                                        rich::Text{"guide", std::string(kGuide), false, false},
                                                        rich::Text{" or ask the ", std::nullopt, false, false},
                                                        rich::Text{"forum", std::string(kForum), false, false}}}};
       },
       {"ABOUT"},
       {},
       {},
       {"parlowen", "tesserin", "caddry", "kettlow"},
       {"OpenLink(" + std::string(kGuide) + ")", "OpenLink(" + std::string(kForum) + ")"}},
      {"no description, features or notes",
       [](Workshop& w) {
         // Goes by place and not by key: the second app of the demo has to be Glimmick for this
         // case to hold.
         w.apps[1].description.clear();
         w.apps[1].features.clear();
         w.apps[1].notes.clear();
       },
       {"DETAILS", "Version", "Price"},
       {"ABOUT", "KEY FEATURES", "NEW IN 1.7.0", "WHAT'S NEW IN 1.7.0"},
       {},
       {"parlowen", "tesserin", "caddry", "kettlow"},
       {}},
      {"one other app", other_apps({"caddry"}), {"MORE FROM THE WORKSHOP"}, {}, {}, {"caddry"}, {}},
      {"no other app", other_apps({}), {}, {"MORE FROM THE WORKSHOP"}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop w = demo();
    c.set(w);
    // Taken after `set`, which may remove apps from the list and would leave an earlier reference
    // pointing at the wrong place.
    const apps::WorkshopApp& app = *w.app("glimmick");
    const Read lower = walk::read<Message>(lower_row(w, app, Palette::dark_table()));
    EXPECT_EQ(buttons_only(lower), c.lower);
    EXPECT_TRUE(lower.areas.empty());
    // Without a description its first block isn't there, so there would be no line of it to click
    // along.
    if (!app.description.empty()) {
      EXPECT_EQ(clicks_along_description(w, app), c.clicks);
    }
    const auto more = more_section(w, app, Palette::dark_table(), Clock::now());
    // The section is absent, not empty, when there is no other app.
    EXPECT_EQ(more.has_value(), !c.more.empty());
    const Read page = walk::read<Message>(view(w, app, Palette::dark_table(), 1344, Clock::now()));
    for (const std::string& t : c.texts) EXPECT_TRUE(page.has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(page.has(t)) << t;
    if (!more) continue;
    const Read cards = walk::read<Message>(*more);
    std::vector<std::string> keys;
    for (const auto& a : cards.areas) {
      // Cuts the key out of the text: "OpenApp(caddry)" without its first 8 characters is
      // "caddry)", and the last character is dropped on the next line. A press that sends nothing
      // reads "none", is too short for this and makes substr throw, which fails the test.
      const std::string key = describe(a.press).substr(8);  // "OpenApp(" ... ")"
      keys.push_back(key.substr(0, key.size() - 1));
      // Entering and leaving a card must name the same app as pressing it.
      EXPECT_EQ(describe(a.enter), "Hover(" + keys.back() + ")");
      EXPECT_EQ(describe(a.exit), "Unhover(" + keys.back() + ")");
    }
    EXPECT_EQ(keys, c.more);
  }
}

// The window sizes are chosen so that the viewer's card meets its smallest width, its largest size
// and a size in between.
TEST(WorkshopPresses, TheOverlaysSendTheirMessagesAndKeepTheirLimits) {
  struct Case {
    const char* what;
    Workshop state;
    float width, height;  // the window's, the height less the title strip
    std::vector<std::string> texts;
    Controls controls;
    std::pair<float, float> modal;  // the viewer's card; 0 x 0 for the confirmation
  };
  // Part of every case: a press beside the card closes the overlay, and the wheel there sends
  // Ignore rather than nothing.
  const std::pair<const std::string, std::string> backdrop{"area", "Dismiss none none Ignore"};
  // The viewer has its own index, apart from the page's shown shot, which stays at 0. It may lie
  // past the end, as in viewing(3, 9).
  const auto viewing = [](std::size_t n, std::uint64_t index) {
    Workshop w = with_shots(n, 0);
    w.selected = "glimmick";
    w.viewer = index;
    return w;
  };
  Workshop confirm = viewing(3, 1);
  // The viewer stays open underneath. The case expects the question's controls alone, so the
  // question comes before the viewer.
  confirm.confirm_uninstall = "caddry";
  // The card sizes fit the width less 160, kept between 480 and 1600, and the height less 70, at
  // most 1100: 600 gives 440 and so 480, 1280 gives 1120, 2000 gives 1840 and so 1600; 1262 gives
  // 1192 and so 1100. The buttons for the single shots send steps relative to the one shown: -1,
  // 0, 1 for the second of three, and -2, -1, 0 for index 9, which falls back to the last.
  const Case cases[] = {
      {"the uninstall question over the viewer",
       confirm,
       1280,
       762,
       {"Uninstall Caddry?"},
       {backdrop, {"CANCEL", "Dismiss"}, {"UNINSTALL", "ConfirmUninstall"}},
       {0, 0}},
      {"three screenshots, the second shown, a small window",
       viewing(3, 1),
       600,
       462,
       {"GLIMMICK \u00B7 SCREENSHOTS", "2 / 3", "Shot 2"},
       {backdrop,
        {"", "Dismiss"},
        {"", "StepViewer(-1)"},
        {"", "StepViewer(1)"},
        {"", "StepViewer(-1)"},
        {"", "StepViewer(0)"},
        {"", "StepViewer(1)"}},
       {480, 392}},
      {"an index past the end, a large window",
       viewing(3, 9),
       2000,
       1262,
       {"3 / 3", "Shot 3"},
       {backdrop,
        {"", "Dismiss"},
        {"", "StepViewer(-1)"},
        {"", "StepViewer(1)"},
        {"", "StepViewer(-2)"},
        {"", "StepViewer(-1)"},
        {"", "StepViewer(0)"}},
       {1600, 1100}},
      {"one screenshot: no arrows",
       viewing(1, 0),
       1280,
       762,
       {"1 / 1", "Shot 1"},
       {backdrop, {"", "Dismiss"}, {"", "StepViewer(0)"}},
       {1120, 692}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto overlay = overlay_view(c.state, Palette::dark_table(), c.width, c.height, nullptr, 1);
    ASSERT_TRUE(overlay.has_value());
    const Read r = walk::read<Message>(*overlay);
    for (const std::string& t : c.texts) EXPECT_TRUE(r.has(t)) << t;
    EXPECT_EQ(controls_of(r), c.controls);
    // A width of 0 marks the case without a viewer card, whose size is not checked.
    if (c.modal.first > 0) {
      EXPECT_NE(std::find(r.fixed_boxes.begin(), r.fixed_boxes.end(), c.modal), r.fixed_boxes.end())
          << c.modal.first << " x " << c.modal.second;
    }
  }
  // The app is still selected and has its shots, but with neither viewer nor question set there
  // must be no overlay at all.
  Workshop closed = viewing(3, 1);
  closed.viewer.reset();
  EXPECT_FALSE(overlay_view(closed, Palette::dark_table(), 1280, 762, nullptr, 1).has_value());
}

}  // namespace
}  // namespace workshop
