/*
 * Drives UpdateManager with hand-picked deltas instead of a real clock, so each main-thread test
 * can say exactly which interval list runs on which tick. Components are registered on a list,
 * Update is called, and the tests then read call counts or the manager's own accumulators. The
 * last two tests cover the background lists instead, where a real thread does the calling and the
 * waits carry time limits so that a hang becomes a failure. The manager is a singleton, so its
 * state must be reset between tests.
 */
#include "client/core/scheduler/update_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <utility>
#include <vector>

#include "client/core/config/base_config.h"
#include "engine/log/engine_log.h"

namespace {

// The call is counted before the hook runs. A hook can therefore test for its first call with
// calls == 1, and a call whose hook throws still counts.
struct Counter : UpdateComponent {
  int calls = 0;
  std::function<void()> onUpdate;
  void update(float, float, float) override {
    ++calls;
    if (onUpdate) onUpdate();
  }
};

// The manager reference is bound when the fixture is built, so a test that resets the singleton
// itself has to fetch the instance again.
class UpdateManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { UpdateManager::ResetStatics(); }
  UpdateManager& manager = UpdateManager::Instance();
};

TEST_F(UpdateManagerTest, IntervalListsRunWhenTheirAccumulatorPassesTheInterval) {
  struct Case {
    std::vector<float> ticks;
    UPDATE_SPACE space;
    std::vector<int> callsAfterEachTick;
  };
  // The third delta feeds the accumulators. 0.25 + 0.25 is exactly 0.5 in binary, so the
  // half-second row really tests equality, and its third tick reaches 0.75 and runs. In the
  // long-frame row 2.5 leaves 0.5, and 0.5 + 0.6 = 1.1 passes the second again.
  const std::vector<Case> cases = {
      // 0.06 s ticks: 0.12 > 0.1 runs (keeps 0.02), 0.08 does not, 0.14 runs (keeps 0.04).
      {{0.06f, 0.06f, 0.06f, 0.06f}, UPDATE_SPACE::TENTH, {0, 1, 1, 2}},
      {{0.25f, 0.25f, 0.25f}, UPDATE_SPACE::HALF_SECOND, {0, 0, 1}},  // exactly 0.5 waits (strictly greater)
      {{1.0f, 0.01f}, UPDATE_SPACE::SECOND, {0, 1}},
      {{2.5f, 0.6f}, UPDATE_SPACE::SECOND, {1, 2}},  // a long frame runs the list once and keeps 0.5
      {{0.016f, 0.016f}, UPDATE_SPACE::NONE, {1, 2}},
  };
  for (const auto& c : cases) {
    // Time left over from one case would shift the ticks of the next, so each case starts on a
    // fresh instance.
    UpdateManager::ResetStatics();
    auto& m = UpdateManager::Instance();
    auto counter = std::make_shared<Counter>();
    m.AddUpdateComponent(counter, c.space);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      m.Update(0.016f, 0.02f, c.ticks[i]);
      EXPECT_EQ(counter->calls, c.callsAfterEachTick[i]) << "space " << static_cast<int>(c.space) << " tick " << i;
    }
  }
}

TEST_F(UpdateManagerTest, OneLongTickRunsEachIntervalListOnceAndKeepsTheRemainder) {
  std::vector<std::shared_ptr<Counter>> counters;
  for (auto space : {UPDATE_SPACE::TENTH, UPDATE_SPACE::HALF_SECOND, UPDATE_SPACE::SECOND, UPDATE_SPACE::MINUTE}) {
    counters.push_back(std::make_shared<Counter>());
    manager.AddUpdateComponent(counters.back(), space);
  }
  manager.Update(0, 0, 125.0f);
  for (const auto& c : counters) EXPECT_EQ(c->calls, 1);
  // 125 s holds two whole minutes, and both are dropped: 125 - 120 = 5. Taking off a single
  // interval would leave 65 and run the list again on the next tick.
  EXPECT_NEAR(manager.minuteTimes, 5.0f, 1e-4f);
}

