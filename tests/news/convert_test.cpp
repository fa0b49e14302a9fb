// Posts to news items, and the news pictures, over a media cache in a
// temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "news/item.h"
#include "news/pictures.h"
#include "news/records.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using news::NewsItem;
using news::Raw;

// Checks how raw news posts become items and how their pictures are looked up, using real files in
// a temporary folder. The fixture's tests build a post, put the files that should count as cached
// under the folder, convert, and compare the result with those files. Lookup goes through the
// fixture's own mapping from address to path, so a picture is found only after its file was
// written. Later tests follow emoji addresses out of converted bodies, through a picture map, to
// the GIFs that still need loading.
constexpr std::string_view host = "https://www.quillmoor.example/";

class NewsMedia : public testing::Test {
 protected:
  // Declared ahead of the lookup below, whose initializer already calls root.path(); members are
  // initialised in declaration order.
  local_service::TempDir root;
  // Addresses on the service host map to files under the folder, with the
  // query left out; others to nothing.
  news::PathForUrl cache = [dir = root.path()](std::string_view url) -> std::optional<fs::path> {
    // The prefix ends in a slash, so what is left is a relative path. A leading slash there would
    // make the path join drop the folder.
    if (!url.starts_with(host)) return std::nullopt;
    std::string_view rest = url.substr(host.size());
    // "news/1/cover.jpg?v=1" is cut to "news/1/cover.jpg". Without a question mark find gives
    // npos, and substr then keeps the whole rest.
    return dir / fs::path(std::string(rest.substr(0, rest.find('?'))));
  };

  fs::path put(std::string_view rel) {
    const fs::path path = root.path() / fs::path(std::string(rel));
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before its path is returned.
    std::ofstream(path, std::ios::binary) << "x";
    return path;
  }
  static std::string url(std::string_view rel) { return std::string(host) + std::string(rel); }
  static Raw post(std::string id = "1") {
    Raw r;
    r.id = std::move(id);
    r.label = "Update";
    r.content_html = "<p>Hello</p>";
    return r;
  }
  // Takes the post by value, so a test can pass the same post again after adding files.
  NewsItem convert(Raw r) { return news::convert_item(std::move(r), cache); }
  // std::get throws when the handle holds some other kind of source, so a handle not made from a
  // path fails the test as well.
  static fs::path path_of(const ui::ImageHandle& h) { return std::get<ui::ImageHandle::Path>(*h.source()).path; }
};

TEST_F(NewsMedia, SubjectAndAccent) {
  struct Case {
    std::optional<news::RawSubject> subject;
    bool is_app;
    ui::Color accent;
  };
  // Only the exact lower-case kind "app" marks an app. The accent needs six hex digits, with or
  // without the "#"; five digits, a "Z" among them or no colour at all fall back to the gold. The
  // kind has no say in the accent.
  const Case cases[] = {
      {news::RawSubject{"app", "k", "Tool", "#3A7BD5"}, true, ui::Color::from_hex(0x3A7BD5)},
      {news::RawSubject{"App", "k", "Tool", "#3A7BD5"}, false, ui::Color::from_hex(0x3A7BD5)},
      {news::RawSubject{"product", "k", "Plane", "#3A7BD"}, false, news::brand_gold},
      {news::RawSubject{"product", "k", "Plane", "3a7bd5"}, false, ui::Color::from_hex(0x3A7BD5)},
      {news::RawSubject{"product", "k", "Plane", "#3A7BDZ"}, false, news::brand_gold},
      {news::RawSubject{"product", "k", "Plane", std::nullopt}, false, news::brand_gold},
      {std::nullopt, false, news::brand_gold},
  };
  for (const auto& c : cases) {
    Raw r = post();
    r.subject = c.subject;
    const NewsItem item = convert(std::move(r));
    ASSERT_EQ(item.subject.has_value(), c.subject.has_value());
    if (item.subject) {
      EXPECT_EQ(*item.subject, (news::Subject{"k", c.subject->name, c.is_app}));
    }
    EXPECT_EQ(item.accent, c.accent);
  }
  // The table compares against the constant itself and would pass with any value in it, so the
  // colour is pinned here.
  EXPECT_NEAR(news::brand_gold.r, 0.761f, 0.001f);
  EXPECT_NEAR(news::brand_gold.g, 0.6f, 0.001f);
  EXPECT_NEAR(news::brand_gold.b, 0.118f, 0.001f);
}

