// What the page's views offer for each install state: the texts of the
// action card, the list card's state row, the header and the overlays.
#include "workshop/views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/widget/text.h"
#include "workshop/update.h"

namespace {

using Texts = std::vector<std::string>;

void collect(const ui::Widget& widget, Texts& out) {
  if (const auto* text = dynamic_cast<const ui::TextWidget*>(&widget)) {
    std::string all;
    for (const auto& span : text->paragraph_text.spans) all += span.text;
    out.push_back(all);
  }
  for (const auto& child : widget.children())
    if (child.widget()) collect(*child.widget(), out);
}

Texts texts(const ui::AnyElement& element) {
  Texts out;
  if (element.widget()) collect(*element.widget(), out);
  return out;
}

bool has(const Texts& t, const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); }

Workshop demo() { return Workshop::create(false, false); }

Texts page(const Workshop& w, std::string_view key) {
  return texts(workshop::view(w, *w.app(key), Palette::dark_table(), 1344, workshop::Clock::now()).any());
}

TEST(WorkshopViews, ActionCardFollowsTheInstallState) {
  Workshop w = demo();
  const Texts fresh = page(w, "parlowen");
  EXPECT_TRUE(has(fresh, "INSTALL \u00B7 FREE"));
  EXPECT_TRUE(has(fresh, "v2.2.0 \u00B7 Nov 20, 2026"));
  EXPECT_FALSE(has(fresh, "Uninstall\u2026"));

  const Texts update = page(w, "glimmick");
  for (const char* t : {"UPDATE AVAILABLE", "1.6.1 \u2192 1.7.0", "UPDATE TO 1.7.0", "OPEN GLIMMICK", "Uninstall\u2026",
                        "NEW IN 1.7.0", "On this PC"})
    EXPECT_TRUE(has(update, t)) << t;

  const Texts current = page(w, "caddry");
  for (const char* t : {"UP TO DATE", "1.1.1", "OPEN CADDRY", "Uninstall\u2026", "WHAT'S NEW IN 1.1.1"})
    EXPECT_TRUE(has(current, t)) << t;

  // The program's own entry never offers Open or Uninstall.
  apps::WorkshopApp own = *w.app("caddry");
  own.key = "tarnwick";
  own.name = "Tarnwick";
  own.version = {1, 3, 0};
  w.apps.push_back(own);
  const Texts self = page(w, "tarnwick");
  EXPECT_TRUE(has(self, "UPDATE TO 1.3.0"));
  EXPECT_TRUE(has(self, "Tarnwick closes, updates and restarts by itself, in a few seconds."));
  EXPECT_FALSE(has(self, "OPEN TARNWICK"));
  EXPECT_FALSE(has(self, "Uninstall\u2026"));

  // While a job runs only its progress shows.
  w.enqueue_install("parlowen", workshop::Clock::now());
  const Texts running = page(w, "parlowen");
  EXPECT_TRUE(has(running, "Downloading"));
  EXPECT_TRUE(has(running, "0 %"));
  EXPECT_FALSE(has(running, "INSTALL \u00B7 FREE"));
}

TEST(WorkshopViews, RuntimeNoticeOnlyForMissingRuntimeAndNotInstalled) {
  Workshop w = demo();
  const std::string notice = "The .NET 9 Desktop Runtime is missing on this PC.";
  EXPECT_FALSE(has(page(w, "parlowen"), notice));
  w.dotnet_present = false;
  EXPECT_TRUE(has(page(w, "parlowen"), notice));
  EXPECT_TRUE(has(page(w, "parlowen"), "Missing on this PC \u00B7"));
  EXPECT_FALSE(has(page(w, "caddry"), notice));  // installed already
}

TEST(WorkshopViews, ListCardsAndHeader) {
  Workshop w = demo();
  const Texts list = texts(workshop::app_list(w, Palette::dark_table(), 1344, workshop::Clock::now()).any());
  EXPECT_TRUE(has(list, "Free \u00B7 v2.2.0"));
  EXPECT_TRUE(has(list, "INSTALLED \u00B7 1.1.1"));
  EXPECT_TRUE(has(list, "UPDATE TO 1.7.0"));
  EXPECT_TRUE(has(list, "1.6.1 \u2192 1.7.0"));
  EXPECT_TRUE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL"));
  w.installed["kettlow"].version = {1, 0, 0};
  EXPECT_TRUE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL (2)"));
  w.enqueue_install("glimmick", workshop::Clock::now());
  w.enqueue_install("kettlow", workshop::Clock::now());
  EXPECT_FALSE(has(texts(workshop::header_view(w, Palette::dark_table()).any()), "UPDATE ALL"));
}

TEST(WorkshopViews, Overlays) {
  Workshop w = demo();
  w.confirm_uninstall = "gone";
  w.selected = "glimmick";
  w.viewer = 9;
  EXPECT_FALSE(workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1));
  w.confirm_uninstall = "caddry";
  auto confirm = workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1);
  ASSERT_TRUE(confirm);
  EXPECT_TRUE(has(texts(confirm->any()), "Uninstall Caddry?"));
  w.confirm_uninstall.reset();
  w.apps[1].screenshots.assign(3, apps::AppShot{});
  auto viewer = workshop::overlay_view(w, Palette::dark_table(), 1280, 762, nullptr, 1);
  ASSERT_TRUE(viewer);
  const Texts t = texts(viewer->any());
  EXPECT_TRUE(has(t, "3 / 3"));
  EXPECT_TRUE(has(t, "GLIMMICK \u00B7 SCREENSHOTS"));
}

}  // namespace
