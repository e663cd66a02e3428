#include "engine/tasks/task.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {
namespace {

class Host : public WenkBehaviour {};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override { EngineLog::Reset(); }
  World world;  // virtual clock: 1/60 s per frame
  std::shared_ptr<Host> host = world.CreateObject("host")->AddComponent<Host>();
};

Task WaitSeconds(float seconds, int* stage) {
  *stage = 1;
  co_await WaitForSeconds{seconds};
  *stage = 2;
}

TEST_F(TaskTest, WaitsScaledSecondsOnTheVirtualClock) {
  int stage = 0;
  host->StartCoroutine(WaitSeconds(2.0f, &stage));
  EXPECT_EQ(stage, 1);  // runs to its first wait at once
  world.RunFrames(119);
  EXPECT_EQ(stage, 1);
  world.RunFrames(1);  // 120 frames = 2 s
  EXPECT_EQ(stage, 2);
}

TEST_F(TaskTest, TimeScaleSlowsGameTimeButNotRealTime) {
  world.set_timeScale(0.5f);
  int scaled = 0;
  int real = 0;
  auto realTask = [](int* stage) -> Task {
    *stage = 1;
    co_await WaitForSecondsRealtime{1.0f};
    *stage = 2;
  };
  host->StartCoroutine(WaitSeconds(1.0f, &scaled));
  host->StartCoroutine(realTask(&real));
  world.RunFrames(61);
  EXPECT_EQ(real, 2);
  EXPECT_EQ(scaled, 1);
  world.RunFrames(60);
  EXPECT_EQ(scaled, 2);
}

TEST_F(TaskTest, FramesPredicatesNestedTasksAndOperations) {
  std::vector<std::string> log;
  bool gate = false;
  struct Operation : AsyncOperation {
    void Finish() { MarkDone(); }
  };
  auto operation = std::make_shared<Operation>();
  auto child = [](std::vector<std::string>* log) -> Task {
    co_await WaitFrames{2};
    log->push_back("child");
  };
  auto parent = [&](std::vector<std::string>* log) -> Task {
    co_await WaitUntil{[&] { return gate; }};
    log->push_back("gate");
    co_await child(log);
    log->push_back("after child");
    co_await operation;
    log->push_back("operation");
  };
  host->StartCoroutine(parent(&log));
  world.RunFrames(3);
  EXPECT_TRUE(log.empty());
  gate = true;
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"gate"});
  world.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"gate", "child", "after child"}));
  operation->Finish();
  world.Step();
  EXPECT_EQ(log.back(), "operation");
}

// A task that waits for another goes on in the pass in which that one ends, wherever the two stand in the
// world's list; an operation's waiter has no such lag to lose, it is woken by the frame's check.
TEST_F(TaskTest, AWaiterGoesOnInThePassInWhichItsTaskEnds) {
  struct Operation : AsyncOperation {
    void Finish() { MarkDone(); }
  };
  auto operation = std::make_shared<Operation>();
  std::vector<std::string> log;
  auto leaf = [](std::shared_ptr<Operation> op, std::vector<std::string>* log) -> Task {
    co_await op;
    log->push_back("leaf");
  };
  auto middle = [&](std::vector<std::string>* log) -> Task {
    co_await leaf(operation, log);
    log->push_back("middle");
  };
  auto outer = [&](std::vector<std::string>* log) -> Task {
    co_await middle(log);
    log->push_back("outer");
  };
  std::shared_ptr<Coroutine> started;
  auto watcher = [](std::shared_ptr<Coroutine>* task, std::vector<std::string>* log) -> Task {
    co_await *task;
    log->push_back("watcher");
  };
  started = host->StartCoroutine(outer(&log));  // outer, middle and leaf stand in the list in that order
  host->StartCoroutine(watcher(&started, &log));
  world.RunFrames(2);
  EXPECT_TRUE(log.empty());
  operation->Finish();
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"leaf", "middle", "outer", "watcher"}));
}