// The day is the first ten characters of the text, not a parsed date: "2026-03" has seven and
// stays whole. Each accented letter in the last case takes two bytes, so a cut at ten bytes would
// keep five letters instead of ten.
TEST_F(NewsMedia, PostedDay) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, ""},
      {"2026-03-04T22:00:00Z", "2026-03-04"},  // no shift to the next day
      {"2026-03", "2026-03"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9xyz",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // characters, not bytes
  };
  for (const auto& [posted_at, day] : cases) {
    Raw r = post();
    r.posted_at = posted_at;
    EXPECT_EQ(convert(std::move(r)).posted, day);
  }
}

TEST_F(NewsMedia, CoverOnlyWhenCached) {
  Raw r = post();
  r.cover = url("news/1/cover.jpg?v=1");
  NewsItem missing = convert(r);
  EXPECT_FALSE(missing.cover || missing.cover_path);

  const fs::path file = put("news/1/cover.jpg");
  // The same post is converted again, now with its file in place: the cache is consulted at each
  // conversion. The file is found although the address carries "?v=1".
  NewsItem cached = convert(r);
  ASSERT_TRUE(cached.cover && cached.cover_path);
  EXPECT_EQ(*cached.cover_path, file);
  EXPECT_EQ(path_of(*cached.cover), file);

  // The path part matches the cached file, but the host does not, so the lookup gives nothing.
  r.cover = "https://elsewhere.example/news/1/cover.jpg";
  EXPECT_FALSE(convert(r).cover);
}

TEST_F(NewsMedia, GalleryKeepsCachedPicturesInOrder) {
  put("g/2.jpg");
  put("g/3.jpg");
  put("g/3t.jpg");
  put("g/4.jpg");
  put("g/6t.jpg");
  fs::create_directories(root.path() / "g" / "5.jpg");  // a folder is no cached picture
  Raw r = post();
  // Of six pictures three stay: 2 by its only address, 3 and 6 by their thumbnails. 1 has no file,
  // 5 is a folder, and 4 drops out although its full picture is cached.
  r.images = {
      {url("g/1.jpg"), std::nullopt},    {url("g/2.jpg"), std::nullopt},
      {url("g/3.jpg"), url("g/3t.jpg")},  // the thumbnail wins when present
      {url("g/4.jpg"), url("g/4t.jpg")},  // an uncached thumbnail leaves the picture out
      {url("g/5.jpg"), std::nullopt},    {url("g/6.jpg"), url("g/6t.jpg")}};  // the full picture not fetched yet
  const NewsItem item = convert(std::move(r));
  ASSERT_EQ(item.gallery.size(), 3u);
  EXPECT_EQ(path_of(item.gallery[0]), root.path() / "g" / "2.jpg");
  EXPECT_EQ(path_of(item.gallery[1]), root.path() / "g" / "3t.jpg");
  EXPECT_EQ(path_of(item.gallery[2]), root.path() / "g" / "6t.jpg");
  // The viewer shows the full picture where it is cached, else the thumbnail.
  ASSERT_EQ(item.gallery_full.size(), 3u);
  // Both lists run in step: index 1 is "3t.jpg" in the gallery and "3.jpg" here, so a position in
  // one can be used in the other.
  EXPECT_EQ(path_of(item.gallery_full[0]), root.path() / "g" / "2.jpg");
  EXPECT_EQ(path_of(item.gallery_full[1]), root.path() / "g" / "3.jpg");
  EXPECT_EQ(path_of(item.gallery_full[2]), root.path() / "g" / "6t.jpg");
}

