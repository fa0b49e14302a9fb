#include "checklists/progress/progress.h"

#include <gtest/gtest.h>

namespace {

using checklists::Item;
using checklists::Phase;
using checklists::progress::ChecklistProgress;
using checklists::progress::Counts;
using checklists::progress::Flight;
using checklists::progress::Group;
using checklists::progress::phase_groups;
using checklists::progress::phase_sig;

Phase phase(std::string id, std::size_t items, std::string step = "", std::optional<std::string> variant = {}) {
  Phase p{std::move(id), "Phase", std::move(step), std::move(variant), {}};
  for (std::size_t i = 0; i < items; ++i) p.items.push_back({"subject " + std::to_string(i), "SET", ""});
  return p;
}

TEST(ChecklistProgress, Signatures) {
  EXPECT_EQ(phase_sig(Phase{"x", "X", "", {}, {}}), "cbf29ce484222325");
  const Phase one{"pre", "Pre", "", {}, {{"abc", "def", "ghi"}}};
  EXPECT_EQ(phase_sig(one), "70f224efbae731a3");
  // Only the lines count, not the phase's own texts.
  EXPECT_EQ(phase_sig(Phase{"other", "Other", "FLIGHT_CRUISE", "v", {{"abc", "def", "ghi"}}}), phase_sig(one));
  // The separators keep texts from running into each other.
  EXPECT_NE(phase_sig(Phase{"p", "", "", {}, {{"ab", "cdef", "ghi"}}}), phase_sig(one));
  EXPECT_NE(phase_sig(Phase{"p", "", "", {}, {{"abc", "def", "ghi"}, {"", "", ""}}}), phase_sig(one));
  EXPECT_EQ(phase_sig(Phase{"p", "", "", {}, {{"", "", ""}}}).size(), 16u);
}

TEST(ChecklistProgress, Groups) {
  const std::vector<Phase> phases = {
      phase("A", 1),           phase("B", 1, "s", "v"), phase("C", 1, "s", "v"), phase("D", 1, "s", "w"),
      phase("E", 1, "t", "v"), phase("F", 1, "s", "v"), phase("G", 1, "s"),      phase("H", 1, "s"),
  };
  EXPECT_EQ(phase_groups(phases), (std::vector<Group>{{0}, {1, 2}, {3}, {4}, {5}, {6}, {7}}));
  EXPECT_TRUE(phase_groups({}).empty());
  const auto found = checklists::progress::group_containing(phases, 2);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first, 1u);
  EXPECT_EQ(found->second, (Group{1, 2}));
  EXPECT_FALSE(checklists::progress::group_containing(phases, 8));
}

// A, then alternatives B and C (variant v), D, then E and F on their own
// although they carry v too, then G and H: alternatives of another step
// that share the entry of v with B and C.
class Alternatives : public testing::Test {
 protected:
  std::vector<Phase> phases = {
      phase("A", 2),           phase("B", 3, "s", "v"), phase("C", 2, "s", "v"), phase("D", 1),
      phase("E", 2, "t", "v"), phase("F", 1),           phase("G", 2, "u", "v"), phase("H", 4, "u", "v"),
  };
  Flight flight;

  std::optional<std::size_t> chosen_of(std::size_t group) const {
    return flight.chosen_phase(phases, phase_groups(phases)[group]);
  }
};

TEST_F(Alternatives, NothingChosenStopsAtTheGroupAndCountsTheShortest) {
  flight.set_phase(phases, 0, true);
  EXPECT_FALSE(chosen_of(1));
  EXPECT_EQ(flight.current_group(phases), 1u);
  // A 2 of 2, [B,C] the shorter 2, D 1, E 2, F 1, [G,H] the shorter 2.
  EXPECT_EQ(flight.counts(phases), (Counts{2, 10}));
  EXPECT_FALSE(flight.is_unchosen(phases, 1));
}

TEST_F(Alternatives, TheChoiceFollowsTheTicks) {
  flight.toggle(phases, 2, 0);
  EXPECT_EQ(flight.chosen.at("v"), "C");
  EXPECT_EQ(chosen_of(1), 2u);
  EXPECT_TRUE(flight.is_unchosen(phases, 1));
  EXPECT_FALSE(flight.is_unchosen(phases, 2));

  flight.toggle(phases, 1, 1);
  EXPECT_EQ(flight.chosen.at("v"), "B");
  EXPECT_EQ(flight.checked_count(phases[2]), 1u);  // C keeps its tick
  EXPECT_EQ(flight.counts(phases), (Counts{1, 3 + 2 + 1 + 2 + 1 + 2}));
  EXPECT_TRUE(flight.has_progress(phases));

  flight.toggle(phases, 1, 1);  // B's last tick: the choice goes back to C
  EXPECT_EQ(flight.chosen.at("v"), "C");
  flight.toggle(phases, 2, 0);  // and C's last tick forgets it
  EXPECT_FALSE(flight.chosen.contains("v"));
  EXPECT_TRUE(flight.phases.empty());
  EXPECT_FALSE(flight.has_progress(phases));
}

