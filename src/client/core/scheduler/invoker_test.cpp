/*
 * Tests the delayed calls, the shared task hosts and the small component helpers against a world
 * whose clock moves only when a test steps or advances it. Delays can therefore be checked to the
 * frame without real waiting. The calls append to `ran`, so its contents show which ones ran and
 * in what order. The statics are reset after each test, because they would otherwise carry hosts
 * of one world into the next.
 */
#include "client/core/scheduler/invoker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/scheduler/component_utilities.h"
#include "client/core/scheduler/update_time_state.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace {

class InvokerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::EngineLog::Reset(); }
  // Runs before the members are destroyed, so the static handles are released while `world` still
  // exists.
  void TearDown() override {
    Invoker::ResetStatics();
    CommonsTaskHosts::ResetStatics();
    UpdateTimeState::ResetStatics();
  }
  engine::World world;  // virtual clock, 1/60 s per frame
  std::vector<std::string> ran;
};

TEST_F(InvokerTest, ZeroDelayRunsInsideTheCallAndAPositiveDelayWaitsForRealTime) {
  auto invoker = Invoker::Instance();
  invoker->Invoke([&] { ran.push_back("now"); }, 0);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});

  invoker->Invoke([&] { ran.push_back("later"); }, 0.5f);
  // 29 frames come to about 0.483 s and the two more below to about 0.517 s, on either side of the
  // 0.5 s delay.
  world.RunFrames(29);  // 29/60 s: not yet
  EXPECT_EQ(ran.size(), 1u);
  world.RunFrames(2);  // past 0.5 s of real time
  EXPECT_EQ(ran.back(), "later");
  EXPECT_EQ(invoker->pendingCount(), 0u);
}

TEST_F(InvokerTest, EntriesDueInOneFrameAllRunInTheOrderTheyWereAdded) {
  auto invoker = Invoker::Instance();
  invoker->Invoke([&] { ran.push_back("first, due later"); }, 0.3f);
  invoker->Invoke([&] { ran.push_back("second, due sooner"); }, 0.1f);
  invoker->Invoke(
      [&](const std::vector<std::any>& p) { ran.push_back("third " + std::any_cast<std::string>(p.at(0))); }, 0.2f,
      {std::string("with param")});
  // One jump past all three due times makes a single step find them all due, so the result shows
  // list order, not order of due time.
  engine::World::Current().virtualClock()->Advance(1.0);
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first, due later", "second, due sooner", "third with param"}));
}

TEST_F(InvokerTest, AFailingCallIsLoggedAndTheOthersRun) {
  auto invoker = Invoker::Instance();
  // Added first, so its exception is thrown before the entry that must still run; ten frames,
  // about 0.167 s, pass both delays.
  invoker->Invoke([] { throw std::runtime_error("delayed failure"); }, 0.1f);
  invoker->Invoke([&] { ran.push_back("ok"); }, 0.1f);
  world.RunFrames(10);
  EXPECT_EQ(ran, std::vector<std::string>{"ok"});
  // The failure's text followed directly by the native trace, with files and lines.
  bool logged = false;
  for (const auto& m : engine::EngineLog::Recent()) {
    logged |= m.condition.find("delayed failure堆栈信息\r\n\r\n FileName : ") != std::string::npos &&
              m.condition.find("invoker.cpp") != std::string::npos;
  }
  EXPECT_TRUE(logged) << engine::EngineLog::Recent().at(0).condition;
}

TEST_F(InvokerTest, ANewInvokerIsMadeWhenTheOldOneIsDestroyed) {
  auto first = Invoker::Instance();
  first->Invoke([&] { ran.push_back("lost"); }, 0.1f);
  // `first` still holds the component here, so the check for a live object, not a null handle, is
  // what leads to a new one.
  world.DestroyImmediate(first->gameObject());
  auto second = Invoker::Instance();
  EXPECT_NE(first, second);
  EXPECT_EQ(second->gameObject()->name(), "Invoker");
  // 20 frames are about 0.333 s, well past the 0.1 s delay, so the call would have shown up had it
  // been carried over to the new component.
  world.RunFrames(20);
  EXPECT_TRUE(ran.empty());
}

// Never finishes by itself: it counts once when started and once per frame after that, which makes
// it a probe for whether a task is still running.
engine::Task Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(InvokerTest, TaskHostsAndStopCoroutineWithoutArguments) {
  int ticks = 0;
  auto other = world.CreateObject("other")->AddComponent<NullBehaviour>();
  auto handle = CommonsTaskHosts::StartCoroutine(Ticker(&ticks), other.get());
  EXPECT_EQ(handle->host(), CommonsTaskHosts::CoroutineBehaviour());  // the component does not choose the host
  EXPECT_EQ(world.Find("CoroutineBehaviour"), CommonsTaskHosts::CoroutineBehaviour()->gameObject());

  int collections = 0;
  CommonsTaskHosts::fullCollectionHook = [&] { ++collections; };
  Invoker::Instance()->Invoke([&] { ran.push_back("dropped"); }, 0.1f);
  CommonsTaskHosts::StopCoroutine();
  world.RunFrames(10);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(collections, 1);
  // One tick at the start plus one for each of the ten frames.
  EXPECT_EQ(ticks, 11);  // running tasks go on

  // A destroyed host is made again on next use.
  auto firstHost = CommonsTaskHosts::PurchaseBehaviour();
  world.DestroyImmediate(firstHost->gameObject());
  EXPECT_NE(CommonsTaskHosts::PurchaseBehaviour(), firstHost);
  auto purchase = CommonsTaskHosts::StartPurchaseCoroutine(Ticker(&ticks));
  CommonsTaskHosts::StopPurchaseCoroutine();
  EXPECT_TRUE(purchase->isDone());
  // The second request comes from StopPurchaseCoroutine; destroying and remaking the host added
  // none.
  EXPECT_EQ(collections, 2);
}

TEST_F(InvokerTest, SmallComponentUtilities) {
  auto object = world.CreateObject("go");
  struct Watch : engine::WenkBehaviour {
    int disables = 0;
    void OnDisable() override { ++disables; }
  };
  auto watch = object->AddComponent<Watch>();
  ExtendScript::SetActive2(object.get(), true);  // same state: nothing happens
  EXPECT_EQ(watch->disables, 0);
  ExtendScript::SetActive2(object.get(), false);
  EXPECT_EQ(watch->disables, 1);

  auto cached = world.CreateObject("cached")->AddComponent<CachedWenkBehaviour>();
  // The fields are filled as soon as AddComponent returns, with no frame stepped in between.
  EXPECT_EQ(cached->CachedGameObject, cached->gameObject());
  EXPECT_EQ(cached->CachedTransform, cached->transform());

  auto& timing = UpdateTimeState::Instance();
  timing.Reset();
  world.Step();
  // 100 and -1 lie outside the array and must leave every slot at 0; index 3 is then accepted and
  // gets a cost above 0.
  timing.Record(100);
  timing.Record(-1);
  for (float cost : timing.fCostArr) EXPECT_EQ(cost, 0.0f);
  timing.Record(3);
  EXPECT_GT(timing.fCostArr[3], 0.0f);
}

}  // namespace