// A signal's waiters go on in the pass in which it is notified; NotifyOne takes them in the order they
// began to wait, and one whose condition does not hold yet stays waiting for the next notice. Without a
// notice, the condition is still looked at once per frame.
TEST_F(TaskTest, ASignalWakesItsWaitersInThePassOfTheNotice) {
  TaskSignal signal;
  int tokens = 0;
  std::vector<std::string> log;
  auto taker = [&](std::string name) -> Task {
    auto available = [&] { return tokens > 0; };
    while (!available()) co_await signal.Until(available);
    --tokens;
    log.push_back(name);
  };
  auto giver = [&](int frames, int count, bool one) -> Task {
    co_await WaitFrames{frames};
    tokens += count;
    if (one) {
      for (int i = 0; i < count; ++i) signal.NotifyOne();
    } else {
      signal.NotifyAll();
    }
    log.push_back("given");
  };
  // The takers stand before the givers in the list: without the notice they would go on a frame later.
  for (const char* name : {"a", "b", "c", "d"}) host->StartCoroutine(taker(name));
  host->StartCoroutine(giver(1, 2, /*one=*/true));
  host->StartCoroutine(giver(2, 1, /*one=*/false));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"given", "a", "b"}));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"given", "a", "b", "given", "c"}));
  tokens = 1;  // no notice: the frame's check finds it
  world.Step();
  EXPECT_EQ(log.back(), "d");
}

Task Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(TaskTest, TasksStopWithTheirHost) {
  int whileDeactivated = 0;
  int whileDestroyed = 0;
  int whileDisabled = 0;
  auto second = world.CreateObject("second")->AddComponent<Host>();
  auto third = world.CreateObject("third")->AddComponent<Host>();
  host->StartCoroutine(Forever(&whileDeactivated));
  second->StartCoroutine(Forever(&whileDestroyed));
  third->StartCoroutine(Forever(&whileDisabled));
  world.RunFrames(2);

  host->gameObject()->SetActive(false);
  world.DestroyImmediate(second->gameObject());
  third->set_enabled(false);  // disabling a component does not stop its tasks
  const int a = whileDeactivated, b = whileDestroyed, c = whileDisabled;
  world.RunFrames(3);
  EXPECT_EQ(whileDeactivated, a);
  EXPECT_EQ(whileDestroyed, b);
  EXPECT_EQ(whileDisabled, c + 3);
  EXPECT_EQ(host->runningCoroutineCount(), 0u);

  // An inactive host refuses new tasks.
  EXPECT_EQ(host->StartCoroutine(Forever(&whileDeactivated)), nullptr);
}

TEST_F(TaskTest, StopFromInsideAndFromOutside) {
  int ticks = 0;
  auto handle = host->StartCoroutine(Forever(&ticks));
  world.RunFrames(2);
  host->StopCoroutine(handle);
  EXPECT_TRUE(handle->isDone());
  world.RunFrames(2);
  EXPECT_EQ(ticks, 3);

  std::shared_ptr<Coroutine> self;
  auto selfStopping = [](std::shared_ptr<Coroutine>* me, int* n) -> Task {
    for (;;) {
      ++*n;
      if (*n == 2) (*me)->Stop();
      co_await NextFrame{};
    }
  };
  int n = 0;
  self = host->StartCoroutine(selfStopping(&self, &n));
  world.RunFrames(5);
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(self->isDone());
}

TEST_F(TaskTest, AnExceptionEndsOnlyThatTask) {
  auto failing = []() -> Task {
    co_await NextFrame{};
    throw std::runtime_error("task failed");
  };
  int ticks = 0;
  auto bad = host->StartCoroutine(failing());
  host->StartCoroutine(Forever(&ticks));
  world.RunFrames(3);
  EXPECT_TRUE(bad->isDone());
  EXPECT_EQ(ticks, 4);
  bool logged = false;
  for (const auto& m : EngineLog::Recent()) logged |= m.condition == "task failed";
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine
