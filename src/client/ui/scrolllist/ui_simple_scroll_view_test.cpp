// The recycling list: set-up and its ring, the slot rule, sizes, drags with one recycling step per motion
// call, release, glide and wheel with their springs, refills and the scroll bars.

#include "client/ui/scrolllist/ui_simple_scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/ui/scrolllist/scroll_list_test_env.h"
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"
#include "widgets/controls/slider.h"
#include "widgets/core/widget.h"

namespace {

using scroll_list_testing::Movement;
using scroll_list_testing::Vector3;
using scroll_list_testing::Seq;
using scroll_list_testing::ScrollListTest;
using engine::Vector2;

// --- Set-up.

TEST_F(ScrollListTest, SetUpMakesTheRingFromTheTemplateAndFillsOnlyItemsThatExist) {
  struct Case {
    int32_t items;
    int32_t next;
    int extraChildren;
    size_t ring;
  };
  const std::vector<Case> cases = {
      {0, 1, 0, 9},   {3, 1, 0, 9},  {100, 1, 0, 9},  // P = 6 cells fit: R = P + 2N + 1
      {100, 0, 0, 7}, {100, 3, 0, 13},
      {100, 1, 11, 12},  // more children than that: every one is a cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items, N " << c.next << ", " << c.extraChildren << " more children");
    MakeList(Movement::Vertical, c.extraChildren);
    list->UpdateNextNum = c.next;
    SetUpList(c.items);
    ASSERT_EQ(list->ringSize(), c.ring);
    EXPECT_EQ(content->children().size(), c.ring);
    // The ring keeps its full size when there are fewer items than slots: 3 items with a ring of 9
    // fill only items 1 to 3, and 0 items fill nothing. The call-back must never receive an item
    // past the count, because a script would then look up data that does not exist.
    EXPECT_EQ(TakeFills(), Seq(1, std::min<int32_t>(c.items, static_cast<int32_t>(c.ring))));
    EXPECT_EQ(list->Cur_Index(), 1);
    for (size_t k = 1; k <= c.ring; ++k) {
      const auto& cell = content->children()[k - 1];
      EXPECT_EQ(list->GetCurGameobject_byIndex(static_cast<int32_t>(k)), cell->transform()) << "slot " << k;
      // Slots 4 to 9 of a three-item list have cells that stay hidden, ready for a later refill
      // with more items.
      EXPECT_EQ(cell->activeSelf(), static_cast<int32_t>(k) <= c.items) << "slot " << k;
      // Cells made from the template follow each other downwards.
      if (c.extraChildren == 0) {
        EXPECT_FLOAT_EQ(AxisPosition(*cell->transform()), (k - 1) * kCell) << "slot " << k;
      }
    }
    world().DestroyImmediate(listObject);
  }
}

// Zero doubles as "no position given" in the third argument, so the two passes take different
// paths: 0 leaves the content and its extra children alone, while 40 moves the content and sets
// the children out again at 0, -100 and -200 with x back at 0.
TEST_F(ScrollListTest, AParentPositionMovesTheContentAndLaysTheExistingCellsOutAgain) {
  for (const float parentPos : {0.0f, 40.0f}) {
    SCOPED_TRACE(parentPos);
    MakeList(Movement::Vertical, 2);
    // The template starts off its place so that the check after the branches proves it is put at
    // the origin on both paths. The layout chains from slot 1, so an offset left here would shift
    // the cells placed after it.
    cellTemplate->transform()->set_localPosition({3, 3, 0});
    content->children()[1]->transform()->set_localPosition({5, 33, 0});
    content->children()[2]->transform()->set_localPosition({5, 66, 0});
    list->InitScrollViewDateInfo(100, Recorder(), parentPos);
    const auto second = content->children()[1]->transform()->localPosition();
    const auto third = content->children()[2]->transform()->localPosition();
    if (parentPos == 0) {
      EXPECT_EQ(content->transform()->localPosition(), kRest);
      EXPECT_EQ(second, Vector3(5, 33, 0)) << "the two-argument form keeps existing children where they are";
      EXPECT_EQ(third, Vector3(5, 66, 0));
    } else {
      EXPECT_EQ(content->transform()->localPosition(), Vector3(7, 40, 0));
      // The rest position has to move along with the content. Offsets and spring targets are
      // measured from it, so with the old rest at y = 11 the list would start at an offset of 29
      // instead of 0.
      EXPECT_EQ(list->restPosition(), Vector3(7, 40, 0));
      EXPECT_EQ(second, Vector3(0, -100, 0));
      EXPECT_EQ(third, Vector3(0, -200, 0));
    }
    EXPECT_EQ(cellTemplate->transform()->localPosition(), Vector3::zero());
    // Three children exist already, so six copies complete the ring of nine, and existing and
    // copied cells are filled alike.
    EXPECT_EQ(TakeFills(), Seq(1, 9));
    world().DestroyImmediate(listObject);
  }
}

TEST_F(ScrollListTest, SetUpRefusesWhatItCannotWorkWith) {
  enum class Spoil { ContentNode, Panel, CellLength, CellLengthNaN, RingSize, Template };
  struct Case {
    Spoil spoil;
    const char* error;
  };
  const std::vector<Case> cases = {
      {Spoil::ContentNode, "no child \"Parent_node\""}, {Spoil::Panel, "no panel"},
      {Spoil::CellLength, "Cell_Size"},                  {Spoil::CellLengthNaN, "Cell_Size"},
      {Spoil::RingSize, "more than 4096 cells"},         {Spoil::Template, "GameObject_Cell"},
  };
  // Each case breaks one precondition of an otherwise valid list, so the message text shows which
  // check refused it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    MakeList(Movement::Vertical);
    switch (c.spoil) {
      case Spoil::ContentNode: content->set_name("Content"); break;
      case Spoil::Panel: world().DestroyImmediate(panel); break;
      case Spoil::CellLength: list->Cell_Size = {200, 0}; break;
      // NaN compares false with everything, so a test written as "length <= 0" would accept it.
      // The check has to demand a positive length instead.
      case Spoil::CellLengthNaN: list->Cell_Size = {200, NAN}; break;
      // Twice this N is 2^31, one more than int32_t can hold. The ring size, 6 + 2^31 + 1, must
      // therefore be computed in 64 bits before it is compared with the limit; a wrapped negative
      // result would slip under it.
      case Spoil::RingSize: list->UpdateNextNum = 1 << 30; break;
      case Spoil::Template: list->GameObject_Cell = nullptr; break;
    }
    try {
      SetUpList(10);
      ADD_FAILURE() << "set up";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_TRUE(TakeFills().empty());
    // A refused set-up leaves the content as it was, with just the template below it, so the
    // checks have to come before the first copy.
    EXPECT_EQ(content->children().size(), 1u) << "no cell made";
    world().DestroyImmediate(listObject);
  }
}

// --- The slot rule and sizes.

TEST_F(ScrollListTest, ItemIIsInSlotIModuloTheRing) {
  MakeList(Movement::Vertical);
  EXPECT_EQ(list->GetCurGameobject_byIndex(1), nullptr) << "no ring before set-up";
  SetUpList(100);
  // With R = 9, item 10 wraps to slot 1, and items 18 and 0 have remainder 0 and so use slot 9.
  // C++ gives a remainder the sign of its dividend: -9 leaves 0 and lands in slot 9 too, but -1
  // leaves -1, which is no slot. The 0 in the second column stands for a null result.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 1}, {9, 9}, {10, 1}, {18, 9}, {19, 1}, {0, 9}, {-9, 9}, {-1, 0}};
  for (const auto& [index, slot] : cases) {
    const auto cell = list->GetCurGameobject_byIndex(index);
    const auto expected = slot == 0 ? nullptr : content->children()[static_cast<size_t>(slot) - 1]->transform();
    EXPECT_EQ(cell, expected) << index;
  }
}

TEST_F(ScrollListTest, SizesFollowEqualOrPerItemLengths) {
  MakeList(Movement::Vertical);
  list->set_Max_Index(4);
  EXPECT_FLOAT_EQ(list->GetCellSize_byIndex(7), 100) << "equal sizes ignore the item count";
  EXPECT_FLOAT_EQ(list->GetSomeCellSize_byIndex(3), 300);
  EXPECT_FLOAT_EQ(list->GetAllCellSize(), 400);
  // The item is trunc(pos / 100) + 1, and truncation goes towards zero: -50 gives 0 + 1 = 1,
  // whereas -150 gives -1 + 1 = 0. Callers can thus receive 0 once the content is a whole cell or
  // more before its start.
  for (const auto& [pos, item] : std::vector<std::pair<float, int32_t>>{{0, 1}, {99, 1}, {100, 2}, {-50, 1}, {-150, 0}}) {
    EXPECT_EQ(list->GetCellIndex_byPostion(pos), item) << pos;
  }

  list->IsSizeEquel = false;
  list->set_All_Cell_Size_List({{0, 200}, {0, 200}, {0, 50}, {0, 50}});
  struct Sizes {
    int32_t i;
    float size, before;
  };
  // Despite its name, `before` includes item i itself: for i = 3 it is 200 + 200 + 50 = 450. Item
  // 5 is past the count, so both results are 0 and not the full length of 500.
  for (const auto& s : std::vector<Sizes>{{0, 0, 0}, {1, 200, 200}, {3, 50, 450}, {4, 50, 500}, {5, 0, 0}}) {
    EXPECT_FLOAT_EQ(list->GetCellSize_byIndex(s.i), s.size) << s.i;
    EXPECT_FLOAT_EQ(list->GetSomeCellSize_byIndex(s.i), s.before) << s.i;
  }
  EXPECT_FLOAT_EQ(list->GetAllCellSize(), 500);
  // The guess trunc(pos / 100) is walked back here (items 1 and 2 are longer than the guess).
  for (const auto& [pos, item] : std::vector<std::pair<float, int32_t>>{
           {-30, 1}, {0, 1}, {150, 1}, {250, 2}, {420, 3}, {460, 4}, {499, 4}, {600, 1}}) {
    // The items end at 200, 400, 450 and 500, so 420 falls in item 3 and 460 in item 4. An offset
    // beyond the content, such as 600, answers item 1 and not the last item.
    EXPECT_EQ(list->GetCellIndex_byPostion(pos), item) << pos;
  }
  list->set_Max_Index(2);
  EXPECT_FLOAT_EQ(list->GetAllCellSize(), 500) << "the whole list, whatever the count";
  EXPECT_FLOAT_EQ(list->GetSomeCellSize_byIndex(3), 0) << "past the count";
  // A list shorter than the count: the missing items have no length, and the walk over them ends.
  list->set_All_Cell_Size_List({{0, 100}});
  list->set_Max_Index(2'000'000'000);
  // The guess here is around item 10,000,000, within the count but far past the single size in the
  // list. The search must end in reasonable time and without reading outside the list.
  EXPECT_EQ(list->GetCellIndex_byPostion(1e9f), 1);
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the division
  // result is truncated.
  EXPECT_EQ(list->GetCellIndex_byPostion(NAN), 1);
}

TEST_F(ScrollListTest, AddCellKeepsAtMostNumPlusOneEntries) {
  MakeList(Movement::Vertical);
  struct Case {
    size_t before;
    int32_t num;
    size_t after;
    float first;  // y of the first entry afterwards
  };
  // Four entries with num 3 lose the first and gain one, staying at four; with num 4 nothing is
  // dropped and the list grows to five. The pair {0, -1} satisfies "more than num" while the list
  // is empty, so the removal must also check that there is an entry to remove.
  for (const auto& c : std::vector<Case>{{4, 3, 4, 2}, {4, 4, 5, 1}, {0, -1, 1, 99}, {1, 0, 1, 99}}) {
    std::vector<Vector2> sizes;
    // Entries are numbered from 1 in y, which makes the first survivor tell whether the oldest one
    // was dropped.
    for (size_t k = 1; k <= c.before; ++k) sizes.push_back({0, static_cast<float>(k)});
    list->set_All_Cell_Size_List(sizes);
    list->AddCell({0, 99}, c.num);
    ASSERT_EQ(list->all_cell_size_list.size(), c.after) << c.before << " entries, num " << c.num;
    EXPECT_FLOAT_EQ(list->all_cell_size_list.front().y, c.first);
    EXPECT_FLOAT_EQ(list->all_cell_size_list.back().y, 99);
  }
}

// --- Drags.

TEST_F(ScrollListTest, ADragRecyclesAtMostOneCellPerFrameAndCatchesUpWhileThePointerStays) {
  struct Frame {
    float pointer;  // offset from the press point along the scroll direction
    std::vector<int32_t> filled;
    int32_t first;
  };
  // Forward 3.5 cells in one frame, then back past the press point.
  const std::vector<Frame> frames = {{350, {9}, 2},  {350, {10}, 3}, {350, {11}, 4}, {350, {}, 4},
                                     {-50, {2}, 3}, {-50, {1}, 2},  {-50, {}, 2}};
  // At 350 the wanted first item is trunc(3.5) + 1 = 4, reached in three steps that fill F + P +
  // N: 9, 10 and 11. Going back fills F - N: 2, then 1. F then stays at 2 although the content is
  // before its start, because a further step would need item 0.
  for (const Movement movement : {Movement::Vertical, Movement::Horizontal}) {
    SCOPED_TRACE(movement == Movement::Vertical ? "vertical" : "horizontal");
    MakeList(movement);
    SetUpList(100);
    TakeFills();
    // Horizontally the content moves left to go forward.
    const float forward = movement == Movement::Vertical ? 1 : -1;
    // The pointer must be in place before the press, since the press records it as the origin from
    // which the drag distance is measured.
    Point(0);
    list->Press(true);
    for (size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE(f);
      Point(forward * frames[f].pointer);
      world().Step();
      // The content reaches the pointer at once even while the ring is still several steps behind;
      // the recycling lags, not the motion.
      EXPECT_FLOAT_EQ(Offset(), frames[f].pointer) << "one to one in screen pixels";
      EXPECT_EQ(TakeFills(), frames[f].filled);
      EXPECT_EQ(list->Cur_Index(), frames[f].first);
      // Checked after every frame, because the slot rule must hold during the catch-up as well as
      // at its end.
      ExpectRingShowsItsItems(100);
    }
    EXPECT_EQ(Spring(), nullptr) << "a drag has no bound";
    world().DestroyImmediate(listObject);
  }
}

TEST_F(ScrollListTest, AReleaseGlidesAfterAShortDragAndSpringsBackFromBeyondAnEnd) {
  struct Case {
    const char* what;
    int32_t items;
    float drag;
    int frames;
    bool glides;
    bool springs;
    float springOffset;  // the spring's target as an offset D
  };
  const std::vector<Case> cases = {
      {"inside, quick", 100, 200, 1, true, false, 0},
      {"inside, slow", 100, 200, 6, false, false, 0},
      {"before the first item", 100, -120, 1, false, true, 0},
      {"beyond the last item", 10, 600, 1, false, true, 500},
      {"content shorter than the window", 3, 40, 1, false, true, 0},
      {"short content pulled back", 3, -40, 1, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeList(Movement::Vertical);
    SetUpList(c.items);
    Point(0);
    list->Press(true);
    Point(c.drag);
    // A frame lasts 0.1 s, so six frames make a drag of about 0.6 s, longer than MaxDragTime
    // (0.5), and no glide follows. One frame is well within it.
    world().RunFrames(c.frames);
    list->Press(false);
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(list->isGliding(), c.glides);
    const auto spring = Spring();
    // The spring may not exist at all when nothing has gone past a bound, so its absence counts as
    // not springing.
    EXPECT_EQ(spring && spring->enabled(), c.springs);
    if (c.springs && spring) {
      EXPECT_FLOAT_EQ(spring->strength, 13);
      // Offsets count from the rest position (7, 11): ten items end at 10 × 100 - 500 = 500, which
      // puts the target at y = 511. Three items are shorter than the window, so both directions
      // lead back to y = 11.
      EXPECT_EQ(spring->target, Vector3(7, 11 + c.springOffset, 0));
      world().RunFrames(20);
      // The comparison is almost exact, so the spring has to set the content onto its target at
      // the end; merely approaching it would leave a remainder.
      EXPECT_FLOAT_EQ(Offset(), c.springOffset) << "lands on its target";
      EXPECT_FALSE(list->isGliding());
    }
    world().DestroyImmediate(listObject);
  }
}

TEST_F(ScrollListTest, AGlideSlowsDownLinearlyForHalfASecondOrStopsAtABound) {
  MakeList(Movement::Vertical);
  SetUpList(100);
  Point(0);
  list->Press(true);
  Point(200);
  world().Step();
  list->Press(false);
  // Each frame Speed × dragoffset × (1 - 2t): 0.05 × 200 × 0.8, 0.6, 0.4, 0.2, then it ends at t = 0.5.
  for (const float expected : {208.0f, 214.0f, 218.0f, 220.0f, 220.0f}) {
    world().Step();
    EXPECT_NEAR(Offset(), expected, 1e-3);
  }
  EXPECT_FALSE(list->isGliding());

  // Seven items end at D = 200: the first glide step passes it and a spring to the end takes over.
  world().DestroyImmediate(listObject);
  MakeList(Movement::Vertical);
  SetUpList(7);
  Point(0);
  list->Press(true);
  // 195 is still inside the end at 200, so the release starts a glide and not a spring.
  Point(195);
  world().Step();
  list->Press(false);
  ASSERT_TRUE(list->isGliding());
  world().Step();
  // The step adds 0.05 × 195 × 0.8 = 7.8 and is not clamped at 200. The content overshoots by 2.8,
  // and the spring brings it back.
  EXPECT_NEAR(Offset(), 202.8f, 1e-3);
  EXPECT_FALSE(list->isGliding());
  ASSERT_TRUE(Spring());
  EXPECT_EQ(Spring()->target, Vector3(7, 211, 0));
  EXPECT_FLOAT_EQ(Spring()->strength, 13);
}

TEST_F(ScrollListTest, TheWheelAddsImpulsesInOneDirectionAndSpringsSoftlyFromABound) {
  struct Case {
    const char* what;
    int32_t items;
    float start;  // offset D before the wheel
    std::vector<float> steps;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*prepare)(UISimpleScrollView&);
    std::vector<float> offsets;  // D after each frame
    bool springs;                // to the start, strength 5
  };
  const auto none = [](UISimpleScrollView&) {};
  const std::vector<Case> cases = {
      // mScroll × (1 - 2t) × 30: 4 × 0.8 × 30, then 4 × 0.6 × 30.
      {"two steps forward add up", 100, 0, {1, 1}, none, {96, 168}, false},
      {"a step back starts anew", 100, 1000, {1, -1}, none, {952, 916}, false},
      {"switched off", 100, 0, {1}, [](UISimpleScrollView& l) { l.scrollWheelFactor = 0; }, {0}, false},
      {"disabled", 100, 0, {1}, [](UISimpleScrollView& l) { l.set_enabled(false); }, {0}, false},
      {"inactive", 100, 0, {1}, [](UISimpleScrollView& l) { l.gameObject()->SetActive(false); }, {0}, false},
      {"before the first item", 100, 0, {-1}, none, {-48}, true},
      {"short content rests at its start", 3, 0, {1}, none, {48}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeList(Movement::Vertical);
    SetUpList(c.items);
    ScrollTo(c.start);
    // Done after the positioning, so that only the wheel meets the changed state.
    c.prepare(*list);
    // All steps arrive before the first frame. Two steps of 1 with factor 2 sum to 4. After a
    // reversal only the new -2 counts, moving 48 and then 36 back from 1000; if opposite impulses
    // were summed they would cancel and the content would stay still.
    for (const float step : c.steps) list->Scroll(step);
    for (const float offset : c.offsets) {
      world().Step();
      EXPECT_NEAR(Offset(), offset, 1e-3);
    }
    const auto spring = Spring();
    EXPECT_EQ(spring && spring->enabled(), c.springs);
    if (c.springs && spring) {
      EXPECT_EQ(spring->target, kRest);
      EXPECT_FLOAT_EQ(spring->strength, 5);
      // The wheel motion must end when the spring takes over, or both would move the content in
      // the following frames.
      EXPECT_FALSE(list->isWheelMoving());
    }
    world().DestroyImmediate(listObject);
  }
}

TEST_F(ScrollListTest, APressOrAWheelStepStopsARunningSpring) {
  MakeList(Movement::Vertical);
  SetUpList(100);
  for (const bool wheel : {false, true}) {
    Point(0);
    list->Press(true);
    Point(-100);
    world().Step();
    list->Press(false);
    // Precondition of the check below: without a running spring the press or wheel step would have
    // nothing to stop.
    ASSERT_TRUE(Spring()->enabled());
    if (wheel) list->Scroll(1);
    else list->Press(true);
    // No frame passes in between, so the stop has to happen inside the call itself. The component
    // remains and is only disabled.
    EXPECT_FALSE(Spring()->enabled()) << (wheel ? "wheel" : "press");
    list->Press(false);
    // Mode 3 brings the content back to its start, so the second pass, on the same list, again
    // begins at offset 0.
    list->UpdateAllContentInfo(100, 3);
  }
}

// --- Refills.

TEST_F(ScrollListTest, ARefillGoesToTheStartTheEndOrStaysAndFillsTheRingsRange) {
  struct Case {
    int32_t items;
    int32_t mode;
    int32_t curIndex;
    float before;  // offset D before the refill
    float after;
    int32_t first;
    std::vector<int32_t> filled;
  };
  const std::vector<Case> cases = {
      {100, 3, 0, 2050, 0, 1, Seq(1, 9)},        // start
      {100, 1, 0, 2050, 2050, 21, Seq(20, 28)},  // current: F = trunc(20.5) + 1, from F - N to F + P + N
      {100, 7, 0, 2050, 2050, 21, Seq(20, 28)},  // any other mode keeps the place
      {100, 2, 0, 0, 9500, 96, Seq(95, 100)},    // end: the last item at the window's end; 101..103 hidden
      {100, 1, 30, 0, 3000, 31, Seq(30, 38)},    // moved to 30 cells first
      {100, 1, 98, 0, 9500, 96, Seq(95, 100)},   // ... which passes the end
      {25, 1, 0, 2050, 2000, 21, Seq(20, 25)},   // fewer items than the place needs: the end
      {3, 1, 0, 2050, 0, 1, Seq(1, 3)},          // content shorter than the window: the start, in any mode
      {3, 2, 0, 2050, 0, 1, Seq(1, 3)},
      {0, 2, 0, 2050, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items, mode " << c.mode << ", index " << c.curIndex << ", at "
                                      << c.before);
    MakeList(Movement::Vertical);
    SetUpList(100);
    ScrollTo(c.before);
    // Drops the fills caused by the scrolling, leaving only those of the refill to compare.
    TakeFills();
    list->UpdateAllContentInfo(c.items, c.mode, c.curIndex);
    EXPECT_FLOAT_EQ(Offset(), c.after);
    EXPECT_EQ(list->Cur_Index(), c.first);
    EXPECT_EQ(TakeFills(), c.filled);
    // A refill may jump many items at once, so cells have to be placed by the slot rule anew; with
    // F = 21 the ring starts at item 20, which belongs in slot 2.
    ExpectRingShowsItsItems(c.items);
    size_t shown = 0;
    // A refill to fewer items must also hide cells that were in use before. With 25 items, the
    // range 20 to 28 leaves three cells without an item.
    for (const auto& cell : content->children()) shown += cell->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.filled.size()) << "every other cell is hidden";
    world().DestroyImmediate(listObject);
  }
}

// --- Scroll bars.

class ScrollBarTest : public ScrollListTest {
 protected:
  std::shared_ptr<widgets::Slider> MakeBar(const char* name) {
    auto object = world().CreateObject(name, listObject);
    auto bar = object->AddComponent<widgets::Slider>();
    bar->foregroundWidget = object->AddComponent<widgets::Widget>();
    return bar;
  }
};

TEST_F(ScrollBarTest, BarsShowWhenTheContentIsLongerThanTheWindowOrAlways) {
  struct Case {
    UISimpleScrollView::ShowCondition condition;
    int32_t items;
    float alpha;
  };
  using Show = UISimpleScrollView::ShowCondition;
  MakeList(Movement::Vertical);
  list->verticalScrollBar = MakeBar("VBar");
  list->horizontalScrollBar = MakeBar("HBar");
  // Five items measure exactly 500, the window's length, and need no bar; six measure 600 and do.
  // Both bars follow the list's own axis, so the horizontal one changes along with the vertical
  // one.
  for (const auto& c : std::vector<Case>{
           {Show::OnlyIfNeeded, 0, 0}, {Show::OnlyIfNeeded, 5, 0}, {Show::OnlyIfNeeded, 6, 1}, {Show::Always, 0, 1}}) {
    // Set before the set-up, because it is the new item count that refreshes the bars.
    list->showScrollBars = c.condition;
    SetUpList(c.items);
    EXPECT_FLOAT_EQ(list->verticalScrollBar->alpha(), c.alpha) << c.items;
    EXPECT_FLOAT_EQ(list->horizontalScrollBar->alpha(), c.alpha) << c.items;
  }
}

TEST_F(ScrollBarTest, TheVerticalBarCatchesTheRingUpAndTheHorizontalOneStepsOnce) {
  MakeList(Movement::Vertical);
  auto bar = list->verticalScrollBar = MakeBar("Bar");
  world().Step();  // the list listens to its bars from its start
  bar->set_value(0.5f);
  EXPECT_FLOAT_EQ(Offset(), 0) << "ignored before set-up";
  // Back to 0 so that the next 0.5 is a real change of value.
  bar->set_value(0);
  SetUpList(100);
  TakeFills();
  // 0.5 × (100 × 100 - 500): 47 cells on, each recycled in the one change.
  bar->set_value(0.5f);
  EXPECT_FLOAT_EQ(Offset(), 4750);
  EXPECT_EQ(TakeFills(), Seq(9, 55));
  EXPECT_EQ(list->Cur_Index(), 48);
  ExpectRingShowsItsItems(100);
  // The offset is 0.25 × 9500 = 2375 and F = trunc(23.75) + 1 = 24. Going from 48 to 24 takes 24
  // backward steps, each filling one cell.
  bar->set_value(0.25f);
  EXPECT_FLOAT_EQ(Offset(), 2375);
  EXPECT_EQ(list->Cur_Index(), 24);
  EXPECT_EQ(TakeFills().size(), 24u);
  ExpectRingShowsItsItems(100);

  // A drag moves the bar, and the bar's change places the content where the drag put it.
  Point(0);
  list->Press(true);
  Point(100);
  world().Step();
  // The drag adds 100 to 2375. The bar is given 2475 / 9500, and its change handler multiplies by
  // the same 9500, so the content ends up where it was; different extents in the two directions
  // would make it jump during a drag.
  EXPECT_FLOAT_EQ(bar->value(), 2475.0f / 9500);
  EXPECT_FLOAT_EQ(Offset(), 2475);
  list->Press(false);

  world().DestroyImmediate(listObject);
  MakeList(Movement::Horizontal);
  auto hbar = list->horizontalScrollBar = MakeBar("Bar");
  world().Step();
  SetUpList(100);
  TakeFills();
  hbar->set_value(0.5f);
  EXPECT_FLOAT_EQ(Offset(), 4750);
  // A horizontal bar change takes a single recycling step: the offset 4750 corresponds to item 48,
  // yet F goes only from 1 to 2 and item 9 is the one fill.
  EXPECT_EQ(TakeFills(), std::vector<int32_t>{9});
  EXPECT_EQ(list->Cur_Index(), 2);
}

TEST_F(ScrollBarTest, WithPerItemSizesTheBarStillMapsOntoTheEqualSizeExtent) {
  MakeList(Movement::Vertical);
  auto bar = list->verticalScrollBar = MakeBar("Bar");
  world().Step();
  list->IsSizeEquel = false;
  list->set_All_Cell_Size_List(std::vector<Vector2>(100, Vector2(200, 50)));
  SetUpList(100);
  bar->set_value(0.5f);
  // The bar uses Cell_Size (100) for its extent even with per-item sizes of 50: 0.5 × 9500 = 4750,
  // where the real lengths would give 0.5 × 4500 = 2250. Changing the extent in one direction only
  // would break the round trip between drag and bar.
  EXPECT_FLOAT_EQ(Offset(), 0.5f * (100 * 100 - 500)) << "not 0.5 × (5000 - 500)";
}

}  // namespace
