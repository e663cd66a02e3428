#include "client/core/scheduler/update_manager.h"

#include <cmath>
#include <exception>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "engine/app/application.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;

namespace {
std::unique_ptr<UpdateManager> g_updateManager;

size_t SpaceIndex(UPDATE_SPACE space) { return static_cast<size_t>(space); }

// Runs `list` when `accumulator` has passed `interval`, keeping only the remainder: at most once per tick.
template <typename Walker>
void RunInterval(float& accumulator, float interval, Walker&& walk) {
  if (accumulator > interval) {
    walk();
    accumulator = std::fmod(accumulator, interval);
  }
}
}  // namespace

UpdateManager& UpdateManager::Instance() {
  if (!g_updateManager) g_updateManager = std::make_unique<UpdateManager>();
  return *g_updateManager;
}

void UpdateManager::ResetStatics() { g_updateManager.reset(); }

bool UpdateManager::HasInstance() { return g_updateManager != nullptr; }

UpdateManager::UpdateManager() {
  thread = ThreadManager::GetInstance().StartThread([this](std::stop_token token) { RunBackground(token); });
}

UpdateManager::~UpdateManager() {
  updateFlag.store(false);
  ThreadManager::GetInstance().StopThread(thread);
  thread.reset();  // joins: the stop request has cut its sleep short
}

void UpdateManager::AddUpdateComponent(const std::shared_ptr<UpdateComponent>& component, UPDATE_SPACE space) {
  if (!ValidSpace(space) || !component) return;
  lists_[SpaceIndex(space)].push_back(Entry{component.get(), component});
}

void UpdateManager::DelUpdateComponent(const UpdateComponent* component, UPDATE_SPACE space) {
  if (!ValidSpace(space)) return;
  Remove(lists_[SpaceIndex(space)], component);
}

void UpdateManager::AddUpdateComponent_Thread(const std::shared_ptr<UpdateComponent>& component, UPDATE_SPACE space) {
  if (!ValidSpace(space) || !component) return;
  std::lock_guard lock(threadMutex_);
  threadLists_[SpaceIndex(space)].push_back(Entry{component.get(), component});
}

void UpdateManager::DelUpdateComponent_Thread(const UpdateComponent* component, UPDATE_SPACE space) {
  if (!ValidSpace(space)) return;
  std::lock_guard lock(threadMutex_);
  Remove(threadLists_[SpaceIndex(space)], component);
}

void UpdateManager::Remove(List& list, const UpdateComponent* component) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->identity == component) {
      list.erase(it);
      return;
    }
  }
}

void UpdateManager::Walk(List& list, float deltaTime, float fixedDeltaTime, float realDeltaTime) {
  // By position, reading the length before each step: a component added during the walk is called in it, and
  // one that removes itself moves the next entry into its place, which then waits for the next walk.
  for (size_t i = 0; i < list.size(); ++i) {
    if (auto component = list[i].component.lock()) component->update(deltaTime, fixedDeltaTime, realDeltaTime);
  }
}

void UpdateManager::Update(float deltaTime, float fixedDeltaTime, float realDeltaTime) {
  if (BaseConfig::debugOutPut) {
    std::optional<std::string> error;
    {
      std::lock_guard lock(threadMutex_);
      error = std::exchange(errorMSGFromThread_, std::nullopt);
    }
    if (error && !error->empty()) LogManager::GetInstance().error(*error, std::span<const hx::FormatArg>{});
  }
  tenthTimes += realDeltaTime;
  halfSecondTimes += realDeltaTime;
  secondTimes += realDeltaTime;
  minuteTimes += realDeltaTime;

  // A failing update ends the tick here; the failing list keeps its accumulator and runs again next tick.
  Walk(lists_[SpaceIndex(UPDATE_SPACE::NONE)], deltaTime, fixedDeltaTime, realDeltaTime);
  auto walk = [&](UPDATE_SPACE space) {
    return [&, space] { Walk(lists_[SpaceIndex(space)], deltaTime, fixedDeltaTime, realDeltaTime); };
  };
  RunInterval(tenthTimes, tenthSpace, walk(UPDATE_SPACE::TENTH));
  RunInterval(halfSecondTimes, halfSecondSpace, walk(UPDATE_SPACE::HALF_SECOND));
  RunInterval(secondTimes, secondSpace, walk(UPDATE_SPACE::SECOND));
  RunInterval(minuteTimes, minuteSpace, walk(UPDATE_SPACE::MINUTE));
}

void UpdateManager::BackgroundPass() {
  std::lock_guard lock(threadMutex_);
  const float delta = ThreadSleepDeltaTime.load();
  tenthTimes_thread += delta;
  halfSecondTimes_thread += delta;
  secondTimes_thread += delta;
  minuteTimes_thread += delta;
  try {
    auto walk = [&](UPDATE_SPACE space) {
      return [&, space] { Walk(threadLists_[SpaceIndex(space)], delta, delta, delta); };
    };
    walk(UPDATE_SPACE::NONE)();
    RunInterval(tenthTimes_thread, tenthSpace, walk(UPDATE_SPACE::TENTH));
    RunInterval(halfSecondTimes_thread, halfSecondSpace, walk(UPDATE_SPACE::HALF_SECOND));
    RunInterval(secondTimes_thread, secondSpace, walk(UPDATE_SPACE::SECOND));
    RunInterval(minuteTimes_thread, minuteSpace, walk(UPDATE_SPACE::MINUTE));
  } catch (const std::exception& e) {
    // The rest of the pass is skipped; the main thread logs the text while the verbose flag is set.
    errorMSGFromThread_ = std::string(e.what()) + "    " + hx::ErrorTrace(e);
  } catch (...) {
    errorMSGFromThread_ = std::string("unknown error") + "    ";
  }
}

void UpdateManager::RunBackground(std::stop_token token) {
  while (updateFlag.load() && !token.stop_requested()) {
    BackgroundPass();
    if (!ThreadManager::SleepFor(token, std::chrono::milliseconds(ThreadSleepTime.load()))) break;
  }
}

void UpdateManager::AdaptDeltaTime() {
  engine::World* world = engine::World::TryCurrent();
  const int32_t rate = world != nullptr ? world->application().targetFrameRate() : 0;
  // No positive target rate: keep the current pause rather than divide by zero.
  if (rate <= 0) return;
  ThreadSleepTime.store(1000 / rate);
  ThreadSleepDeltaTime.store(static_cast<float>(1000 / rate) / 1000.0f);
}

size_t UpdateManager::ListSize(UPDATE_SPACE space) const { return ValidSpace(space) ? lists_[SpaceIndex(space)].size() : 0; }

size_t UpdateManager::ThreadListSize(UPDATE_SPACE space) const {
  std::lock_guard lock(threadMutex_);
  return ValidSpace(space) ? threadLists_[SpaceIndex(space)].size() : 0;
}

std::optional<std::string> UpdateManager::errorMSGFromThread() const {
  std::lock_guard lock(threadMutex_);
  return errorMSGFromThread_;
}
