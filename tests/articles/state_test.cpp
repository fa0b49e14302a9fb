// The articles state: building it from the cache or the demo documents, the
// first-run seed, the new articles of a visit, opening and restoring, the
// reading progress and when articles.json is written, and the messages.
#include "articles/state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "api/cache.h"
#include "media/paths.h"
#include "service_test.h"

namespace {

using namespace articles;
using local_service::ScopedEnv;
using local_service::TempDir;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

// `extra` lands right after the url value and has to begin with its own comma.
std::string entry(const std::string& slug, const std::string& extra = "") {
  return R"({"slug":")" + slug + R"(","title":"T","author":"A","reading_time":2,"url":"u")" + extra + "}";
}
// The first flag puts commas only between entries, so list_of({}) gives a valid empty list.
std::string list_of(std::initializer_list<std::string> slugs) {
  std::string out = R"({"articles":[)";
  bool first = true;
  for (const auto& s : slugs) {
    out += (first ? "" : ",") + entry(s);
    first = false;
  }
  return out + "]}";
}

// Combines the test service with a temporary roaming folder. The helpers fill the cache by setting
// a feed and then making the ordinary api call, so they have to run before load(), which reads
// what is cached at that moment.
class ArticlesState : public local_service::ServiceTest {
 protected:
  TempDir roaming;
  ScopedEnv appdata{"APPDATA", roaming.path().string()};

  fs::path state_file() const { return roaming.path() / "Quillmoor" / "Tarnwick" / "articles.json"; }
  // load_saved moves a file it refuses, so looking at the disk through this helper is not neutral
  // when the file is broken.
  std::optional<Saved> on_disk() const { return fs::exists(state_file()) ? load_saved(state_file()) : std::nullopt; }
  void cache_list(const std::string& json) {
    service.set_feed("articles", json);
    // A failed ASSERT leaves only this helper and not the calling test, which then goes on with an
    // empty cache.
    ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("articles", "articles")));
  }
  void cache_body(const std::string& slug, const std::string& html) {
    // Going through a JSON string lets dump() add the quotes and escape those inside the HTML,
    // such as the ones around a src address.
    nlohmann::json h = html;
    service.set_feed("articles/" + slug, R"({"article":)" + entry(slug, R"(,"body_html":)" + h.dump()) + "}");
    ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::fetch_article(slug, api::reads_as_json)));
  }
  std::string cache_media(const std::string& path) {
    const std::string url = service.media_url(path);
    // The file is put where the media cache would store this address. Its content is no real
    // picture, which is enough for tests that look at presence and paths but never decode.
    const fs::path file = media::path_for_url(url).value();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "picture";
    return url;
  }
};