TEST_F(NewsMedia, BodyPreviewAndLength) {
  Raw r = post();
  std::string long_text(1000, 'a');
  r.content_html = "<p>" + long_text + "</p><p>b\xC3\xA9</p><p>c</p><hr class=\"read-more-break\"><p>d</p>";
  const NewsItem item = convert(std::move(r));
  // The break makes no block of its own: four paragraphs give four blocks, and the fold is the
  // number of blocks ahead of the break.
  EXPECT_EQ(item.body.blocks.size(), 4u);
  EXPECT_EQ(item.body.fold, 3u);
  EXPECT_EQ(item.preview, 1u);
  // Counts characters, so the two-letter paragraph adds 2 although it takes three bytes. The
  // paragraph after the break counts too, which makes 1004.
  EXPECT_EQ(item.text_len, 1000u + 2 + 1 + 1);
}

TEST_F(NewsMedia, ConvertItemsKeepsOrderAndFields) {
  // The ids are deliberately out of order, so sorting them anywhere on the way would show.
  std::vector<Raw> posts{post("b"), post("a"), post("c")};
  posts[1].discord_url = "https://chat.example/1";
  posts[1].label = "Release";
  const auto items = news::convert_items(std::move(posts), cache);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "b");
  EXPECT_EQ(items[1].id, "a");
  EXPECT_EQ(items[2].id, "c");
  EXPECT_EQ(items[1].label, "Release");
  EXPECT_EQ(items[1].discord_url, "https://chat.example/1");
}

TEST_F(NewsMedia, DemoDocumentConverts) {
  auto doc = news::Doc::from_json(news::demo_document());
  ASSERT_TRUE(doc);
  const auto items = news::convert_items(std::move(doc->news), cache);
  // This count and the emoji total below belong to the demo document and must change along with
  // it.
  ASSERT_EQ(items.size(), 16u);
  std::size_t emoji = 0;
  for (const auto& item : items) {
    EXPECT_FALSE(item.body.blocks.empty());
    EXPECT_EQ(item.body.fold, item.body.blocks.size());  // no read-more break
    EXPECT_EQ(item.posted.size(), 10u);
    EXPECT_FALSE(item.cover);  // nothing cached
    // A fresh list for each item, because the call appends; a shared one would count earlier items
    // again in the sum.
    std::vector<std::string> urls;
    news::append_emoji_urls(item.body, urls);
    emoji += urls.size();
  }
  EXPECT_EQ(emoji, 90u);
}

TEST_F(NewsMedia, GifTest) {
  // The ending is compared without regard to case, after cutting at the first question mark:
  // "a.gif?x=1?y" becomes "a.gif". The dot is required, and a ".gif" inside the query does not
  // count.
  const std::pair<const char*, bool> cases[] = {
      {"https://h/pic.GIF?w=300", true},
      {"https://h/anim.Gif", true},
      {"https://h/pic.gif.png", false},
      {"https://h/gif", false},
      {".gif", true},
      {"gif", false},
      {"https://h/a.png?x=.gif", false},
      {"https://h/a.gif?x=1?y", true},
      {"", false},
  };
  for (const auto& [u, gif] : cases) EXPECT_EQ(news::is_gif_url(u), gif) << u;
}

TEST_F(NewsMedia, PictureMapAndGifLoads) {
  const fs::path wave = put("e/wave.gif");
  put("e/smile.png");
  news::PictureMap map;
  news::cached_pictures({url("e/wave.gif"), url("e/smile.png"), url("e/spin.gif"), url("e/wave.gif"),
                         "https://elsewhere.example/e/x.gif"},
                        map, cache);
  // Five addresses leave two entries: the repeated one is stored once, "spin.gif" has no file, and
  // the other host maps to nothing.
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(path_of(map.at(url("e/wave.gif"))), wave);

  // A GIF in the map whose file went away since: no task, not recorded.
  map.emplace(url("e/gone.GIF"), ui::ImageHandle::from_path(root.path() / "e" / "gone.GIF"));
  // Holds the addresses whose loads were started. start_gif_loads adds to it, and gif_urls leaves
  // out whatever it holds.
  std::unordered_set<std::string> requested;
  auto gifs = news::gif_urls(map, requested);
  // Sorted so that the comparison does not depend on the order in which the map is walked.
  std::sort(gifs.begin(), gifs.end());
  EXPECT_EQ(gifs, (std::vector<std::string>{url("e/gone.GIF"), url("e/wave.gif")}));
  const auto loads = news::start_gif_loads(gifs, requested, cache);
  EXPECT_EQ(loads, (std::vector<news::GifLoad>{{url("e/wave.gif"), wave}}));
  EXPECT_EQ(requested, (std::unordered_set<std::string>{url("e/wave.gif")}));
  // Reported once only; the missing one comes back until its file arrives.
  EXPECT_EQ(news::gif_urls(map, requested), (std::vector<std::string>{url("e/gone.GIF")}));
  put("e/gone.GIF");
  // Only the late file is left to load; the first one is already in the set. After this both are,
  // and nothing more is reported.
  EXPECT_EQ(news::start_gif_loads(news::gif_urls(map, requested), requested, cache).size(), 1u);
  EXPECT_TRUE(news::gif_urls(map, requested).empty());
}

