// The news state: read marks and their seed, what counts as seen, the
// anchor and backdrop, picture requests, the viewer and the scroll restore.
#include "news/state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "api/files.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using local_service::ScopedEnv;
using local_service::TempDir;
using namespace news;

// A fixed instant keeps the tests independent of the real clock. The added hour makes it differ
// from a default time_point, so a check against t0 can't pass on a value that was left unset.
const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

// Gives the post as many gallery entries as asked, with the paths /p0, /p1 and so on. No such
// files are created.
NewsItem item(std::string id, std::size_t pictures = 0) {
  NewsItem i;
  i.id = std::move(id);
  for (std::size_t k = 0; k < pictures; ++k) i.gallery.push_back(ui::ImageHandle::from_path("/p" + std::to_string(k)));
  return i;
}

std::vector<NewsItem> items(std::initializer_list<const char*> ids) {
  std::vector<NewsItem> list;
  for (const char* id : ids) list.push_back(item(id));
  return list;
}

// Builds a feed with one small post per id, in the order given. The ids go in unescaped, so one
// with a quote or a backslash would make the JSON invalid. No ids at all gives a valid empty list.
std::string feed(std::initializer_list<const char*> ids) {
  std::string s = R"({"news":[)";
  bool first = true;
  for (const char* id : ids) {
    if (!first) s += ",";
    first = false;
    s += R"({"id":")" + std::string(id) + R"(","label":"a","content_html":"<p>x</p>"})";
  }
  return s + "]}";
}

// A state with persistence off and nothing on disk involved.
News plain(std::vector<NewsItem> list) {
  News n = load_from(std::nullopt, false, {}, t0);
  n.set_items(std::move(list));
  return n;
}

// Collects the offsets of the ScrollTo commands in order and passes over other commands. An empty
// result therefore means that no scroll was ordered, not that nothing was.
std::vector<float> scrolls(const Outcome& o) {
  std::vector<float> ys;
  for (const auto& c : o.commands)
    if (const auto* s = std::get_if<ScrollTo>(&c)) ys.push_back(s->y);
  return ys;
}

