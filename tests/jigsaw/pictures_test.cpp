// Addresses of box pictures and thumbnails.
#include "jigsaw/pictures.h"

#include <gtest/gtest.h>

#include "jigsaw/list/list.h"
#include "test_env.h"

namespace {

using jigsaw::JigsawBox;
using jigsaw::JigsawLevel;
using local_service::ScopedEnv;

// Leaves image and thumb empty unless a test sets them, which makes the address functions build
// the name from the slug. The values go in by position, so they must follow the member order of
// JigsawBox.
JigsawBox box(std::string slug, std::string image = "", std::string thumb = "") {
  return JigsawBox{std::move(slug), "t", std::move(image), std::move(thumb), 4, 3, 1, JigsawLevel::Easy};
}

TEST(JigsawPictures, DefaultsLieUnderTheSiteRoot) {
  ScopedEnv api{"TARNWICK_API", "https://www.quillmoor.example/api/v1/"};
  EXPECT_EQ(jigsaw::resource_url("x.jpg"), "https://www.quillmoor.example/medias_v2/jigsaws/x.jpg");
  EXPECT_EQ(jigsaw::image_url(box("abc")), "https://www.quillmoor.example/medias_v2/jigsaws/abc.jpg");
  EXPECT_EQ(jigsaw::thumb_url(box("abc")), "https://www.quillmoor.example/medias_v2/jigsaws/thumb-abc.jpg");
}

TEST(JigsawPictures, SiteRootOfOtherBases) {
  // The site root is the base without its trailing "api/v1/"; a base without that ending is kept
  // whole, with a slash added if it lacks one.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"http://127.0.0.1:8443/api/v1/", "http://127.0.0.1:8443/medias_v2/jigsaws/abc.jpg"},
      {"https://host", "https://host/medias_v2/jigsaws/abc.jpg"},  // "/" is added to the base
      {"local/", "local/medias_v2/jigsaws/abc.jpg"},
      {"local", "local/medias_v2/jigsaws/abc.jpg"},
  };
  for (const auto& [base, expected] : cases) {
    ScopedEnv api{"TARNWICK_API", base};
    EXPECT_EQ(jigsaw::image_url(box("abc")), expected) << base;
  }
}

TEST(JigsawPictures, FeedAddressesAreUsedAsGiven) {
  ScopedEnv api{"TARNWICK_API", "https://www.quillmoor.example/api/v1/"};
  // One address is absolute and the other relative, yet neither gains the site root, and "?" and
  // "#" stay unescaped, unlike in a slug.
  const auto b = box("abc", "https://other.example/p.png?v=3#x", "thumbs/t.webp");
  EXPECT_EQ(jigsaw::image_url(b), "https://other.example/p.png?v=3#x");
  EXPECT_EQ(jigsaw::thumb_url(b), "thumbs/t.webp");
}

TEST(JigsawPictures, ASlugStaysInsideItsFileName) {
  ScopedEnv api{"TARNWICK_API", "https://q.example/api/v1/"};
  EXPECT_EQ(jigsaw::image_url(box("747tallow-naples")), "https://q.example/medias_v2/jigsaws/747tallow-naples.jpg");
  // Escaping the slashes keeps the slug a single path segment, so ".." cannot climb out of the
  // folder; escaping "?" and "#" stops them from starting a query or fragment.
  EXPECT_EQ(jigsaw::image_url(box("../../api/v1/me?x=1#")),
            "https://q.example/medias_v2/jigsaws/..%2F..%2Fapi%2Fv1%2Fme%3Fx%3D1%23.jpg");
  // Escaping goes byte by byte, so the two UTF-8 bytes of é give %C3%A9, and a literal percent
  // sign becomes %25.
  EXPECT_EQ(jigsaw::thumb_url(box("caf\xC3\xA9 100%")),
            "https://q.example/medias_v2/jigsaws/thumb-caf%C3%A9%20100%25.jpg");
}

TEST(JigsawPictures, ByIndexInTheCurrentList) {
  ScopedEnv api{"TARNWICK_API", "https://q.example/api/v1/"};
  ASSERT_TRUE(jigsaw::list::store({box("one"), box("two", "https://q.example/big.jpg")}));
  EXPECT_EQ(jigsaw::image_url(0), "https://q.example/medias_v2/jigsaws/one.jpg");
  EXPECT_EQ(jigsaw::image_url(1), "https://q.example/big.jpg");
  // A box's own image address does not carry over to its thumbnail, which still comes from the
  // slug.
  EXPECT_EQ(jigsaw::thumb_url(1), "https://q.example/medias_v2/jigsaws/thumb-two.jpg");
  // Index 2 is one past the end of the two stored boxes; an index outside the list gives an empty
  // string.
  EXPECT_EQ(jigsaw::image_url(2), "");
  EXPECT_EQ(jigsaw::thumb_url(99), "");
}

}  // namespace
