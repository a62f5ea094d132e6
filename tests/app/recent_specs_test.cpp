// The remembered specifications: the list shown, and the most-recent-first
// slots kept without duplicates.
#include <gtest/gtest.h>

#include <string>

#include "app/recent_specs.h"

namespace qel::app {
namespace {

// The 21 slots as texts ("" for an empty one).
std::vector<Text> Slots(SettingsStore& s) {
  std::vector<Text> slots;
  for (int i = 0; i <= kLastSpecSlot; ++i) slots.push_back(s.GetSetting("Use", SpecsKey(i, "."), ""));
  return slots;
}

void Fill(SettingsStore& s, const std::vector<int>& slots) {
  for (int i : slots) s.SaveSetting("Use", SpecsKey(i, "."), "s" + std::to_string(i));
}

TEST(RecentSpecs, TheListShowsTheFilledSlotsInOrder) {
  MemorySettingsStore store;
  EXPECT_TRUE(RecentSpecs(store, ".").empty());
  Fill(store, {7, 3});
  EXPECT_EQ(RecentSpecs(store, "."), (std::vector<Text>{"s3", "s7"}));
  EXPECT_EQ(SpecsKey(3, "."), "SpecsMax03.00");
  EXPECT_EQ(SpecsKey(20, ","), "SpecsMax20,00");
}

TEST(SaveRecentSpecs, MovesAKnownOneUpPushesANewOneAndDropsTheLast) {
  std::vector<int> all;
  for (int i = 0; i <= kLastSpecSlot; ++i) all.push_back(i);
  const struct {
    const char* name;
    std::vector<int> filled;
    Text S;
    std::vector<Text> expected;  // the first slots; the rest as they were
    int unchangedFrom;
  } cases[] = {
      {"known in slot 5", all, "s5", {"s5", "s0", "s1", "s2", "s3", "s4"}, 6},
      {"new into a full list", all, "new", {"new", "s0", "s1", "s2", "s3"}, 21},
      {"new while slot 2 is the first empty", {0, 1, 4}, "new", {"new", "s0", "s1", "", "s4"}, 5},
      {"empty text", {0, 1}, "", {"s0", "s1", ""}, 3},
      {"already first", {0, 1}, "s0", {"s0", "s1", ""}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    Fill(store, c.filled);
    const std::vector<Text> before = Slots(store);
    SaveRecentSpecs(store, ".", c.S);
    const std::vector<Text> after = Slots(store);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(after[i], c.expected[i]) << "slot " << i;
    for (int i = c.unchangedFrom; i <= kLastSpecSlot; ++i) EXPECT_EQ(after[i], before[i]) << "slot " << i;
  }
  // A full list drops its last slot.
  MemorySettingsStore store;
  Fill(store, all);
  SaveRecentSpecs(store, ".", "new");
  EXPECT_EQ(Slots(store)[20], "s19");
}

}  // namespace
}  // namespace qel::app