class NewsState : public testing::Test {
 protected:
  // Must stay the first member: members are initialised in declaration order, and the next two are
  // built from its path.
  TempDir roaming;
  ScopedEnv appdata{"APPDATA", roaming.path().string()};
  fs::path file = roaming.path() / "Quillmoor" / "Tarnwick" / "news.json";
  void put(const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given on every platform. The temporary stream closes at the
    // end of the statement, so the content is on disk before a test loads it.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The fallback text makes a missing file show up as a readable mismatch in the comparison.
  std::string saved() { return api::read_file(file).value_or("<missing>"); }
};

TEST_F(NewsState, FirstStartSeedsTheFirstList) {
  // Without a feed there is nothing to seed from, so the seed stays pending and no file is written
  // until a list with posts arrives.
  News n = load_from(std::nullopt, true, {}, t0);
  EXPECT_TRUE(n.items.empty());
  EXPECT_TRUE(n.read.seed_pending);
  EXPECT_FALSE(fs::exists(file));

  n.apply_feed(feed({"2", "10"}));
  EXPECT_FALSE(n.read.seed_pending);
  // The ids are sorted as text, not as numbers, so "10" comes before "2" although the feed had
  // them the other way round.
  EXPECT_EQ(saved(), "{\n  \"read\": [\n    \"10\",\n    \"2\"\n  ]\n}");
  n.enter(800, t0);
  EXPECT_TRUE(n.new_ids.empty());
  EXPECT_EQ(n.unread_count(), 0u);

  // Later posts are not seeded: they are new on the next entry.
  n.apply_feed(feed({"11", "2", "10"}));
  n.enter(0, t0);  // nothing visible, nothing marked
  EXPECT_EQ(n.new_ids, (std::unordered_set<std::string>{"11"}));
}

TEST_F(NewsState, EmptySavedMarksMeanEverythingIsNew) {
  // A file with an empty list differs from no file: the marks exist already, so the seed is not
  // pending and both posts count as new.
  put(R"({"read": []})");
  News n = load_from(feed({"1", "2"}), true, {}, t0);
  EXPECT_FALSE(n.read.seed_pending);
  n.enter(0, t0);
  EXPECT_EQ(n.new_ids.size(), 2u);
}

// An empty list must not use up the seed, neither at load nor in a later feed. Otherwise the first
// real posts after it would all show as new.
TEST_F(NewsState, EmptyListDoesNotSeed) {
  News n = load_from(feed({}), true, {}, t0);
  EXPECT_TRUE(n.read.seed_pending);
  n.apply_feed(feed({}));
  EXPECT_TRUE(n.read.seed_pending);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(NewsState, ScreenshotModeLeavesTwoUnreadAndTheFileAlone) {
  put(R"({"read":["x"]})");
  News n = load_from(feed({"a", "b", "c", "d"}), false, {}, t0);
  // With persistence off the saved "x" is ignored, and all posts but the first two are marked as
  // read.
  EXPECT_EQ(n.read.ids, (std::set<std::string>{"c", "d"}));
  n.enter(800, t0);
  // At height 800 the tops of a and b, 80 and 512, lie above the seen limit of 720, yet both stay
  // in new_ids. Being seen does not end a post's newness for the current visit.
  EXPECT_EQ(n.new_ids, (std::unordered_set<std::string>{"a", "b"}));
  update(n, MarkAllRead{}, t0);
  // The compact form written by the test is still there. A save would have replaced it with
  // indented text.
  EXPECT_EQ(saved(), R"({"read":["x"]})");
}

TEST_F(NewsState, UnreadableFeedKeepsEverything) {
  News n = plain(items({"1", "2"}));
  update(n, OpenViewer{1, 0}, t0);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(n.apply_feed(R"({"news":[{"id":5}]})").empty());
  // The number is the size in bytes of the refused document, so it changes with the literal above.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "annonces illisibles (19 octets)\n");
  ASSERT_EQ(n.items.size(), 2u);
  EXPECT_TRUE(n.viewer.open);
  EXPECT_EQ(n.viewer.item, 1u);
}

TEST_F(NewsState, MarkingSavesOnlyWhenTheSetGrows) {
  // Starting from saved marks keeps the seed out of play; without this file the first list could
  // be marked as read as a whole.
  put(R"({"read":["0"]})");
  News n = load_from(std::nullopt, true, {}, t0);
  n.set_items(items({"0", "1", "2"}));
  update(n, Scrolled{0, 800}, t0);  // posts 0 and 1 are seen
  EXPECT_EQ(saved(), "{\n  \"read\": [\n    \"0\",\n    \"1\"\n  ]\n}");
  // Removing the file makes a write visible: if the next update saved anything, the file would be
  // back.
  fs::remove(file);
  update(n, Scrolled{0, 800}, t0);  // nothing new: no write
  EXPECT_FALSE(fs::exists(file));
  update(n, MarkAllRead{}, t0);
  EXPECT_EQ(saved(), "{\n  \"read\": [\n    \"0\",\n    \"1\",\n    \"2\"\n  ]\n}");
  fs::remove(file);
  update(n, MarkAllRead{}, t0);  // saved even when nothing was added
  EXPECT_TRUE(fs::exists(file));
}

TEST(NewsLayout, ItemTopsAndWhatIsSeen) {
  News n = plain(items({"a", "b", "c", "d"}));
  EXPECT_FLOAT_EQ(n.item_top(0), 80);
  // An unmeasured card takes 432, so the second top is 80 + 432 = 512 and the third 944.
  EXPECT_FLOAT_EQ(n.item_top(1), 512);
  EXPECT_FLOAT_EQ(n.item_top(2), 944);
  EXPECT_FLOAT_EQ(n.item_top(9), 80 + 4 * 432);  // past the end: after the last card
  update(n, ItemMeasured{"a", 100}, t0);
  update(n, ItemMeasured{"a", 200}, t0);  // a later measurement replaces the first
  // A measured card takes its height plus a gap of 22, here 200 + 22. By the same gap, the 432
  // above stands for an assumed height of 410.
  EXPECT_FLOAT_EQ(n.item_top(1), 80 + 222);

  News fresh = plain(items({"a", "b", "c"}));
  update(fresh, Scrolled{0, 800}, t0);
  // The seen limit is 0 + 800 - 80 = 720. The tops 80 and 512 are below it and 944 is not, so c
  // stays unread.
  EXPECT_EQ(fresh.read.ids, (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(fresh.anchor, 0u);
}

TEST(NewsLayout, BoundariesOfSeenAndAnchor) {
  // Post 1's top is 512: exactly at scroll + view - 80 it is not seen, and
  // exactly at scroll + 160 it becomes the anchor.
  News n = plain(items({"a", "b", "c"}));
  // The limit is 592 - 80 = 512, equal to b's top. The comparison is strict, so half a pixel more
  // is needed, as the next step shows.
  update(n, Scrolled{0, 592}, t0);
  EXPECT_FALSE(n.read.contains("b"));
  update(n, Scrolled{0, 592.5f}, t0);
  EXPECT_TRUE(n.read.contains("b"));
  // Here 352 + 160 = 512 reaches b's top, and equality is enough for the anchor. One pixel less
  // gives 511 and the anchor goes back to a.
  update(n, Scrolled{352, 800}, t0);
  EXPECT_EQ(n.anchor, 1u);
  update(n, Scrolled{351, 800}, t0);
  EXPECT_EQ(n.anchor, 0u);
}

TEST(NewsLayout, EmptyList) {
  News n = plain({});
  const Outcome o = update(n, Scrolled{100, 800}, t0);
  EXPECT_TRUE(o.commands.empty());
  EXPECT_EQ(n.anchor, 0u);
  EXPECT_FALSE(n.backdrop.current);
  EXPECT_EQ(scrolls(update(n, ScrollToItem{0}, t0)), (std::vector<float>{70}));  // header + 30
  // A new header height moves the cards, but outside a restore it orders no scroll.
  EXPECT_EQ(scrolls(update(n, HeaderMeasured{0}, t0)), std::vector<float>{});
  EXPECT_EQ(scrolls(update(n, ScrollToItem{0}, t0)), (std::vector<float>{30}));
}

TEST(NewsLayout, ScrollToItemNeverAboveTheTop) {
  News n = plain(items({"a"}));
  update(n, HeaderMeasured{-100}, t0);
  // The target would be -100 + 30 = -70, which is clamped to 0.
  EXPECT_EQ(scrolls(update(n, ScrollToItem{0}, t0)), (std::vector<float>{0}));
}

TEST(NewsBackdrop, FollowsTheAnchorOnceItsCoverIsBlurred) {
  News n = plain(items({"a", "b", "c"}));
  const auto pic = ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255});
  const auto t1 = t0 + std::chrono::seconds(1), t2 = t0 + std::chrono::seconds(2);
  update(n, CoverBlurred{"b", std::nullopt}, t1);  // a failed blur stores nothing
  EXPECT_TRUE(n.blurred_covers.empty());
  update(n, CoverBlurred{"b", pic}, t1);
  EXPECT_FALSE(n.backdrop.current);  // the anchor is still post a
  update(n, Scrolled{352, 800}, t2);
  EXPECT_EQ(n.backdrop.current, "b");
  // No post's picture was shown before b, so there is no previous key to keep.
  EXPECT_EQ(n.backdrop.previous, std::nullopt);
  EXPECT_EQ(n.backdrop.changed_at, t2);
  // A second blurred picture for the same post replaces the first, the key stays.
  const auto other = ui::ImageHandle::from_rgba(1, 1, {9, 9, 9, 255});
  update(n, CoverBlurred{"b", other}, t0 + std::chrono::seconds(3));
  EXPECT_EQ(n.blurred_covers.at("b"), other);
  // The time belongs to the change of key. A new picture under the same key must not restart it.
  EXPECT_EQ(n.backdrop.changed_at, t2);
  update(n, Scrolled{0, 800}, t0 + std::chrono::seconds(4));  // back to post a, which has no blur
  EXPECT_EQ(n.backdrop.current, std::nullopt);
  EXPECT_EQ(n.backdrop.previous, "b");
}

TEST(NewsPictures, CoversForTheAnchorAndTheNextOnce) {
  TempDir dir;
  std::vector<NewsItem> list = items({"a", "b", "c", "d"});
  // The cover files are never written: a request depends on the path being set, and the blur is a
  // returned command that nothing here carries out.
  for (auto& i : list) i.cover_path = dir.path() / (i.id + ".jpg");
  list[2].cover_path.reset();
  News n = plain(std::move(list));
  auto blurs = [](const std::vector<Command>& cs) {
    std::vector<std::string> ids;
    for (const auto& c : cs)
      if (const auto* b = std::get_if<BlurCover>(&c)) ids.push_back(b->id);
    return ids;
  };
  EXPECT_EQ(blurs(n.enter(800, t0)), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(blurs(n.request_pictures()).empty());                                          // recorded before they end
  EXPECT_EQ(blurs(update(n, Scrolled{352, 800}, t0).commands), std::vector<std::string>{});  // b known, c has none
  // 784 + 160 = 944 is c's top, so c is the anchor. It has no cover, but the post after it is
  // still asked for.
  EXPECT_EQ(blurs(update(n, Scrolled{784, 800}, t0).commands), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(update(n, Scrolled{785, 800}, t0).commands.empty());  // the anchor did not move
}

TEST(NewsPictures, GifEmojiDecodedOncePerAddress) {
  TempDir dir;
  const fs::path gif = dir.path() / "wave.gif";
  std::ofstream(gif) << "GIF89a";
  PathForUrl lookup = [&](std::string_view url) -> std::optional<fs::path> {
    // Answers with a path for each address, whether or not the file exists. Of the two names used
    // below only wave.gif is on disk, which is what separates them.
    return dir.path() / fs::path(std::string(url)).filename();
  };
  News n = load_from(std::nullopt, false, lookup, t0);
  n.apply_feed(
      R"({"news":[{"id":"1","label":"a","content_html":)"
      R"("<p><img class=\"d-emoji\" src=\"https://h/wave.gif\"><img class=\"d-emoji\" src=\"https://h/x.GIF\">)"
      R"(<img class=\"d-emoji\" src=\"https://h/wave.gif\"></p>"}]})");
  EXPECT_EQ(n.emoji_pictures.size(), 1u);  // x.GIF has no cached file
  const auto commands = n.request_pictures();
  ASSERT_EQ(commands.size(), 0u);  // apply_feed already asked for it
  EXPECT_EQ(n.gif_requested, (std::unordered_set<std::string>{"https://h/wave.gif"}));
  // A failed decode stores no frames, so the map holds usable animations and no empty entries.
  update(n, GifReady{"https://h/wave.gif", std::nullopt}, t0);
  EXPECT_TRUE(n.gif_frames.empty());
  // An empty animation is enough, since the check below compares the shared pointer and not the
  // frames.
  auto frames = std::make_shared<const ui::images::Animation>();
  update(n, GifReady{"https://h/wave.gif", frames}, t0);
  EXPECT_EQ(n.gif_frames.at("https://h/wave.gif"), frames);
}

TEST(NewsViewer, GalleryStepsWrapAround) {
  News n = plain({item("a", 4), item("b", 0)});
  struct Case {
    std::size_t item, image;
    std::int32_t step;
    std::size_t expect;
  };
  // The result is image plus step, modulo the picture count and brought into range: 2 - 7 = -5
  // becomes 3 with four pictures. INT32_MIN is a multiple of 4, so 3 stays 3, and INT32_MAX leaves
  // 3. A post without pictures and an index past the list both give 0 instead of dividing by zero.
  const Case cases[] = {{0, 0, -1, 3}, {0, 3, 1, 0}, {0, 1, 2, 3},         {0, 2, -7, 3},       {1, 0, 1, 0},
                        {1, 0, -1, 0}, {7, 0, 5, 0}, {0, 3, INT32_MIN, 3}, {0, 0, INT32_MAX, 3}};
  for (const auto& c : cases) {
    // Opening again for each case sets the start image, so steps do not add up from one row to the
    // next.
    update(n, OpenViewer{c.item, c.image}, t0);
    update(n, GalleryStep{c.step}, t0);
    EXPECT_EQ(n.viewer.image, c.expect) << c.item << " " << c.image << " " << c.step;
  }
  update(n, CloseViewer{}, t0);
  update(n, GalleryStep{1}, t0);
  // The 3 is left from the last row of the table; closing keeps the image index.
  EXPECT_EQ(n.viewer.image, 3u);  // closed: nothing changes
  EXPECT_FALSE(n.viewer_key());
}

TEST(NewsViewer, FollowsItsPostIntoANewList) {
  News n = plain(items({"x", "y", "p"}));
  update(n, OpenViewer{2, 1}, t0);
  EXPECT_EQ(n.viewer_key(), "news-viewer:2");
  n.set_items(items({"p", "x"}));
  EXPECT_TRUE(n.viewer.open);
  // The viewer follows the post's id, not its position: p moves from 2 to 0 and the image index
  // stays 1. The key is built from the position, so it changes too.
  EXPECT_EQ(n.viewer, (Viewer{true, 0, 1}));
  EXPECT_EQ(n.viewer_key(), "news-viewer:0");
  n.set_items(items({"x"}));
  EXPECT_FALSE(n.viewer.open);
  n.set_items(items({"p"}));
  EXPECT_FALSE(n.viewer.open);  // a closed viewer stays closed
}

TEST(NewsViewer, AnchorStaysWithinANewList) {
  News n = plain(items({"a", "b", "c", "d"}));
  // 1216 + 160 = 1376 is exactly d's top, 80 + 3 * 432. The anchor must then drop to the last
  // index of a shorter list, or to 0 for an empty one.
  update(n, Scrolled{1216, 800}, t0);
  EXPECT_EQ(n.anchor, 3u);
  n.set_items(items({"a", "b"}));
  EXPECT_EQ(n.anchor, 1u);
  n.set_items({});
  EXPECT_EQ(n.anchor, 0u);
}

TEST(NewsRestore, ScrollComesBackWithinFourTries) {
  News n = plain(items({"a", "b", "c", "d", "e"}));
  update(n, Scrolled{900, 700}, t0);
  // An app subject leaves the offset alone; a product records it.
  Outcome app = update(n, OpenSubject{"tool", true}, t0);
  EXPECT_EQ(app.requests, (std::vector<NewsRequest>{{true, "tool"}}));
  EXPECT_FALSE(n.pending_scroll);
  Outcome product = update(n, OpenSubject{"vantor", false}, t0);
  EXPECT_EQ(product.requests, (std::vector<NewsRequest>{{false, "vantor"}}));
  EXPECT_EQ(n.pending_scroll, 900.f);

  n.arm_restore();
  EXPECT_EQ(n.restore_tries, 4);
  // A header report during a restore sends the target again without using up a try: the count is
  // still 4 when the next scroll report comes.
  EXPECT_EQ(scrolls(update(n, HeaderMeasured{50}, t0)), (std::vector<float>{900}));
  // 2 px off: answered with a new scroll command and not stored.
  EXPECT_EQ(scrolls(update(n, Scrolled{898, 640}, t0)), (std::vector<float>{900}));
  EXPECT_EQ(n.scroll_y, 900.f);
  // The view height is taken from the report even though its offset is rejected.
  EXPECT_EQ(n.view_height, 640.f);
  EXPECT_EQ(n.restore_tries, 3);
  // 0.5 px off: the restore ends and the report counts as a normal one.
  EXPECT_TRUE(scrolls(update(n, Scrolled{899.5f, 640}, t0)).empty());
  EXPECT_EQ(n.restore_tries, 0);
  EXPECT_FALSE(n.pending_scroll);
  EXPECT_EQ(n.scroll_y, 899.5f);
}

TEST(NewsRestore, RunningOutOfTriesKeepsTheTarget) {
  News n = plain(items({"a"}));
  n.pending_scroll = 500;
  n.arm_restore();
  // Each report is 500 px off, so each costs one try and repeats the command, taking the count
  // from 4 to 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scrolls(update(n, Scrolled{0, 800}, t0)), (std::vector<float>{500}));
  EXPECT_EQ(n.restore_tries, 0);
  EXPECT_TRUE(scrolls(update(n, Scrolled{0, 800}, t0)).empty());
  EXPECT_EQ(n.pending_scroll, 500.f);  // the next return tries again
  n.restore_tries = 2;
  // Tries without a target are an inconsistent state. The next report must clear the count and be
  // stored as an ordinary one, with nothing to scroll to.
  n.pending_scroll.reset();
  update(n, Scrolled{3, 800}, t0);
  EXPECT_EQ(n.restore_tries, 0);
  EXPECT_EQ(n.scroll_y, 3.f);
}

TEST(NewsMessages, SmallOnes) {
  News n = plain(items({"a"}));
  update(n, SetExpanded{"a", true}, t0);
  EXPECT_TRUE(n.expanded.contains("a"));
  update(n, SetExpanded{"a", false}, t0);
  EXPECT_TRUE(n.expanded.empty());
  const Outcome open = update(n, OpenUrl{"https://example.test/p"}, t0);
  // Opening an address is returned as a command for the caller to carry out, so the test starts no
  // browser.
  ASSERT_EQ(open.commands.size(), 1u);
  EXPECT_EQ(std::get<OpenInBrowser>(open.commands[0]).url, "https://example.test/p");
  // Height 0 leaves the post unseen, so it is both new and unread until the next message clears
  // both.
  n.enter(0, t0);
  EXPECT_EQ(n.new_ids.size(), 1u);
  update(n, MarkAllRead{}, t0);
  EXPECT_TRUE(n.new_ids.empty());
  EXPECT_EQ(n.unread_count(), 0u);
  // The viewer's backdrop sends this for the wheel, so it must leave the page below without any
  // command or request.
  const Outcome noop = update(n, Noop{}, t0);
  EXPECT_TRUE(noop.commands.empty() && noop.requests.empty());
}

TEST(NewsLoad, DemoDocument) {
  const News n = load(false, false, t0);
  ASSERT_EQ(n.items.size(), 16u);
  // Without persistence the two newest posts are left unread, as in the screenshot test above.
  EXPECT_EQ(n.unread_count(), 2u);
  EXPECT_FALSE(n.read.contains(n.items[0].id));
  EXPECT_FALSE(n.read.contains(n.items[1].id));
  EXPECT_EQ(n.backdrop.changed_at, t0);
}

}  // namespace
