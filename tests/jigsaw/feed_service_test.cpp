// The jigsaws feed from the service: what start-up finds in the cache
// becomes the box list; a broken or empty feed leaves the list as it was.
#include <gtest/gtest.h>

#include "api/cache.h"
#include "jigsaw/list/list.h"
#include "service_test.h"

namespace {

using namespace local_service;
namespace list = jigsaw::list;

class JigsawFeedService : public ServiceTest {
 protected:
  // The box list belongs to the whole process and outlives a test, so each test first puts the 13
  // built-in boxes back; the counts of 13 below depend on it.
  void SetUp() override { ASSERT_TRUE(list::store({list::builtin().begin(), list::builtin().end()})); }
  // Puts the body on the local service and pulls it into the cache. The box list itself changes
  // only when store_cached() is called afterwards.
  void fetch(const std::string& body) {
    service.set_feed("jigsaws", body);
    ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("jigsaws", "jigsaws")));
  }
};

// The middle entry has one column and is skipped, so three entries give two boxes. The last seed
// is 2^53 + 1, which a double can't hold, so reading it through one would change its last digit.
const char* const two_boxes = R"({"jigsaws":[
  {"slug":"harbour-dawn","title":"Merrow \u00b7 Harbour Dawn","image":"","thumb":"","cols":9,"rows":5,
   "seed":77,"level":"easy"},
  {"slug":"bad","title":"x","image":"","thumb":"","cols":1,"rows":5,"seed":1,"level":"easy"},
  {"slug":"storm-front","title":"Corvane \u00b7 Storm Front","image":"https://cdn.example/storm.jpg",
   "thumb":"","cols":24,"rows":14,"seed":9007199254740993,"level":"expert"}]})";

TEST_F(JigsawFeedService, CachedFeedBecomesTheBoxList) {
  EXPECT_FALSE(list::store_cached()) << "nothing cached yet";
  EXPECT_EQ(list::boxes().size(), 13u);

  fetch(two_boxes);
  ASSERT_TRUE(list::store_cached());
  const auto boxes = list::boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].slug, "harbour-dawn");
  EXPECT_EQ(boxes[0].title, "Merrow \u00B7 Harbour Dawn");
  EXPECT_EQ(boxes[1].seed, 9007199254740993ull) << "a seed past 2^53 keeps every digit";
  EXPECT_EQ(boxes[1].level, jigsaw::JigsawLevel::Expert);
}

TEST_F(JigsawFeedService, BrokenOrEmptyFeedKeepsTheList) {
  // The third body is well-formed JSON, but its only entry lacks most members, so no valid box
  // remains and the list stays.
  for (const char* body : {R"({"jigsaws":[]})", "[]", R"({"jigsaws":[{"slug":"x"}]})", "not json"}) {
    fetch(body);
    EXPECT_FALSE(list::store_cached()) << body;
    EXPECT_EQ(list::boxes().size(), 13u) << body;
  }
}

}  // namespace
