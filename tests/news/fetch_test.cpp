// The news feed's road against the local service: fetched and cached, its
// pictures fetched ahead into the media cache, then converted with them.
#include "media/fetch.h"

#include <gtest/gtest.h>

#include "api/cache.h"
#include "media/paths.h"
#include "news/item.h"
#include "news/pictures.h"
#include "news/records.h"
#include "pictures.h"
#include "service_test.h"

namespace {

using namespace local_service;

class NewsFetch : public ServiceTest {
 protected:
  std::string feed() {
    const std::string em = "<img class=\\\"d-emoji\\\" src=\\\"" + service.media_url("media/emoji/wave.gif") + "\\\">";
    std::string images;
    for (int k = 0; k < 4; ++k) {
      if (k) images += ",";
      images += R"({"url":")" + service.media_url("media/news/7/" + std::to_string(k) + ".jpg") + R"(","thumb":")" +
                service.media_url("media/news/7/" + std::to_string(k) + "t.jpg") + R"(","width":10,"height":10})";
    }
    return R"({"schema":1,"news":[{"id":"7","label":"Release","subject":null,"cover":")" +
           service.media_url("media/news/7/cover.jpg?v=2") + R"(","discord_url":null,"content_html":"<p>Out now )" +
           em + R"(</p>","images":[)" + images + R"(],"posted_at":"2026-03-04T22:00:00Z","edited_at":null}]})";
  }
};

TEST_F(NewsFetch, FeedAndPicturesArriveAndConvert) {
  const std::string body = feed();
  service.set_feed("news", body);
  service.set_media("media/news/7/cover.jpg", tiny_gif("cover"));
  service.set_media("media/emoji/wave.gif", tiny_gif("wave"));
  for (int k = 0; k < 4; ++k) {
    service.set_media("media/news/7/" + std::to_string(k) + "t.jpg", tiny_gif("thumb"));
    service.set_media("media/news/7/" + std::to_string(k) + ".jpg", tiny_gif("full"));
  }

  ASSERT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::Fresh{body}));
  const auto cached = api::read_cache("news");
  ASSERT_TRUE(cached);

  // Before any picture is fetched the post has none.
  auto doc = news::Doc::from_json(*cached);
  ASSERT_TRUE(doc) << doc.error;
  EXPECT_FALSE(news::convert_items(doc->news).at(0).cover);

  const auto [ahead, later] = news::media_urls(*cached);
  EXPECT_EQ(ahead.size(), 5u);  // cover, emoji, first three thumbnails
  // then the fourth thumbnail and every full picture, in gallery order
  std::vector<std::string> rest;
  for (const char* name : {"0", "1", "2", "3t", "3"})
    rest.push_back(service.media_url("media/news/7/" + std::string(name) + ".jpg"));
  EXPECT_EQ(later, rest);
  EXPECT_EQ(media::fetch_all(ahead), 5u);

  const auto items = news::convert_items(std::move(doc->news));
  ASSERT_EQ(items.size(), 1u);
  const news::NewsItem& item = items[0];
  ASSERT_TRUE(item.cover_path);
  EXPECT_EQ(item.cover_path, media::path_for_url(service.media_url("media/news/7/cover.jpg?v=2")));
  EXPECT_EQ(item.gallery.size(), 3u);  // the fourth waits for the later batch
  EXPECT_EQ(item.posted, "2026-03-04");

  news::PictureMap emoji;
  news::cached_pictures(news::emoji_urls(items), emoji);
  std::unordered_set<std::string> requested;
  const auto loads = news::start_gif_loads(news::gif_urls(emoji, requested), requested);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].url, service.media_url("media/emoji/wave.gif"));

  EXPECT_EQ(media::fetch_all(later), 5u);
  auto again = news::Doc::from_json(*api::read_cache("news"));
  const news::NewsItem full = news::convert_items(std::move(again->news)).at(0);
  EXPECT_EQ(full.gallery.size(), 4u);
  ASSERT_EQ(full.gallery_full.size(), 4u);
  EXPECT_EQ(std::get<ui::ImageHandle::Path>(*full.gallery_full[3].source()).path,
            media::path_for_url(service.media_url("media/news/7/3.jpg")));

  // The feed asked again is unchanged: the cached copy stays as it was.
  EXPECT_EQ(api::get_cached("news", "news"), api::CachedResponse(api::NotModified{}));
  EXPECT_EQ(api::read_cache("news"), body);
}

}  // namespace
