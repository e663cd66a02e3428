#include "luabind/pointer_index.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace luabind {
namespace {

// Random entries and removals against a standard map: removals in the middle of a probe run must leave
// every other key findable, across the table's growth.
TEST(PointerIndexTest, AgreesWithAMapThroughEntriesRemovalsAndGrowth) {
  std::vector<int> objects(5000);
  std::unordered_map<const void*, int32_t> expected;
  PointerIndex index;
  std::mt19937 random(7);
  for (int step = 0; step < 40000; ++step) {
    const void* key = &objects[random() % objects.size()];
    if (expected.contains(key)) {
      if (random() % 2 == 0) {
        index.Erase(key);
        expected.erase(key);
      }
    } else {
      const auto slot = static_cast<int32_t>(step + 1);
      index.Insert(key, slot);
      expected.emplace(key, slot);
    }
    if (step % 997 == 0) {
      for (const int& object : objects) {
        const auto found = expected.find(&object);
        ASSERT_EQ(index.Find(&object), found == expected.end() ? PointerIndex::kNone : found->second) << step;
      }
    }
  }
  EXPECT_EQ(index.size(), expected.size());
  index.Erase(&objects[0]);
  index.Erase(&objects[0]);  // a second removal of the same key changes nothing
  EXPECT_EQ(index.Find(&objects[0]), PointerIndex::kNone);
}

}  // namespace
}  // namespace luabind
