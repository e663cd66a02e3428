#pragma once
// The funnel-step recorder: how far this installation got through the numbered steps of E_USERLOST_STEP.
// A step above the furthest one reached is queued; each frame every queued step gets its own upload task
// on the shared task host, which posts "pack=" and the DES text of the step's query to the platform API,
// alternating the domain and the direct address, at most 50 tries 0.5 s apart, each try limited to 15 s.
// The server's reply may move the furthest step forward.
//
// Steps may be recorded from any thread. The recorder itself is a scene component and is made on the main
// thread: the entry reaches Instance() there at start-up, before any worker can record a step; a worker
// that finds no recorder gets std::logic_error rather than a scene object built off the main thread.
//
// For the entry component:
//   UserLostAnalysis::JavaTriggerStep(E_USERLOST_STEP::MainStartup);   // native on Android, else recorded
//   auto funnel = UserLostAnalysis::Instance();                         // makes "UserLostAnalysis"
//   funnel->ChannleID = ...; funnel->machine_id_md5_raw = ...;

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/platform/funnel/e_userlost_step.h"
#include "engine/core/component.h"
#include "engine/tasks/task.h"

class UserLostAnalysis final : public engine::WenkBehaviour {
 public:
  static constexpr int32_t kInitialStep = 300;
  static constexpr int32_t kMaxTries = 50;
  static constexpr float kRetryDelaySeconds = 0.5f;
  // Each try's limit; a try that takes longer counts as failed (tests shorten it).
  static inline int32_t requestTimeoutSeconds = 15;

  // The switch (server-driven); steps recorded while it is off are ignored, queued ones wait.
  static inline std::atomic<bool> isActive{true};

  // The recorder; made (with its scene object "UserLostAnalysis") when absent or destroyed, on the main
  // thread only (std::logic_error elsewhere).
  static std::shared_ptr<UserLostAnalysis> Instance();
  static void ResetStatics();

  const char* TypeName() const override { return "UserLostAnalysis"; }

  // Written by the main thread; the upload reads them there when its task starts.
  std::string machine_id_md5_raw;
  std::string deviceId;
  std::string deviceModel;
  int64_t OpID = 0;
  uint32_t ChannleID = 0;

  // Queues `step` when active and above the furthest step; from any thread.
  void TriggerStep(int32_t step);
  void TriggerStep(E_USERLOST_STEP step) { TriggerStep(static_cast<int32_t>(step)); }
  // On Android the step goes to the native module (the furthest step stays); elsewhere it is recorded.
  // Failures are logged, never thrown.
  static void JavaTriggerStep(E_USERLOST_STEP step);
  // Raises the furthest step without uploading and without the switch; no task handle (always none).
  std::shared_ptr<engine::Coroutine> TriggerStepSyn(int32_t step);

  int32_t CurrentStep() const { return currentStep.load(std::memory_order_acquire); }
  // No forward-only test here.
  void set_CurrentStep(int32_t step) { currentStep.store(step, std::memory_order_release); }

  // Steps waiting for their upload, in order (a copy, for diagnosis and tests).
  std::vector<int32_t> QueuedSteps() const;

  // One upload's body, built on a worker and handed to the main-thread task once complete.
  struct UploadData {
    int32_t step = 0;
    std::vector<uint8_t> buffer;  // "pack=" and the DES text of the step's query, UTF-8
    std::atomic<bool> ready{false};
    bool failed = false;
  };

  // What one step's query is filled with.
  struct QueryFields {
    uint32_t kindId = 0;
    uint32_t ditch = 0;
    std::string imei;
    int32_t type = 0;
    std::string talkingDataId;
    std::string deviceType;
    std::string version;
    int64_t opId = 0;
  };
  static std::vector<uint8_t> BuildBody(const QueryFields& fields);
  // A server reply: raises the furthest step to the reply's "type" when it is accepted and later.
  void HandleReply(const std::string& text);

 protected:
  void Update() override;

 private:
  bool RaiseTo(int32_t step);
  QueryFields FieldsFor(int32_t step) const;
  static engine::Task Upload(std::shared_ptr<UserLostAnalysis> self, int32_t step);

  static inline std::atomic<std::shared_ptr<UserLostAnalysis>> m_instance;

  mutable std::mutex queueMutex_;
  std::vector<int32_t> UserLostEnums;
  std::atomic<int32_t> currentStep{kInitialStep};
};
