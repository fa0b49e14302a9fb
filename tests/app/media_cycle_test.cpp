// The media prefetch's two waves, and the Catalog's featured backdrop
// rotation and cross-fade.
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "articles/state.h"
#include "library/state.h"
#include "main/results_articles.h"
#include "media/paths.h"
#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace {

using std::chrono::milliseconds;

bool on_disk(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// A feed change while a wave is out runs the cycle again from the first
// wave; the cache is pruned only after a second wave that saw no change.
TEST_F(AppTest, MediaWavesRestartAfterAFeedChangeAndPruneOnlyAfterAQuietPass) {
  App app = make();
  const auto folder = media::dir();
  ASSERT_TRUE(folder);
  const auto stray = std::optional(*folder / "nobody" / "uses-this.png");
  std::filesystem::create_directories(stray->parent_path());
  std::ofstream(*stray) << "old picture";

  EXPECT_FALSE(is_none(cached_media_urls(app, 0)));
  EXPECT_TRUE(app.media_fetch_running);
  EXPECT_TRUE(is_none(cached_media_urls(app, 0)));  // a feed answer while the wave is out
  EXPECT_TRUE(app.media_fetch_again);

  app.update(msg::ReloadFromCache{0, 0});  // the second wave goes out
  EXPECT_TRUE(app.media_fetch_running);
  EXPECT_TRUE(app.media_fetch_again);
  app.update(msg::ReloadFromCache{1, 0});  // a change was seen: again from the first wave
  EXPECT_TRUE(app.media_fetch_running);
  EXPECT_FALSE(app.media_fetch_again);
  EXPECT_TRUE(on_disk(*stray));

  app.update(msg::ReloadFromCache{0, 0});
  app.update(msg::ReloadFromCache{1, 0});  // a quiet pass: the unused file goes
  EXPECT_FALSE(app.media_fetch_running);
  EXPECT_FALSE(on_disk(*stray));
}

class FeaturedTest : public AppTest {
 protected:
  App app = App{};
  Instant t0 = now_instant();

  void SetUp() override {
    AppTest::SetUp();
    app = make(true);
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& e : app.backdrop_fades) out.push_back(e.key);
    return out;
  }
};

// The cross-fade list: a new pick freezes what shows at its opacity of the
// moment, fades in from 0 (or from where it was, if still listed), and
// whatever lies under a fully shown entry is dropped.
TEST_F(FeaturedTest, TheCrossFadeFreezesRestartsAndDropsWhatIsCovered) {
  select_featured(app, "a", t0);
  select_featured(app, "b", t0 + milliseconds(800));
  ASSERT_EQ(keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(app.backdrop_fades[0].frozen);
  EXPECT_NEAR(app.backdrop_fades[0].opacity, 0.875f, 1e-4f);  // 1 - 0.5^3
  EXPECT_EQ(app.backdrop_fades[1].opacity, 0.0f);

  select_featured(app, "b", t0 + milliseconds(900));  // already shown: nothing changes
  ASSERT_EQ(app.backdrop_fades.size(), 2u);
  EXPECT_FALSE(app.backdrop_fades[1].frozen);

  select_featured(app, "a", t0 + milliseconds(800));  // back to a: from its frozen 0.875
  ASSERT_EQ(keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_NEAR(app.backdrop_fades[1].opacity, 0.875f, 1e-4f);
  EXPECT_NEAR(fade_opacity(app.backdrop_fades[1], t0 + milliseconds(800 + 1600)), 1.0f, 1e-6f);

  // Once a is fully shown, the next pick drops b beneath it.
  select_featured(app, "c", t0 + milliseconds(800 + 1600));
  EXPECT_EQ(keys(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(FeaturedTest, TheRotationStepsThroughReadyProductsAndStopsWhenStale) {
  std::vector<std::string> ordered;
  for (const product::Product& p : app.library->sorted_products(catalog::Sort::Featured)) ordered.push_back(p.slug);
  ASSERT_GE(ordered.size(), 3u);
  // Only the products with a ready picture take part, in Featured order.
  app.featured_pictures.emplace(ordered[2], ui::ImageHandle{});
  app.featured_pictures.emplace(ordered[0], ui::ImageHandle{});
  EXPECT_EQ(featured_keys(app), (std::vector<std::string>{ordered[0], ordered[2]}));

  app.update(msg::Navigate{Page::Catalog});
  const std::uint32_t generation = app.featured_generation;
  ASSERT_EQ(keys(), std::vector<std::string>{ordered[0]});
  EXPECT_FALSE(is_none(app.update(msg::FeaturedRotate{generation})));
  EXPECT_EQ(app.backdrop_fades.back().key, ordered[2]);
  app.update(msg::FeaturedRotate{generation});  // wraps to the first
  EXPECT_EQ(app.backdrop_fades.back().key, ordered[0]);

  const std::size_t fades = app.backdrop_fades.size();
  EXPECT_TRUE(is_none(app.update(msg::FeaturedRotate{generation - 1})));  // an older timer dies
  app.update(msg::Navigate{Page::News});
  EXPECT_TRUE(is_none(app.update(msg::FeaturedRotate{generation})));  // so does one off the page
  EXPECT_EQ(app.backdrop_fades.size(), fades);
}

}  // namespace

namespace {

// The preload command of the articles screen decodes its picture on a worker
// and answers the screen: a picture that decoded is kept under its address,
// one that did not is not.
struct Preloading {};

TEST_F(AppTest, APreloadedArticlePictureComesBackToTheArticlesScreen) {
  struct Case {
    const char* what;
    ui::ImageHandle picture;
    bool kept;
  };
  const Case cases[] = {
      {"a picture that decodes", ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255)), true},
      {"a file that is not there", ui::ImageHandle::from_path(folder / "gone.png"), false},
  };
  for (const Case& c : cases) {
    App app = make();
    const std::string url = "https://www.quillmoor.example/media/articles/a/1.jpg";
    ui::runtime::Application<Preloading, Message> runner;
    runner.state = std::make_shared<Preloading>();
    runner.update = [&](Preloading&, Message m) {
      if (std::holds_alternative<msg::CloseAbout>(m))
        return apply_articles_outcome(app, articles::Outcome{{articles::PreloadPicture{url, c.picture}}, {}});
      return Task::none();
    };
    runner.view = [](const Preloading&) -> ui::Element<Message> { return ui::space(); };
    ui::runtime::Harness<Preloading, Message> h(std::move(runner), ui::Size{10, 10});
    h.send(msg::CloseAbout{});  // the runner's cue, not the App's
    ASSERT_TRUE(h.wait_until([&] { return h.messages().size() >= 2; }, std::chrono::seconds(5))) << c.what;
    const auto* answer = std::get_if<msg::Articles>(&h.messages().back());
    ASSERT_TRUE(answer) << c.what;
    const auto* loaded = std::get_if<articles::PictureLoaded>(&answer->message);
    ASSERT_TRUE(loaded) << c.what;
    EXPECT_EQ(loaded->url, url) << c.what;
    app.update(*answer);
    EXPECT_EQ(app.articles->loaded_pictures.contains(url), c.kept) << c.what;
    if (c.kept) {
      EXPECT_EQ(app.articles->loaded_pictures.at(url).id(), c.picture.id()) << c.what;
    }
  }
}

}  // namespace
