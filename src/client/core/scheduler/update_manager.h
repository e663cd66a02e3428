#pragma once
// The interval scheduler: the game object ticks it once per frame, and it calls its registered components
// every tick or every 0.1 s, 0.5 s, 1 s or 60 s of real time. A background thread keeps its own five lists.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/core/scheduler/thread_manager.h"
#include "client/core/scheduler/update_component.h"

class UpdateManager {
 public:
  static UpdateManager& Instance();
  static void ResetStatics();  // stops the background thread and forgets the instance
  // Whether the scheduler exists, so a component leaving at shutdown need not make one to unregister.
  static bool HasInstance();

  UpdateManager();
  ~UpdateManager();
  UpdateManager(const UpdateManager&) = delete;
  UpdateManager& operator=(const UpdateManager&) = delete;

  // Components are held weakly: one that has gone away is passed over.
  void AddUpdateComponent(const std::shared_ptr<UpdateComponent>& component, UPDATE_SPACE space);
  void DelUpdateComponent(const UpdateComponent* component, UPDATE_SPACE space);
  void AddUpdateComponent_Thread(const std::shared_ptr<UpdateComponent>& component, UPDATE_SPACE space);
  void DelUpdateComponent_Thread(const UpdateComponent* component, UPDATE_SPACE space);

  void Update(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void AdaptDeltaTime();

  static constexpr float tenthSpace = 0.1f;
  static constexpr float halfSecondSpace = 0.5f;
  static constexpr float secondSpace = 1.0f;
  static constexpr float minuteSpace = 60.0f;

  std::atomic<int32_t> ThreadSleepTime{33};
  std::atomic<float> ThreadSleepDeltaTime{0.033f};
  std::atomic<bool> updateFlag{true};

  float tenthTimes = 0, halfSecondTimes = 0, secondTimes = 0, minuteTimes = 0;
  float tenthTimes_thread = 0, halfSecondTimes_thread = 0, secondTimes_thread = 0, minuteTimes_thread = 0;

  size_t ListSize(UPDATE_SPACE space) const;
  size_t ThreadListSize(UPDATE_SPACE space) const;
  std::optional<std::string> errorMSGFromThread() const;

 private:
  struct Entry {
    const UpdateComponent* identity;
    std::weak_ptr<UpdateComponent> component;
  };
  using List = std::vector<Entry>;
  static constexpr size_t kSpaces = 5;

  static bool ValidSpace(UPDATE_SPACE space) {
    const auto v = static_cast<int32_t>(space);
    return v >= 0 && v < static_cast<int32_t>(kSpaces);
  }
  static void Remove(List& list, const UpdateComponent* component);
  static void Walk(List& list, float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void BackgroundPass();
  void RunBackground(std::stop_token token);

  std::array<List, kSpaces> lists_;  // main thread only

  // Guards the background lists, accumulators and the error text. Recursive: a component may change the
  // background lists from inside its own update, which runs under the lock.
  mutable std::recursive_mutex threadMutex_;
  std::array<List, kSpaces> threadLists_;
  std::optional<std::string> errorMSGFromThread_;

  std::shared_ptr<ManagedThread> thread;
};