TEST_F(NewsMedia, EmojiWalkSkipsFiguresAndTables) {
  Raw r = post();
  auto em = [](const char* name) { return std::string("<img class=\"d-emoji\" src=\"") + name + "\">"; };
  r.content_html = "<p>a " + em("p1") + "</p><h2>h " + em("h") + "</h2><ul><li>x " + em("l1") + "</li><li>y " +
                   em("l2") + "</li></ul><blockquote>q " + em("q") + "</blockquote><figure><img src=\"f.jpg\">" +
                   "<figcaption>c " + em("fc") + "</figcaption></figure><table><tr><td>t " + em("t") +
                   "</td></tr></table><p>" + em("p1") + "</p>";
  // Emoji come out in document order, with repeats kept: "p1" opens and closes the list. Headings,
  // list items and quotes are walked, while the caption's "fc" and the cell's "t" are left out.
  const NewsItem item = convert(std::move(r));
  std::vector<std::string> urls;
  news::append_emoji_urls(item.body, urls);
  EXPECT_EQ(urls, (std::vector<std::string>{"p1", "h", "l1", "l2", "q", "p1"}));
}

TEST(NewsMediaUrls, Lists) {
  const std::string feed =
      R"({"news":[)"
      R"({"id":"1","label":"a","cover":"https://h/c1.jpg","content_html":)"
      R"("<p>x <img class=\"d-emoji\" src=\"https://h/c1.jpg\"><img class=\"d-emoji\" src=\"https://h/e.gif\"></p>",)"
      R"("images":[{"url":"https://h/1.jpg","thumb":"https://h/1t.jpg"},{"url":"https://h/2.jpg"},)"
      R"({"url":"https://h/3.jpg"},{"url":"https://h/4.jpg","thumb":"https://h/4t.jpg"},{"url":"https://h/5.jpg"}]},)"
      R"({"id":"2","label":"b","content_html":"","images":[{"url":"https://h/0.jpg"},)"
      R"({"url":"https://h/0.jpg"},{"url":"https://h/0.jpg"},{"url":"https://h/5.jpg"}]}]})";
  // Ahead go covers, emoji and each post's first three gallery pictures, sorted and without
  // repeats. The second post spends its three on the same address, so its "5.jpg" falls to the
  // later list, which keeps post order and repeats.
  const auto [ahead, later] = news::media_urls(feed);
  EXPECT_EQ(ahead, (std::vector<std::string>{"https://h/0.jpg", "https://h/1t.jpg", "https://h/2.jpg",
                                             "https://h/3.jpg", "https://h/c1.jpg", "https://h/e.gif"}));
  // Full pictures behind a thumbnail come later: only the viewer shows them.
  EXPECT_EQ(later, (std::vector<std::string>{"https://h/1.jpg", "https://h/4t.jpg", "https://h/4.jpg",
                                             "https://h/5.jpg", "https://h/5.jpg"}));

  // A numeric id, with no label either, yields two empty lists rather than an error.
  const auto none = news::media_urls(R"({"news":[{"id":1}]})");
  EXPECT_TRUE(none.first.empty() && none.second.empty());
}

}  // namespace