TEST_F(UpdateManagerTest, DeltasArePassedUnchangedToEveryList) {
  struct Probe : UpdateComponent {
    float d = 0, f = 0, r = 0;
    void update(float dt, float fdt, float rdt) override { d = dt, f = fdt, r = rdt; }
  };
  auto probe = std::make_shared<Probe>();
  manager.AddUpdateComponent(probe, UPDATE_SPACE::SECOND);
  // The 1.5 both makes the one-second list due and reaches the component as it is, not cut to the
  // interval of 1.
  manager.Update(0.5f, 0.02f, 1.5f);
  EXPECT_FLOAT_EQ(probe->d, 0.5f);
  EXPECT_FLOAT_EQ(probe->f, 0.02f);
  EXPECT_FLOAT_EQ(probe->r, 1.5f);
}

TEST_F(UpdateManagerTest, SelfRemovalSkipsTheNextEntryUntilTheNextWalk) {
  auto first = std::make_shared<Counter>();
  auto second = std::make_shared<Counter>();
  // Captured by reference, because a copied shared_ptr inside the component's own hook would keep
  // the component alive for good.
  first->onUpdate = [&] { manager.DelUpdateComponent(first.get(), UPDATE_SPACE::SECOND); };
  manager.AddUpdateComponent(first, UPDATE_SPACE::SECOND);
  manager.AddUpdateComponent(second, UPDATE_SPACE::SECOND);
  // Once first has removed itself, second moves up into its place while the walk goes on to the
  // following position, so second misses this tick. The next tick finds it at the front.
  manager.Update(0, 0, 1.1f);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
  manager.Update(0, 0, 1.1f);
  EXPECT_EQ(second->calls, 1);
}

TEST_F(UpdateManagerTest, ComponentAddedDuringTheWalkIsCalledInIt) {
  auto late = std::make_shared<Counter>();
  auto adder = std::make_shared<Counter>();
  adder->onUpdate = [&] {
    // Adding to the list that is being walked must be allowed, and the new entry is reached before
    // the same walk ends.
    if (adder->calls == 1) manager.AddUpdateComponent(late, UPDATE_SPACE::NONE);
  };
  manager.AddUpdateComponent(adder, UPDATE_SPACE::NONE);
  manager.Update(0, 0, 0.01f);
  EXPECT_EQ(late->calls, 1);
}

TEST_F(UpdateManagerTest, RegistrationRules) {
  auto counter = std::make_shared<Counter>();
  // The lists are numbered 0 to 4, so 5 and -1 fall just outside at either end. Such a
  // registration is dropped without an error.
  manager.AddUpdateComponent(counter, static_cast<UPDATE_SPACE>(5));
  manager.AddUpdateComponent(counter, static_cast<UPDATE_SPACE>(-1));
  for (int s = 0; s < 5; ++s) EXPECT_EQ(manager.ListSize(static_cast<UPDATE_SPACE>(s)), 0u);

  manager.AddUpdateComponent(counter, UPDATE_SPACE::NONE);
  manager.AddUpdateComponent(counter, UPDATE_SPACE::NONE);  // twice on one list
  manager.Update(0, 0, 0.01f);
  EXPECT_EQ(counter->calls, 2);
  manager.DelUpdateComponent(counter.get(), UPDATE_SPACE::NONE);  // first occurrence only
  EXPECT_EQ(manager.ListSize(UPDATE_SPACE::NONE), 1u);
  // A null pointer matches no entry, so the remaining registration stays.
  manager.DelUpdateComponent(nullptr, UPDATE_SPACE::NONE);
  EXPECT_EQ(manager.ListSize(UPDATE_SPACE::NONE), 1u);

  // A component that has gone away is passed over.
  auto gone = std::make_shared<Counter>();
  manager.AddUpdateComponent(gone, UPDATE_SPACE::NONE);
  gone.reset();
  // Of the two registrations of counter one is left, so this tick adds one call to the earlier
  // two.
  manager.Update(0, 0, 0.01f);
  EXPECT_EQ(counter->calls, 3);
}

