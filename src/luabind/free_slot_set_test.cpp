#include "luabind/free_slot_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace luabind {
namespace {

// Slots given back in any order, across words, come out lowest first; one given back below the lowest
// taken so far is the next one out.
TEST(FreeSlotSetTest, HandsOutTheLowestFreeSlotFirst) {
  FreeSlotSet set;
  EXPECT_EQ(set.TakeLowest(), FreeSlotSet::kNone);
  for (int32_t slot : {130, 5, 64, 65, 1, 200, 63}) set.Add(slot);
  std::vector<int32_t> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(set.TakeLowest());
  EXPECT_EQ(taken, (std::vector<int32_t>{1, 5, 63, 64}));
  set.Add(2);
  taken.clear();
  while (!set.empty()) taken.push_back(set.TakeLowest());
  EXPECT_EQ(taken, (std::vector<int32_t>{2, 65, 130, 200}));
  EXPECT_EQ(set.TakeLowest(), FreeSlotSet::kNone);
}

}  // namespace
}  // namespace luabind
