// The box list's background jobs against the local service: the thumbnail
// job answers every box, the preview job reads only what is cached, and a
// broken picture costs only its own box.
#include "jigsaw/jobs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jigsaw/list/list.h"
#include "jigsaw/pictures.h"
#include "media/paths.h"
#include "service_test.h"
#include "ui/render/image_codec.h"

namespace {

using namespace jigsaw;
using local_service::ServiceTest;

std::string png(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
  ui::ImageHandle::Rgba flat{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, grey)};
  for (std::size_t i = 3; i < flat.pixels.size(); i += 4) flat.pixels[i] = 255;
  const auto bytes = *ui::encode_image(flat, "png");
  return {bytes.begin(), bytes.end()};
}

JigsawBox box(std::string slug) { return JigsawBox{std::move(slug), "t", "", "", 4, 3, 11, JigsawLevel::Easy}; }

// Boxes the program does not ship, so only the service has their thumbnails:
// "good" has one, "gone" none, "junk" a cached file that is no picture (the
// download refuses such an answer, so only a damaged disk holds one), "later"
// one that nothing has fetched yet.
class JigsawJobs : public ServiceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list::store({box("good"), box("gone"), box("junk"), box("later")}));
    service.set_media("medias_v2/jigsaws/thumb-good.jpg", png(640, 360, 90));
    const auto junk = media::path_for_url(thumb_url(box("junk")));
    ASSERT_TRUE(junk);
    std::filesystem::create_directories(junk->parent_path());
    std::ofstream(*junk, std::ios::binary) << "no picture here";
    service.set_media("medias_v2/jigsaws/thumb-later.jpg", png(640, 360, 30));
  }
  void TearDown() override { list::store({list::builtin().begin(), list::builtin().end()}); }

  static jobs::PreviewRequest request(std::size_t index) {
    const Play scattered = play::scatter(cut::Cut::make(4, 3, 11), 11);
    return {index, 4, 3, 11, scattered.groups};
  }
};

TEST_F(JigsawJobs, ThumbnailJobAnswersEveryBoxInOrder) {
  const msg::ThumbsReady got = jobs::thumbnails(3, true);
  struct Expect {
    bool thumb, card;
  };
  const Expect expected[] = {{true, true}, {false, false}, {true, false}};
  ASSERT_EQ(got.thumbs.size(), 3u) << "a box whose thumbnail can't be fetched still has its entry";
  ASSERT_EQ(got.cards.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.thumbs[i].first, i);
    EXPECT_EQ(got.cards[i].first, i);
    EXPECT_EQ(got.thumbs[i].second.has_value(), expected[i].thumb);
    EXPECT_EQ(got.cards[i].second.has_value(), expected[i].card) << "a file that doesn't decode has no card";
  }
  EXPECT_TRUE(jobs::thumbnails(0, true).thumbs.empty());
}

TEST_F(JigsawJobs, PreviewJobReadsOnlyCachedThumbnailsAndAnswersEveryRequest) {
  jobs::thumbnails(3, false);  // caches good and junk; later stays on the service
  service.server().clear_requests();
  const msg::PreviewsReady got = jobs::previews({request(3), request(2), request(0)});
  EXPECT_TRUE(service.server().requests().empty()) << "the preview job downloads nothing";
  // One entry per request, in their order: none for the uncached and the broken thumbnail.
  ASSERT_EQ(got.previews.size(), 3u);
  const std::size_t boxes[] = {3, 2, 0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(got.previews[k].first, boxes[k]);
  EXPECT_FALSE(got.previews[0].second);
  EXPECT_FALSE(got.previews[1].second);
  ASSERT_TRUE(got.previews[2].second) << "the request after the broken one is still served";
  EXPECT_TRUE(got.previews[2].second->valid());
}

}  // namespace