TEST_F(UpdateManagerTest, AFailingUpdateEndsTheTickAndItsListRunsAgainNextTick) {
  auto failing = std::make_shared<Counter>();
  auto minute = std::make_shared<Counter>();
  failing->onUpdate = [] { throw std::runtime_error("bad"); };
  manager.AddUpdateComponent(failing, UPDATE_SPACE::SECOND);
  manager.AddUpdateComponent(minute, UPDATE_SPACE::MINUTE);
  // 61 s makes both lists due, and the exception leaves Update before the minute list has its
  // turn.
  EXPECT_THROW(manager.Update(0, 0, 61.0f), std::runtime_error);
  EXPECT_EQ(minute->calls, 0);
  EXPECT_GT(manager.secondTimes, 1.0f);  // kept, so the list runs again
  failing->onUpdate = nullptr;
  // 0.01 s alone makes neither list due. Both run because the 61 s were already in their
  // accumulators when the exception was thrown, which gives the failing component its second call
  // and the minute component its first.
  manager.Update(0, 0, 0.01f);
  EXPECT_EQ(failing->calls, 2);
  EXPECT_EQ(minute->calls, 1);
}

TEST_F(UpdateManagerTest, BackgroundFailureIsHandedToTheMainThreadAndLoggedWhenVerbose) {
  // Starts with an empty log, so a match found at the end comes from this test.
  engine::EngineLog::Reset();
  std::atomic<bool> failed{false};
  struct Failing : UpdateComponent {
    std::atomic<bool>* failed;
    void update(float, float, float) override {
      failed->store(true);
      throw std::runtime_error("background broke");
    }
  };
  auto component = std::make_shared<Failing>();
  component->failed = &failed;
  manager.ThreadSleepTime = 1;
  manager.AddUpdateComponent_Thread(component, UPDATE_SPACE::NONE);
  // The message is posted by another thread, so the test polls for it and gives up after 30 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!manager.errorMSGFromThread() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(manager.errorMSGFromThread());
  // rfind with position 0 is a starts-with check: the exception's text must come first, and more
  // may follow it.
  EXPECT_EQ(manager.errorMSGFromThread()->rfind("background broke", 0), 0u);
  // Taken off before the flag is tested, because further failing passes could post a new message
  // after Update has cleared the old one.
  manager.DelUpdateComponent_Thread(component.get(), UPDATE_SPACE::NONE);

  BaseConfig::debugOutPut = false;
  manager.Update(0, 0, 0.01f);
  EXPECT_TRUE(manager.errorMSGFromThread());  // stays while the verbose flag is off
  BaseConfig::debugOutPut = true;
  manager.Update(0, 0, 0.01f);
  // The flag is static and outlives the test, so it is put back at once.
  BaseConfig::debugOutPut = false;
  EXPECT_FALSE(manager.errorMSGFromThread());
  bool logged = false;
  for (const auto& m : engine::EngineLog::Recent()) logged |= m.condition.find("background broke") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(UpdateManagerTest, DestructionStopsTheBackgroundThreadPromptly) {
  struct Signal : UpdateComponent {
    std::promise<void> ran;
    bool once = false;
    void update(float, float, float) override {
      // A promise can be fulfilled only once and a second set_value throws, so later passes must
      // skip it.
      if (!std::exchange(once, true)) ran.set_value();
    }
  };
  manager.ThreadSleepTime = 3'600'000;  // after this pass the thread sleeps an hour
  auto signal = std::make_shared<Signal>();
  auto ran = signal->ran.get_future();
  manager.AddUpdateComponent_Thread(signal, UPDATE_SPACE::NONE);
  ASSERT_EQ(ran.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  // The reset runs on its own thread so that the test can put a time limit on it.
  auto reset = std::async(std::launch::async, [] { UpdateManager::ResetStatics(); });
  EXPECT_EQ(reset.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the hour's sleep was not cut";
}

}  // namespace
