/*
 * Starts each rolling-number helper from Lua on a real label and checks the end text, the
 * completion call-backs and the error for a bad id. SetUp registers the objects under the ids the
 * Lua calls use, and the virtual clock turns a number of frames into a known time. Call-backs
 * append their names to the Lua table Done, which the first test reads back once the rolls are
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/scripting/utility/lua_utility_test_env.h"
#include "widgets/text/label.h"

namespace {

// Six scene objects with a label each under ids 1 to 6, the label of the first under 7; frames of an eighth
// of a second.
class RollingNumberHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    LuaUtilityTest::SetUp();
    world().virtualClock()->set_frameDelta(0.125);
    // The switch is static and outlives the test, so TearDown puts it back to false.
    BaseConfig::showMillesimal = true;
    for (int32_t id = 1; id <= 6; ++id) {
      auto object = world().CreateObject("counter" + std::to_string(id));
      // Ids start at 1 and the vector at 0, so the label of id n is labels_[n - 1].
      labels_.push_back(object->AddComponent<widgets::Label>());
      Register(object, id);
    }
    // Id 7 holds a label, not a scene object, which gives the error test an id that is filled but
    // of the wrong kind.
    Register(labels_[0], 7);
    Run("Done = {}  function Note(name) return function() Done[#Done + 1] = name end end");
  }
  void TearDown() override {
    BaseConfig::showMillesimal = false;
    LuaUtilityTest::TearDown();
  }

  std::vector<std::shared_ptr<widgets::Label>> labels_;
};

TEST_F(RollingNumberHelpersTest, EachStartRollsItsObjectsLabelToTheTargetAndCallsBackOnce) {
  struct Row {
    const char* call;
    int32_t id;
    const char* text;
  };
  const std::vector<Row> rows = {
      // 64-bit targets stay whole; the "x" flag is on at 1 and off at 2.
      {"StartNumberTick1(1, 0, 9876543210, 0.5, Note('tick1'), 'Gold ', 1)", 1, "Gold x9,876,543,210"},
      {"StartTickWithSuffWenZi(2, 0, 50, 0.5, Note('suffix'), '+', ' coins', 2)", 2, "+50 coins"},
      {"StartNumberTick1RandomNumber(3, 7777, 10, 20, 0.5, Note('random1'), nil, 0)", 3, "7,777"},
      {"StartNumberTick2(4, 5, 1234567, 0.5, Note('tick2'))", 4, "1,234,567"},
      {"StartNumberTick2RandomNumber(5, 9, 1, 5, 0.5, nil)", 5, "9"},
      {"StartNumberTick3(6, 4321, 0.25, 0.5, Note('tick3'))", 6, "4321"},
  };
  for (const Row& row : rows) Run(std::string("LuaUtilityFunction.") + row.call);
  // 40 frames of 0.125 make 5 seconds, well past the longest roll: 0.25 of delay and 0.5 of
  // rolling.
  world().RunFrames(40);
  for (const Row& row : rows) EXPECT_EQ(labels_[static_cast<size_t>(row.id - 1)]->text(), row.text) << row.call;
  // Sorting makes the check independent of the order in which the rolls end. A call-back run twice
  // would show its name twice; the row with nil adds none, hence five names for six rows.
  EXPECT_EQ(Eval("(function() table.sort(Done) return table.concat(Done, ' ') end)()"),
            "random1 suffix tick1 tick2 tick3");
}

TEST_F(RollingNumberHelpersTest, AMissingObjectIsAnErrorForEveryStart) {
  const std::vector<std::string> starts = {
      "StartNumberTick1(ID, 0, 1, 1, nil, '', 0)", "StartTickWithSuffWenZi(ID, 0, 1, 1, nil, '', '', 0)",
      "StartNumberTick1RandomNumber(ID, 1, 0, 1, 1, nil, '', 0)", "StartNumberTick2(ID, 0, 1, 1, nil)",
      "StartNumberTick2RandomNumber(ID, 1, 0, 1, 1, nil)", "StartNumberTick3(ID, 1, 0, 1, nil)"};
  // -1, an unregistered id, and a label where the scene object is meant.
  for (const char* id : {"-1", "40", "7"}) {
    // The loop takes a copy of each string, since replace overwrites the ID placeholder that the
    // next id needs again.
    for (std::string start : starts) {
      start.replace(start.find("ID"), 2, id);
      EXPECT_NE(ErrorOf("LuaUtilityFunction." + start).find("no object under id"), std::string::npos) << start;
    }
  }
  // Two is the count with the label that SetUp added. A start that attached a component before
  // failing on id 7 would raise it.
  EXPECT_EQ(labels_[0]->gameObject()->GetComponents<engine::Component>().size(), 2u) << "nothing was added";
}

}  // namespace
