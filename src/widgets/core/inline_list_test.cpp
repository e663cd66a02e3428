/*
 * Compares the list with a plain vector at sizes around its inline room of four.
 */
#include "widgets/core/inline_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace widgets {
namespace {

std::vector<int> Items(const InlineList<int, 4>& list) { return {list.begin(), list.end()}; }

InlineList<int, 4> Counting(int count) {
  InlineList<int, 4> list;
  for (int i = 0; i < count; ++i) list.push_back(i);
  return list;
}

// Inside the inline room and past it: growing, copying, moving and resizing keep every element.
TEST(InlineListTest, KeepsItsElementsInlineAndOnTheHeap) {
  // The later push fills the inline room at 3 and spills to the heap at 4; 5 is there already, and
  // 40 has grown through 8, 16, 32 and 64.
  for (int count : {0, 3, 4, 5, 40}) {
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) expected.push_back(i);
    InlineList<int, 4> list = Counting(count);
    EXPECT_EQ(Items(list), expected) << count;

    InlineList<int, 4> copy = list;
    copy.push_back(99);
    EXPECT_EQ(Items(list), expected) << "a copy owns its own elements";
    InlineList<int, 4> moved = std::move(copy);
    expected.push_back(99);
    EXPECT_EQ(Items(moved), expected) << count;
    // Being empty after a move is a promise of this list, so reading the source here is intended.
    EXPECT_TRUE(copy.empty());
    copy = moved;
    EXPECT_EQ(Items(copy), expected) << count;

    moved.resize(2 * expected.size() + 1);
    EXPECT_EQ(moved[moved.size() - 1], 0) << "grown elements start zeroed";
    moved.clear();
    // Clearing only resets the size, so resize has to overwrite the old numbers still in storage.
    moved.resize(3);
    EXPECT_EQ(Items(moved), (std::vector<int>{0, 0, 0})) << "elements a clear dropped come back zeroed";
  }
}

}  // namespace
}  // namespace widgets
