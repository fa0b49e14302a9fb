// Notices: ids, expiry, sticky alerts and dismissal.
#include "account/account.h"
#include "app_fixture.h"
#include "library/state.h"
#include "workshop/state.h"

namespace {
using std::chrono::milliseconds;

TEST_F(AppTest, NoticesExpireAfterFiveSecondsUnlessSticky) {
  App app = make(true);
  notify(app, "one", "", {}, false);
  notify(app, "two", "", {}, true);
  ASSERT_EQ(app.notices.size(), 2u);
  EXPECT_EQ(app.notices[1].id, app.notices[0].id + 1);
  const Instant born = app.notices[0].created;

  app.update(msg::Tick{born + milliseconds(4999)});
  EXPECT_EQ(app.notices.size(), 2u);
  app.update(msg::Tick{born + milliseconds(5000)});
  ASSERT_EQ(app.notices.size(), 1u);
  EXPECT_EQ(app.notices[0].title, "two");
  app.update(msg::Tick{born + std::chrono::hours(1)});
  EXPECT_EQ(app.notices.size(), 1u);
  EXPECT_FALSE(notices_animating(app)) << "an old sticky notice draws no frames";

  app.update(msg::DismissNotice{12345});
  EXPECT_EQ(app.notices.size(), 1u);
  app.update(msg::DismissNotice{app.notices[0].id});
  EXPECT_TRUE(app.notices.empty());
}

TEST_F(AppTest, DemoNoticesSlideInOneAfterAnother) {
  App app = make(true);
  app.update(msg::ShowDemoNotices{});
  ASSERT_EQ(app.notices.size(), 3u);
  EXPECT_EQ(app.notices[1].created - app.notices[0].created, milliseconds(450));
  EXPECT_TRUE(app.notices[2].sticky);
  EXPECT_EQ(app.notices[2].title, "Merrow \u2014 download failed");
}

// The jigsaw's notices: a success in the accent colour that slides away, a
// failure without colour that stays until dismissed.
TEST_F(AppTest, JigsawNoticesTakeTheAccentOrStay) {
  App app = make(true);
  struct Case {
    jigsaw::msg::PictureSaved answer;
    bool sticky;
  };
  const Case cases[] = {{{"/tmp/x.jpg", std::nullopt}, false}, {{std::nullopt, "The disk is full."}, true}};
  for (const Case& c : cases) {
    app.notices.clear();
    app.update(msg::Jigsaw{c.answer});
    ASSERT_EQ(app.notices.size(), 1u);
    EXPECT_EQ(app.notices[0].sticky, c.sticky);
    const ui::Color none{0, 0, 0, 0};
    EXPECT_EQ(app.notices[0].color, c.sticky ? none : app.palette[8]);
  }
}

TEST_F(AppTest, TheUpdatedNoticeFollowsTheStoredVersion) {
  struct Case {
    std::string stored;
    bool notice;
  };
  const Case cases[] = {{"1.1.0", true}, {" 1.1.0 ", true}, {"1.3.0", false}, {"", false}, {"1.2.0", false}};
  for (const Case& c : cases) {
    Prefs prefs;
    prefs.last_version = c.stored;
    App app = make(false, prefs);
    EXPECT_EQ(app.prefs.last_version, "1.2.0");
    ASSERT_EQ(app.notices.size(), c.notice ? 1u : 0u) << "'" << c.stored << "'";
    if (c.notice) {
      EXPECT_EQ(app.notices[0].title, "Tarnwick updated to 1.2.0");
      EXPECT_FALSE(app.notices[0].sticky);
      // The built-in feed has no entry of the program's own: the version it
      // came from, in the palette's colour 8.
      ASSERT_FALSE(app.workshop->app(apps::own_key));
      EXPECT_EQ(app.notices[0].body, "You were on 1.1.0.");
      EXPECT_EQ(app.notices[0].color, app.palette[8]);
    }
  }
}

// The jigsaw's failed save and failed wallpaper are alerts that stay; their
// successes are plain notices that expire.
TEST_F(AppTest, JigsawFailuresAreAlertsAndSuccessesNotices) {
  struct Case {
    jigsaw::Message message;
    const char* title;
    bool sticky;
  } cases[] = {
      {jigsaw::msg::PictureSaved{std::nullopt, "No space left on device"}, "The picture wasn't saved", true},
      {jigsaw::msg::WallpaperSet{"Windows refused the wallpaper."}, "The wallpaper wasn't set", true},
      {jigsaw::msg::PictureSaved{"/tmp/box.jpg", std::nullopt}, "Picture saved", false},
      {jigsaw::msg::WallpaperSet{std::nullopt}, "Desktop wallpaper set", false},
  };
  for (const Case& c : cases) {
    App app = make(true);
    app.dispatch(msg::Jigsaw{c.message});
    ASSERT_EQ(app.notices.size(), 1u) << c.title;
    EXPECT_EQ(app.notices[0].title, c.title);
    EXPECT_EQ(app.notices[0].sticky, c.sticky) << c.title;
  }
}

}  // namespace

namespace {

// A watched purchase is announced once the account owns the product, with
// the address it was bought with; a product the catalog doesn't know ends the
// watch quietly; without an account record, or not owned yet, the watch stays.
TEST_F(AppTest, APurchaseIsAnnouncedOnceTheAccountOwnsIt) {
  struct Case {
    const char* what;
    std::optional<std::string> watched;
    bool account_read;
    std::vector<api::Owned> owned;
    bool watch_kept;
    bool announced;
  };
  App probe = make(true);
  ASSERT_FALSE(probe.library->products.empty());
  const product::Product& bought = probe.library->products.front();
  const Case cases[] = {
      {"owned", bought.slug, true, {{"other", "x@y.z"}, {bought.slug, "a@b.co"}}, false, true},
      {"not owned yet", bought.slug, true, {{"other", "x@y.z"}}, true, false},
      {"no account record", bought.slug, false, {}, true, false},
      {"not in the catalog", "gone-from-the-catalog", true, {{"gone-from-the-catalog", "a@b.co"}}, false, false},
      {"a watch without a product", std::nullopt, true, {{bought.slug, "a@b.co"}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    app.notices.clear();
    app.purchase_watch = PurchaseWatch{c.watched, std::nullopt};
    if (c.account_read) {
      api::Me me;
      me.email = "a@b.co";
      me.owned = c.owned;
      app.account->me = std::move(me);
    } else {
      app.account->me.reset();
    }
    EXPECT_TRUE(is_none(notify_purchase_found(app)));
    EXPECT_EQ(app.purchase_watch.has_value(), c.watch_kept);
    ASSERT_EQ(app.notices.size(), c.announced ? 1u : 0u);
    if (!c.announced) continue;
    const Notice& n = app.notices.front();
    EXPECT_EQ(n.title, bought.name + " is in your library");
    EXPECT_EQ(n.body, "Bought with a@b.co");
    EXPECT_FALSE(n.sticky);
    EXPECT_EQ(n.color, bought.color);
  }
}

}  // namespace
