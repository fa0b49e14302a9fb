// Levels open once enough boxes of the level below are solved; the hint on a
// locked box states the requirement.
#include "jigsaw/list/unlock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using jigsaw::JigsawBox;
using jigsaw::JigsawLevel;
using jigsaw::list::BoxLock;
namespace list = jigsaw::list;

// Each box's position in the result is its position in `levels`, so the indices given to
// `solved_set` can be read straight off the level list. The slugs "b0", "b1" and so on keep the
// boxes distinct.
std::vector<JigsawBox> boxes_of(const std::vector<JigsawLevel>& levels) {
  std::vector<JigsawBox> out;
  for (std::size_t i = 0; i < levels.size(); ++i)
    out.push_back(JigsawBox{"b" + std::to_string(i), "t", "", "", 4, 3, i, levels[i]});
  return out;
}

// The returned predicate owns its set through the move capture, so it stays valid after the
// argument is gone.
list::IsSolved solved_set(std::set<std::size_t> indices) {
  return [indices = std::move(indices)](std::size_t i) { return indices.count(i) > 0; };
}

TEST(JigsawUnlock, BuiltInListOpensLevelByLevel) {
  const auto builtin = list::builtin();
  using L = JigsawLevel;
  EXPECT_EQ(list::level_indices(builtin, L::Easy), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(list::level_indices(builtin, L::Medium), (std::vector<std::size_t>{3, 4, 5, 6}));
  EXPECT_TRUE(list::level_indices(builtin, L::Extreme).empty());

  const auto none = solved_set({});
  // A false result means no lock: easy has no level below it to solve.
  EXPECT_FALSE(list::lock_state(builtin, L::Easy, none));
  // The lock holds the number solved, the number required and the level they are counted in. With
  // nothing solved, medium asks for 3 easy boxes.
  EXPECT_EQ(list::lock_state(builtin, L::Medium, none), (BoxLock{0, 3, L::Easy}));
  EXPECT_EQ(list::lock_state(builtin, L::Hard, none), (BoxLock{0, 2, L::Medium}));
  EXPECT_EQ(list::lock_state(builtin, L::Expert, none), (BoxLock{0, 2, L::Hard}));
  EXPECT_EQ(list::lock_state(builtin, L::Extreme, none), (BoxLock{0, 1, L::Expert}));

  EXPECT_EQ(list::lock_state(builtin, L::Medium, solved_set({0, 2})), (BoxLock{2, 3, L::Easy}));
  EXPECT_FALSE(list::lock_state(builtin, L::Medium, solved_set({0, 1, 2})));
  // Solved boxes of other levels do not count.
  EXPECT_EQ(list::lock_state(builtin, L::Hard, solved_set({0, 1, 2, 3, 7, 8})), (BoxLock{1, 2, L::Medium}));
  // Any two of the four medium boxes will do, in any position, and the easy boxes may stay
  // unsolved.
  EXPECT_FALSE(list::lock_state(builtin, L::Hard, solved_set({4, 6})));
  EXPECT_FALSE(list::lock_state(builtin, L::Extreme, solved_set({12})));
}

TEST(JigsawUnlock, FewOrNoBoxesBelow) {
  using L = JigsawLevel;
  const auto none = solved_set({});
  // No medium boxes: hard opens at once.
  const auto no_medium = boxes_of({L::Easy, L::Hard, L::Hard});
  EXPECT_FALSE(list::lock_state(no_medium, L::Hard, none));
  // One hard box where two are required: that one is enough.
  const auto one_hard = boxes_of({L::Easy, L::Hard, L::Expert});
  EXPECT_EQ(list::lock_state(one_hard, L::Expert, none), (BoxLock{0, 1, L::Hard}));
  // Index 1 is the only hard box in this list.
  EXPECT_FALSE(list::lock_state(one_hard, L::Expert, solved_set({1})));
  // A level byte that names no level has no rule.
  EXPECT_FALSE(list::lock_state(one_hard, static_cast<L>(7), none));
}

TEST(JigsawUnlock, HintTexts) {
  using L = JigsawLevel;
  const auto builtin = list::builtin();
  EXPECT_EQ(list::unlock_hint(builtin, L::Easy), "");
  EXPECT_EQ(list::unlock_hint(builtin, L::Medium), "Solve the 3 easy jigsaws");
  // Without "the", the hint means any 2 of the 4 medium boxes; "the" appears when every box of the
  // level is needed.
  EXPECT_EQ(list::unlock_hint(builtin, L::Hard), "Solve 2 medium jigsaws");
  EXPECT_EQ(list::unlock_hint(builtin, L::Expert), "Solve 2 hard jigsaws");
  EXPECT_EQ(list::unlock_hint(builtin, L::Extreme), "Solve one expert jigsaw") << "two expert boxes, one required";
  EXPECT_EQ(list::unlock_hint(builtin, static_cast<L>(200)), "");

  const auto small = boxes_of({L::Easy, L::Medium, L::Medium, L::Hard, L::Expert});
  // The usual 3 drops to the 1 easy box there is. Required then equals the count, and this form
  // keeps the digit and the plural even for one.
  EXPECT_EQ(list::unlock_hint(small, L::Medium), "Solve the 1 easy jigsaws");
  EXPECT_EQ(list::unlock_hint(small, L::Hard), "Solve the 2 medium jigsaws") << "required equals the count";
  EXPECT_EQ(list::unlock_hint(small, L::Expert), "Solve the 1 hard jigsaws");
  EXPECT_EQ(list::unlock_hint(small, L::Extreme), "Solve the 1 expert jigsaws");
}

TEST(JigsawUnlock, CurrentListIsAsked) {
  using L = JigsawLevel;
  // The overloads without a list argument read the stored list, so the checks below depend on this
  // call. The list stays replaced afterwards; a test that needs the built-in one stores it first.
  ASSERT_TRUE(list::store(boxes_of({L::Easy, L::Medium, L::Easy})));
  EXPECT_EQ(list::level_indices(L::Easy), (std::vector<std::size_t>{0, 2}));
  // Two easy boxes lower the requirement from 3 to 2, and box 0 is one of them.
  EXPECT_EQ(list::lock_state(L::Medium, solved_set({0})), (BoxLock{1, 2, L::Easy}));
  EXPECT_EQ(list::unlock_hint(L::Medium), "Solve the 2 easy jigsaws");
  EXPECT_EQ(list::lock_state(L::Hard, solved_set({})), (BoxLock{0, 1, L::Medium}));
  // Box 1 is the only medium box, so solving it opens hard with both easy boxes still unsolved.
  EXPECT_FALSE(list::lock_state(L::Hard, solved_set({1})));
}

}  // namespace
