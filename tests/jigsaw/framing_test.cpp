// The gallery's picture size and the crops of the gallery and the box
// preview, for pictures of every size.
#include "jigsaw/framing.h"

#include <gtest/gtest.h>

namespace {

using namespace jigsaw;

TEST(GalleryPicture, IsSixteenByNineInWhatThePageLeaves) {
  const ui::Size wide = gallery_picture_size({1600, 900});
  // Of a page of 1600 x 900 the picture may take 736 in height, and the width follows from 16:9.
  // At 1000 wide the width is the limit instead: 832 gives 832 * 9 / 16 = 468, which is below 736.
  EXPECT_NEAR(wide.width, 736 * 16 / 9.0f, 1e-2);
  EXPECT_FLOAT_EQ(wide.height, 736);
  const ui::Size narrow = gallery_picture_size({1000, 900});
  EXPECT_FLOAT_EQ(narrow.width, 832);
  EXPECT_FLOAT_EQ(narrow.height, 468);
}

// The crop names the same part of the picture whatever its pixel size.
TEST(GalleryCrop, NamesTheSamePartOfPicturesOfEverySize) {
  // The window is the board divided by the zoom, and pan from 0 to 1 slides it over what is left.
  // At zoom 2 and pan 0.5, x is 0.5 * (3840 - 1920) = 960. At zoom 1 nothing is left to slide
  // over, so the pan has no effect.
  struct Case {
    float zoom;
    std::array<float, 2> pan;
    ui::Rect board;  // the crop in board units
  } cases[] = {
      {1, {0.2f, 0.9f}, {0, 0, 3840, 2160}},
      {2, {1, 1}, {1920, 1080, 1920, 1080}},
      {2, {0.5f, 0.5f}, {960, 540, 1920, 1080}},
      {4, {0, 0}, {0, 0, 960, 540}},
  };
  for (const ui::Size pixels : {ui::Size{1920, 1080}, ui::Size{2560, 1440}, ui::Size{4000, 2250}, ui::Size{3840, 2160}})
    for (const Case& c : cases) {
      const ui::Rect r = gallery_crop(c.zoom, c.pan, pixels);
      // Converts board units to the picture's pixels: a picture 1920 wide has kx = 0.5, so a board
      // x of 960 is expected at pixel 480.
      const float kx = pixels.width / 3840, ky = pixels.height / 2160;
      EXPECT_NEAR(r.x, c.board.x * kx, 1e-2) << pixels.width << " zoom " << c.zoom;
      EXPECT_NEAR(r.y, c.board.y * ky, 1e-2) << pixels.width << " zoom " << c.zoom;
      EXPECT_NEAR(r.width, c.board.width * kx, 1e-2) << pixels.width << " zoom " << c.zoom;
      EXPECT_NEAR(r.height, c.board.height * ky, 1e-2) << pixels.width << " zoom " << c.zoom;
      EXPECT_LE(r.x + r.width, pixels.width + 1e-2);
      EXPECT_LE(r.y + r.height, pixels.height + 1e-2);
    }
}

TEST(PreviewCrop, SlidesTheZoomedWindowOverThePicture) {
  for (const ui::Size pixels : {ui::Size{1920, 1080}, ui::Size{4000, 2250}}) {
    const float kx = pixels.width / 3840;
    const ui::Rect whole = preview_crop(1, {0.3f, 0.7f}, pixels);
    EXPECT_NEAR(whole.width, pixels.width, 1e-2);
    EXPECT_NEAR(whole.x, 0, 1e-2);
    const ui::Rect end = preview_crop(2, {1, 1}, pixels);
    // With pan at 1 the window touches the far edge: for 1920 pixels it starts at 960 and ends at
    // 1920.
    EXPECT_NEAR(end.x, 1920 * kx, 1e-2);
    EXPECT_NEAR(end.x + end.width, pixels.width, 1e-2);
  }
}

}  // namespace