TEST_F(Alternatives, GroupsSharingAVariantShareTheEntry) {
  flight.toggle(phases, 2, 0);
  EXPECT_EQ(chosen_of(1), 2u);
  // E stands alone whatever the entry says, but a tick in it takes the entry.
  EXPECT_EQ(chosen_of(3), 4u);
  flight.toggle(phases, 4, 0);
  EXPECT_EQ(flight.chosen.at("v"), "E");
  EXPECT_FALSE(chosen_of(1));
  EXPECT_EQ(chosen_of(3), 4u);
  // G takes it next, and [B, C] still has no choice.
  flight.toggle(phases, 6, 1);
  EXPECT_EQ(chosen_of(5), 6u);
  EXPECT_FALSE(chosen_of(1));
  // Unticking E leaves the entry alone: it names G now.
  flight.toggle(phases, 4, 0);
  EXPECT_EQ(flight.chosen.at("v"), "G");
}

TEST(ChecklistProgress, CurrentGroupWalksThroughCompletePhases) {
  const std::vector<Phase> phases = {phase("A", 2), phase("B", 3, "s", "v"), phase("C", 2, "s", "v"), phase("D", 1)};
  Flight flight;
  flight.set_phase(phases, 0, true);
  flight.set_phase(phases, 2, true);
  EXPECT_EQ(flight.current_group(phases), 3u);
  flight.set_phase(phases, 3, true);
  EXPECT_FALSE(flight.current_group(phases));
  EXPECT_EQ(flight.counts(phases), (Counts{5, 5}));
  // C cleared: no other alternative has ticks, so the group is open again.
  flight.set_phase(phases, 2, false);
  EXPECT_FALSE(flight.chosen.contains("v"));
  EXPECT_EQ(flight.current_group(phases), 1u);
  EXPECT_EQ(flight.counts(phases), (Counts{3, 5}));
}

TEST(ChecklistProgress, ChangedLinesHideOldTicks) {
  std::vector<Phase> phases = {phase("pre", 3)};
  Flight flight;
  flight.toggle(phases, 0, 0);
  flight.toggle(phases, 0, 2);
  phases[0].items[1].expectation = "OFF";
  EXPECT_FALSE(flight.marks(phases[0]));
  EXPECT_EQ(flight.checked_count(phases[0]), 0u);
  EXPECT_FALSE(flight.is_complete(phases[0]));
  EXPECT_EQ(flight.first_unchecked(phases[0]), 0u);
  // Item 0 was ticked on the old lines: toggling it ticks it afresh.
  flight.toggle(phases, 0, 0);
  ASSERT_TRUE(flight.marks(phases[0]));
  EXPECT_EQ(*flight.marks(phases[0]), (std::set<std::uint64_t>{0}));
  EXPECT_EQ(flight.phases.at("pre").sig, phase_sig(phases[0]));
}

TEST(ChecklistProgress, IndicesPastTheLastItem) {
  const std::vector<Phase> phases = {phase("p", 5)};
  Flight flight;
  flight.phases["p"] = {phase_sig(phases[0]), {0, 1, 2, 3, 4, 7}};
  EXPECT_TRUE(flight.is_complete(phases[0]));
  EXPECT_EQ(flight.checked_count(phases[0]), 5u);
  EXPECT_FALSE(flight.first_unchecked(phases[0]));
  flight.toggle(phases, 0, 9);  // stored, never counted
  EXPECT_TRUE(flight.phases.at("p").checked.contains(9));
  EXPECT_EQ(flight.checked_count(phases[0]), 5u);
  // A phase with only stray indices has no valid tick.
  Flight stray;
  stray.toggle(phases, 0, 5);
  EXPECT_EQ(stray.checked_count(phases[0]), 0u);
  EXPECT_FALSE(stray.has_progress(phases));
}

TEST(ChecklistProgress, EmptyPhasesAndOutOfRange) {
  const std::vector<Phase> phases = {phase("none", 0, "s", "v"), phase("two", 2)};
  Flight flight;
  flight.set_phase(phases, 0, true);
  EXPECT_TRUE(flight.phases.empty());
  EXPECT_FALSE(flight.is_complete(phases[0]));
  EXPECT_FALSE(flight.first_unchecked(phases[0]));
  EXPECT_TRUE(flight.chosen.empty());
  flight.toggle(phases, 2, 0);
  flight.set_phase(phases, 7, true);
  EXPECT_TRUE(flight.phases.empty());
  EXPECT_EQ(flight.first_unchecked(phases[1]), 0u);
  flight.toggle(phases, 1, 0);
  EXPECT_EQ(flight.first_unchecked(phases[1]), 1u);
}

TEST(ChecklistProgress, Store) {
  ChecklistProgress progress;
  const Flight& never = progress.flight("unknown");
  EXPECT_TRUE(never.phases.empty() && never.chosen.empty());
  EXPECT_FALSE(never.has_progress({phase("p", 1)}));
  EXPECT_TRUE(progress.flights.empty());
  const std::vector<Phase> phases = {phase("p", 1)};
  progress.flight_mut("demo").toggle(phases, 0, 0);
  EXPECT_TRUE(progress.flight("demo").is_complete(phases[0]));
  EXPECT_EQ(&progress.flight("demo"), &progress.flight_mut("demo"));
  progress.remove_flight("demo");
  EXPECT_FALSE(progress.flights.contains("demo"));
  progress.remove_flight("demo");
}

}  // namespace