TEST_F(ArticlesState, FirstRunSeedsTheFirstNonEmptyList) {
  // The first argument chooses cached data over the demo documents, the second turns persistence
  // on. With neither a cache nor a state file there is nothing to seed from, so the seed waits for
  // a list.
  Articles s = load(true, true);
  EXPECT_TRUE(s.articles.empty());
  EXPECT_TRUE(s.seed_pending);

  s.apply_list_json(R"({"articles":[]})");
  EXPECT_TRUE(s.seed_pending) << "an empty list seeds nothing";
  EXPECT_FALSE(fs::exists(state_file()));

  // The first list with articles marks them all as seen and is saved at once, so a new reader does
  // not start with every article shown as new.
  s.apply_list_json(list_of({"a", "b"}));
  EXPECT_FALSE(s.seed_pending);
  EXPECT_EQ(s.saved.seen, (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(on_disk(), s.saved);

  // With the file removed, any later save would bring it back and be noticed.
  fs::remove(state_file());
  s.mark_all_seen();
  EXPECT_TRUE(s.new_slugs.empty()) << "no NEW badge after the seed";
  EXPECT_FALSE(fs::exists(state_file())) << "nothing unseen, nothing written";
}

TEST_F(ArticlesState, NewArticlesOfAVisit) {
  cache_list(list_of({"a", "b"}));
  Saved stored;
  // The state file exists before load(), so this is no first run: "b" counts as new instead of
  // being seeded as seen.
  stored.seen = {"a"};
  save_state(stored, true);
  Articles s = load(true, true);
  EXPECT_FALSE(s.seed_pending);
  ASSERT_EQ(s.articles.size(), 2u);

  // The new slugs are those of the list not yet in `seen`, here {a, b} without {a}. They are added
  // to `seen` and saved in the same call, so the second call below finds none.
  s.mark_all_seen();
  EXPECT_EQ(s.new_slugs, (std::unordered_set<std::string>{"b"}));
  EXPECT_EQ(on_disk()->seen, (std::set<std::string>{"a", "b"}));
  for (const auto& slug : s.new_slugs) EXPECT_TRUE(s.saved.seen.count(slug));

  s.mark_all_seen();
  EXPECT_TRUE(s.new_slugs.empty()) << "entering again in the same visit clears the badges";
}

TEST_F(ArticlesState, UnreadableStateFileIsSetAside) {
  fs::create_directories(state_file().parent_path());
  // "null" is valid JSON but no reading state. Once the file is set aside, load() goes on as on a
  // first run.
  std::ofstream(state_file()) << "null";
  cache_list(list_of({"a"}));
  Articles s = load(true, true);
  EXPECT_TRUE(fs::exists(state_file().string() + ".bak"));
  EXPECT_FALSE(s.seed_pending) << "the cached list seeded at once";
  EXPECT_EQ(s.saved.seen, (std::set<std::string>{"a"}));
  EXPECT_EQ(on_disk(), s.saved);
}

TEST_F(ArticlesState, BadFeedAnswerKeepsTheList) {
  cache_list(list_of({"a"}));
  Articles s = load(true, true);
  // The capture starts after load(), so it holds just the output of this one call. The whole text
  // is compared, with the answer's length of 27 bytes.
  testing::internal::CaptureStderr();
  s.apply_list_json(R"({"articles":[{"slug":"x"}]})");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "articles illisibles (27 octets)\n");
  ASSERT_EQ(s.articles.size(), 1u);
  EXPECT_EQ(s.articles[0].slug, "a");
}

TEST_F(ArticlesState, DemoModeSeedsAndNeverTouchesTheFile) {
  Articles s = load(false, false);
  ASSERT_EQ(s.articles.size(), 9u);
  EXPECT_EQ(s.bodies.size(), 9u);
  EXPECT_FALSE(s.seed_pending);
  // Of the nine demo articles the first is left unseen, the second is finished and the third is 42
  // % read, so the demo shows each kind of card.
  EXPECT_EQ(s.saved.seen.size(), 8u);
  EXPECT_FALSE(s.saved.seen.count(s.articles[0].slug));
  EXPECT_EQ(s.saved.progress.at(s.articles[1].slug), (Progress{1.0f, 0.0f, true}));
  EXPECT_EQ(s.saved.progress.at(s.articles[2].slug), (Progress{0.42f, 1500.0f, false}));
  // One article was left unseen, so one badge appears even with persistence off.
  s.mark_all_seen();
  EXPECT_EQ(s.new_slugs, (std::unordered_set<std::string>{s.articles[0].slug}));
  EXPECT_FALSE(fs::exists(roaming.path() / "Quillmoor")) << "persistence is off";
}

TEST_F(ArticlesState, DemoSeedFitsShortLists) {
  // Real data with persistence off gets the demo seed as well. Two articles leave no third one for
  // the partly read entry, so one progress entry remains and no index runs past the list.
  cache_list(list_of({"only", "second"}));
  Articles s = load(true, false);
  EXPECT_EQ(s.saved.seen, (std::set<std::string>{"second"}));
  EXPECT_EQ(s.saved.progress.size(), 1u);
}

// A state with one article "a" whose body is known, as the reader sees it.
Articles reader_state(bool persist) {
  Articles s;
  s.persist = persist;
  s.real_data = true;
  Article a;
  a.slug = "a";
  a.accent = ui::Color::rgb8(10, 20, 30);
  s.articles.push_back(a);
  // Five pictures and no blocks: the picture count decides where the viewer wraps, and progress is
  // recorded only when a body is known.
  s.bodies["a"] = ArticleBody{{}, {"p1", "p2", "p3", "p4", "p5"}};
  return s;
}

TEST(ArticlesOpen, RestoreOnlyAPartlyReadArticle) {
  struct Case {
    std::optional<Progress> saved;
    float scroll;
  };
  // Restoring needs a fraction above 0.02 and an unfinished article: 0.02 itself starts at the
  // top, 0.021 goes back to 900, and a finished article starts over.
  const Case cases[] = {
      {std::nullopt, 0},
      {Progress{0.02f, 900, false}, 0},
      {Progress{0.5f, 900, true}, 0},
      {Progress{0.021f, 900, false}, 900},
  };
  for (const auto& c : cases) {
    Articles s = reader_state(false);
    if (c.saved) s.saved.progress["a"] = *c.saved;
    // Leftovers of an earlier article. open() has to drop them, or the old section heights would
    // misplace the sections of the new one.
    s.section_heights[3] = 50;
    s.viewer = 2;
    const Commands commands = open(s, std::string("a"));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(std::get<ScrollTo>(commands[0]), ScrollTo{c.scroll});
    EXPECT_EQ(s.restore_pending, c.scroll > 0);
    // The number of scroll reports that may miss the target before restoring is given up.
    EXPECT_EQ(s.restore_tries, c.scroll > 0 ? 8 : 0);
    EXPECT_EQ(s.open, "a");
    EXPECT_FALSE(s.viewer);
    EXPECT_TRUE(s.section_heights.empty());
  }
}

TEST(ArticlesOpen, RestoreFollowsThePageUntilItHolds) {
  Articles s = reader_state(false);
  s.saved.progress["a"] = Progress{0.3f, 1200, false};
  open(s, std::string("a"));
  // The values are offset, view height and content height. A page of 1500 in a view of 800 scrolls
  // to 700 at most, so 1200 is out of reach for now: the scroll is asked for again and one try is
  // used.
  auto out = update(s, Scrolled{0, 800, 1500});
  EXPECT_EQ(out.commands, (Commands{ScrollTo{1200}}));
  EXPECT_EQ(s.restore_tries, 7);
  EXPECT_EQ(s.scroll_y, 0);
  EXPECT_EQ(s.content_height, 1500);
  EXPECT_EQ(s.saved.progress["a"].at, 0.3f) << "no progress is recorded while restoring";

  // A measured section changes the page height, so the target may have become reachable and is
  // asked for again at once.
  out = update(s, SectionMeasured{0, 900});
  EXPECT_EQ(out.commands, (Commands{ScrollTo{1200}}));
  EXPECT_EQ(s.restore_tries, 7) << "a measurement does not use up a try";

  // Half a unit off the target still counts as reached. Restoring ends and this same report is
  // recorded as progress: 1200.5 of the 2400 that can be scrolled (3200 - 800).
  out = update(s, Scrolled{1200.5f, 800, 3200});
  EXPECT_TRUE(out.commands.empty());
  EXPECT_FALSE(s.restore_pending);
  EXPECT_EQ(s.restore_tries, 0);
  EXPECT_FLOAT_EQ(s.saved.progress["a"].at, 1200.5f / 2400);
  EXPECT_TRUE(update(s, SectionMeasured{1, 10}).commands.empty());
}

TEST(ArticlesOpen, RestoreGivesUpAfterEightMisses) {
  Articles s = reader_state(false);
  s.saved.progress["a"] = Progress{0.3f, 5000, false};
  open(s, std::string("a"));
  // The page ends at 1200 (2000 - 800), so 5000 is never reached. Each of the eight reports uses a
  // try and asks again.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(update(s, Scrolled{100, 800, 2000}).commands.size(), 1u) << i;
  // The ninth report is taken as the reader's real position, 100 of 1200, and progress is recorded
  // from here on.
  EXPECT_TRUE(update(s, Scrolled{100, 800, 2000}).commands.empty());
  EXPECT_FLOAT_EQ(s.saved.progress["a"].at, 100.0f / 1200);
  EXPECT_TRUE(update(s, SectionMeasured{0, 10}).commands.empty());
}

// Works on a persisting state, so APPDATA has to point to the temporary folder before any update
// can save.
class ArticlesProgress : public ::testing::Test {
 protected:
  TempDir roaming;
  ScopedEnv appdata{"APPDATA", roaming.path().string()};
  Articles s = reader_state(true);
  std::optional<Progress> written() const {
    auto saved = load_saved(roaming.path() / "Quillmoor" / "Tarnwick" / "articles.json");
    if (!saved || !saved->progress.count("a")) return std::nullopt;
    return saved->progress.at("a");
  }
  // The page is 1800 high in a view of 800, which leaves exactly 1000 to scroll, so the argument
  // is the fraction that gets recorded.
  void scroll(float fraction) { update(s, Scrolled{fraction * 1000, 800, 1800}); }
};

TEST_F(ArticlesProgress, WrittenOnFinishingAndOnMovesOverTwoPercent) {
  open(s, std::string("a"));
  scroll(0.01f);
  EXPECT_FALSE(written()) << "a move of 1 % is not written";
  EXPECT_FLOAT_EQ(s.saved.progress["a"].at, 0.01f) << "but it is kept in memory";
  scroll(0.5f);
  EXPECT_FLOAT_EQ(written()->at, 0.5f);
  // The move is measured from the last written value and not from the last scroll: 0.515 is 0.015
  // away from 0.5 and stays in memory, while 0.53 is 0.03 away and is written, although it is just
  // 0.015 past the previous scroll.
  scroll(0.515f);
  EXPECT_FLOAT_EQ(written()->at, 0.5f);
  scroll(0.53f);
  EXPECT_FLOAT_EQ(written()->at, 0.53f);
  // Finishes the article, which is written at once. At 0.98 it is already done and only 0.01
  // further, so neither reason to save applies.
  scroll(0.97f);
  EXPECT_TRUE(written()->done);
  scroll(0.98f);
  EXPECT_FLOAT_EQ(written()->at, 0.97f) << "finishing saves once";
  // Scrolling back lowers the position but never clears `done`.
  scroll(0.5f);
  EXPECT_TRUE(s.saved.progress["a"].done) << "done stays";
  EXPECT_FLOAT_EQ(written()->at, 0.5f);
  EXPECT_TRUE(written()->done);
}

TEST_F(ArticlesProgress, LeavingAlwaysSavesAfterATinyScroll) {
  open(s, std::string("a"));
  scroll(0.3f);
  // Only 0.005 from the written value, so it stays in memory until the article is left.
  scroll(0.305f);
  EXPECT_FLOAT_EQ(written()->at, 0.3f);
  // Back only asks for navigation, with an empty target for the list. The save happens when the
  // application then calls open() with no slug.
  auto out = update(s, Back{});
  ASSERT_EQ(out.navigation.size(), 1u);
  EXPECT_FALSE(out.navigation[0]);
  EXPECT_TRUE(open(s, std::nullopt).empty());
  EXPECT_FLOAT_EQ(written()->at, 0.305f);
  EXPECT_FALSE(s.open);
}

TEST_F(ArticlesProgress, ShortContentCountsAsRead) {
  open(s, std::string("a"));
  // The content is one unit higher than the view, so there is practically nothing to scroll.
  // Offset 0 is recorded as fully read, or such an article could never be finished.
  update(s, Scrolled{0, 800, 801});
  EXPECT_EQ(written(), (Progress{1.0f, 0.0f, true}));
}

TEST_F(ArticlesProgress, NothingRecordedWithoutBodyOrHeight) {
  // Without a body the page shows no article text, so a scroll says nothing about reading.
  s.bodies.clear();
  open(s, std::string("a"));
  scroll(0.5f);
  EXPECT_FALSE(s.saved.progress.count("a"));
  s = reader_state(true);
  open(s, std::string("a"));
  // A content height of 0 means not measured yet. Treated as short content it would mark the
  // article as read on opening.
  update(s, Scrolled{100, 800, 0});
  EXPECT_FALSE(s.saved.progress.count("a"));
  EXPECT_FALSE(written());
}

TEST(ArticlesMessages, HoverTransitions) {
  Articles s;
  // Every time is passed in as an offset from t0, so the test needs no waiting and gives the same
  // result on a slow machine.
  const auto t0 = Clock::now();
  update(s, Hover{"a"}, t0);
  EXPECT_EQ(s.hovered, "a");
  EXPECT_FALSE(s.leaving);
  update(s, Hover{"a"}, t0 + milliseconds(100));
  EXPECT_EQ(s.hovered_at, t0) << "the same card does not restart its ease";
  // Leaving a card that is not the hovered one is ignored, so a late message from "b" cannot end
  // the hover of "a".
  update(s, Unhover{"b"}, t0 + milliseconds(100));
  EXPECT_EQ(s.hovered, "a");
  update(s, Unhover{"a"}, t0 + milliseconds(300));
  EXPECT_FALSE(s.hovered);
  ASSERT_TRUE(s.leaving);
  EXPECT_EQ(s.leaving->slug, "a");
  // "a" was left at 300 ms and its ease out lasts 220 ms: still moving at 519, at rest at 520.
  EXPECT_TRUE(s.is_animating(t0 + milliseconds(519)));
  EXPECT_FALSE(s.is_animating(t0 + milliseconds(520)));
  // The earlier leaving card is dropped, and the animation now comes from "b", entered 100 ms
  // before the last check.
  update(s, Hover{"b"}, t0 + milliseconds(600));
  EXPECT_FALSE(s.leaving) << "no card was hovered before";
  EXPECT_TRUE(s.is_animating(t0 + milliseconds(700)));
}

TEST(ArticlesMessages, NavigationAndLinks) {
  Articles s;
  // Open just reports a navigation request. The state changes later, when the application calls
  // open() itself.
  auto out = update(s, Open{"x"});
  EXPECT_EQ(out.navigation, (std::vector<Navigation>{"x"}));
  EXPECT_FALSE(s.open) << "the application opens it after its transition";
  out = update(s, OpenLink{"https://x.example/"});
  EXPECT_EQ(out.commands, (Commands{OpenUrl{"https://x.example/"}}));
  EXPECT_TRUE(out.navigation.empty());
}

TEST(ArticlesMessages, ImageViewer) {
  Articles s = reader_state(false);
  open(s, std::string("a"));
  EXPECT_FALSE(s.viewer_key());
  update(s, StepImage{1});
  EXPECT_FALSE(s.viewer) << "a closed viewer stays closed";
  update(s, OpenImage{0});
  // Steps wrap around the five pictures: one back from 0 gives 4, one forward from 4 gives 0.
  update(s, StepImage{-1});
  EXPECT_EQ(s.viewer, 4u);
  update(s, StepImage{1});
  EXPECT_EQ(s.viewer, 0u);
  update(s, OpenImage{3});
  EXPECT_EQ(s.viewer_key(), "article-viewer:3");
  update(s, CloseImage{});
  EXPECT_FALSE(s.viewer_key());

  // With no picture the count is taken as at least 1, which avoids a modulo by zero and keeps the
  // index at 0.
  s.bodies["a"].images.clear();
  update(s, OpenImage{0});
  update(s, StepImage{-1});
  EXPECT_EQ(s.viewer, 0u) << "no picture steps modulo 1";
}

TEST(ArticlesMessages, ColoursFollowTheList) {
  Articles s = reader_state(false);
  open(s, std::string("a"));
  EXPECT_EQ(s.open_color(), ui::Color::rgb8(10, 20, 30));
  EXPECT_EQ(s.color_of("a"), ui::Color::rgb8(10, 20, 30));
  EXPECT_FALSE(s.color_of("b"));
  // Colours are looked up in the list on each call and not stored on opening, so an open article
  // that leaves the list has none.
  s.articles.clear();
  EXPECT_FALSE(s.open_color()) << "the open slug left the list";
}

TEST(ArticleSections, CutAtHeadingsAndPlaced) {
  using rich::Heading;
  using rich::Paragraph;
  using rich::Subheading;
  const rich::Spans text{rich::Text{"Intro", std::nullopt, false, false}};
  const rich::Spans emoji{rich::Emoji{"e.gif"}, rich::Break{}};
  const std::vector<rich::RichBlock> body{Paragraph{text}, Heading{text},  Subheading{text},
                                          Paragraph{text}, Heading{emoji}, Heading{text}};
  // Sections are half-open ranges of block indices. A Heading starts a new one and a Subheading
  // does not, so blocks 1 to 3 stay together as {1, 4}; what precedes the first Heading forms a
  // section of its own.
  EXPECT_EQ(sections(body), (std::vector<Section>{{0, 1}, {1, 4}, {4, 5}, {5, 6}}));
  // Each entry pairs a section's index with its heading text, so the preamble, section 0, has
  // none. Emoji and line breaks add no text, which leaves an empty title, but the entry stays so
  // that the indices still match.
  EXPECT_EQ(contents_entries(body),
            (std::vector<std::pair<std::size_t, std::string>>{{1, "Intro"}, {2, ""}, {3, "Intro"}}));
  EXPECT_EQ(sections({Heading{text}, Paragraph{text}}), (std::vector<Section>{{0, 2}})) << "no preamble";
  EXPECT_EQ(sections({Paragraph{text}, Subheading{text}}), (std::vector<Section>{{0, 2}}));
  EXPECT_TRUE(sections({}).empty());
  EXPECT_TRUE(contents_entries({Paragraph{text}}).empty());

  Heights heights;
  // The first section starts at 430. A measured height of 100 adds 116, so each section brings 16
  // of its own, and one not measured yet counts as 400 + 16. With section 1 measured, section 3
  // starts at 430 + 416 + 116 + 416 = 1378.
  EXPECT_EQ(section_top(0, heights), 430);
  EXPECT_EQ(section_top(3, heights), 430 + 416 * 3);
  heights[1] = 100;
  EXPECT_EQ(section_top(3, heights), 430 + 416 + 116 + 416);

  Articles s;
  // A jump stops 64 above the section's top: 430 - 64 = 366, and for section 2, 430 + 2 * 416 - 64
  // = 1198.
  EXPECT_EQ(update(s, JumpToSection{0}).commands, (Commands{ScrollTo{366}}));
  EXPECT_EQ(update(s, JumpToSection{2}).commands, (Commands{ScrollTo{1198}}));
}

TEST_F(ArticlesState, PicturesArePreloadedOnceAndCoversBlurredOnce) {
  const std::string cover = cache_media("media/articles/a/cover.jpg");
  const std::string one = cache_media("media/articles/a/1.jpg");
  // Only the address is made here. The file is missing from the cache until later in the test,
  // which separates pictures ready at load from those that arrive by download.
  const std::string two = service.media_url("media/articles/a/2.jpg");
  service.set_feed("articles", R"({"articles":[)" + entry("a", R"(,"cover":")" + cover + R"(")") + "]}");
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("articles", "articles")));
  cache_body("a", "<figure><img src=\"" + one + "\"><img src=\"" + two + "\"></figure><img src=\"" + one + "\">");
  Articles s = load(true, false);
  ASSERT_TRUE(s.bodies.count("a"));
  EXPECT_EQ(s.cached_pictures.size(), 1u) << "only the cached file";

  // Reduces the pins to their picture ids, so that two moments can be compared with one equality.
  const auto pinned = [&] {
    std::map<std::string, std::uint64_t> ids;
    for (const auto& [url, pin] : s.pinned) ids.emplace(url, pin->id());
    return ids;
  };
  const Commands first = open(s, std::string("a"));
  // The commands come in a fixed order: scroll, download, one pre-load for the single cached
  // picture, and the blur of the cover.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(pinned(), (std::map<std::string, std::uint64_t>{{one, s.cached_pictures.at(one).id()}}))
      << "one pin for a picture the body shows twice";
  // The download list repeats `one` just as the body does, whereas pins and pre-loads are kept
  // once per address.
  EXPECT_EQ(std::get<FetchPictures>(first[1]).urls, (std::vector<std::string>{one, two, one}));
  EXPECT_EQ(std::get<PreloadPicture>(first[2]).url, one);
  EXPECT_EQ(std::get<BlurCover>(first[3]), (BlurCover{"a", *media::path_for_url(cover), 4, 6}));

  // No picture was downloaded, so the cache is not searched again.
  EXPECT_TRUE(update(s, PicturesFetched{0}).commands.empty());
  cache_media("media/articles/a/2.jpg");
  // The new file is found by looking through the open article's pictures again. `one` was
  // pre-loaded before, so only `two` gives a command.
  auto out = update(s, PicturesFetched{1});
  ASSERT_EQ(out.commands.size(), 1u);
  EXPECT_EQ(std::get<PreloadPicture>(out.commands[0]).url, two);
  EXPECT_EQ(pinned().size(), 2u) << "the picture that arrived is kept too";
  EXPECT_TRUE(update(s, PicturesFetched{1}).commands.empty()) << "a picture is pre-loaded once";

  // Closing the article keeps its pictures resident for the rest of the run,
  // so reopening it neither loads nor decodes them again.
  const auto before = pinned();
  open(s, std::nullopt);
  EXPECT_EQ(pinned(), before) << "a closed article's pictures stay";
  const Commands again = open(s, std::string("a"));
  ASSERT_EQ(again.size(), 2u) << "scroll and download only: no second pre-load or blur";
  EXPECT_EQ(pinned(), before);
  open(s, std::nullopt);
  update(s, PicturesFetched{1});
  EXPECT_EQ(pinned(), before) << "a new list of pictures releases none";

  // Two handles made from different paths have different ids, which is all the replacement check
  // needs. No file has to exist.
  const auto x = ui::ImageHandle::from_path("x.png"), y = ui::ImageHandle::from_path("y.png");
  update(s, PictureLoaded{one, x});
  update(s, PictureLoaded{two, std::nullopt});
  ASSERT_EQ(s.loaded_pictures.size(), 1u) << "a picture that did not decode is not kept";
  update(s, PictureLoaded{one, y});
  ASSERT_EQ(s.loaded_pictures.size(), 1u);
  EXPECT_EQ(s.loaded_pictures.at(one).id(), y.id()) << "a newer picture replaces the older one under its address";
  // A blur that failed leaves no entry, in the same way as a picture that did not decode.
  update(s, CoverBlurred{"a", std::nullopt});
  EXPECT_TRUE(s.blurred_covers.empty());
  update(s, CoverBlurred{"a", blur::BlurredPicture{ui::ImageHandle::from_path("b.png"), {300, 200}}});
  EXPECT_EQ(s.blurred_covers.size(), 1u);
}

TEST_F(ArticlesState, ReloadKeepsProgressAndTheOpenArticle) {
  cache_list(list_of({"a", "b"}));
  Articles s = load(true, true);
  open(s, std::string("b"));
  // Removing the file after opening "b" means that a save made by the reload would show.
  fs::remove(state_file());
  // The new list no longer has "b", yet the open article must not close under the reader.
  cache_list(list_of({"c"}));
  s.reload_list();
  ASSERT_EQ(s.articles.size(), 1u);
  EXPECT_EQ(s.articles[0].slug, "c");
  EXPECT_EQ(s.open, "b");
  EXPECT_FALSE(s.saved.seen.count("c")) << "a reload seeds nothing";
  EXPECT_FALSE(fs::exists(state_file())) << "and saves nothing";
  // An unfinished document in the cache: the list of one article from the previous reload has to
  // stay.
  cache_list("{");
  s.reload_list();
  EXPECT_EQ(s.articles.size(), 1u) << "a cache that does not read keeps the list";
}

}  // namespace
