#pragma once
// The in-game debug console for test devices: a log window with one tab per engine log type, a button that
// collects the connection and build facts (logged and put on the clipboard) and a profiler window.
// Everything runs on the main thread except the log callback, which runs on whatever thread logged.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Material;
}
#include "engine/gui/gui_types.h"
#include "engine/log/engine_log.h"

// The kept log entries per tab, with their scroll positions, under one lock. Shared with the threaded log
// callback, so a message still being delivered on another thread never outlives what it writes into.
class OstavConsoleLog {
 public:
  static constexpr int32_t kTypeCount = 5;

  explicit OstavConsoleLog(size_t maxLog);

  // Any thread. Unknown type numbers are ignored.
  void LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);

  // Copies, taken under the lock.
  std::vector<std::string> Entries(int32_t type) const;
  engine::Vector2 ScrollPosition(int32_t type) const;
  // Stores a position the view moved to; a jump to the end made meanwhile by a new message is kept.
  void UpdateScrollPosition(int32_t type, engine::Vector2 shown, engine::Vector2 returned);

 private:
  void Enqueue(std::deque<std::string>& queue, const std::string& condition, const std::string& stackTrace);

  const size_t maxLog_;
  mutable std::mutex mutex_;
  std::array<std::deque<std::string>, kTypeCount> logList_;
  std::array<engine::Vector2, kTypeCount> scrollPos_;
};

// The engine log's threaded callback, removed when this handle goes.
class ThreadedLogSubscription {
 public:
  ThreadedLogSubscription() = default;
  explicit ThreadedLogSubscription(engine::EngineLog::Callback callback);
  ~ThreadedLogSubscription() { Reset(); }
  ThreadedLogSubscription(ThreadedLogSubscription&& other) noexcept;
  ThreadedLogSubscription& operator=(ThreadedLogSubscription&& other) noexcept;
  ThreadedLogSubscription(const ThreadedLogSubscription&) = delete;
  ThreadedLogSubscription& operator=(const ThreadedLogSubscription&) = delete;

  void Reset();

 private:
  engine::EngineLog::CallbackId id_ = 0;  // 0: none
};

class OstavGuiConsole final : public engine::WenkBehaviour {
 public:
  static constexpr int32_t MAX_LOG = 250;
  static constexpr int32_t WND_ID = 5173;
  static constexpr int32_t PROFILER_WND_ID = 4132;
  static constexpr float EDGE_X = 16.0f;
  static constexpr float EDGE_Y = 8.0f;

  // The console that last started, while it lives; null before.
  static std::shared_ptr<OstavGuiConsole> Instance();
  static void ResetStatics();

  // The connection and build facts, one a line; purchase data redacted.
  static std::string BuildDebugInfo();

  OstavGuiConsole();
  const char* TypeName() const override { return "OstavGuiConsole"; }

  bool VisibleLog = false;
  bool VisibleProfiler = false;
  std::vector<std::string> logTypeNames_;
  engine::GUIStyle style;
  float CoolDown_ = 0;
  int32_t logTypeChoose_ = 0;
  engine::Rect rcWindow_;

  // Profiler: the smoothed frame time and the last sample.
  float deltaTime = 0;
  float sampleTime = 1.0f;  // so the first drawing samples at once
  float msec = 0;
  float fps = 0;
  float reservedMem = 0;  // MB
  float totalMem = 0;     // MB
  float usedHeapMem = 0;  // MB
  // The scene's renderers, particle systems, animators and animations at the last sample, the distinct
  // materials they use, and the UI toolkit's draw calls (their vertices count into `vertexs`).
  int32_t vertexs = 0;
  int32_t uiDC = 0;
  int32_t rendererNum = 0;
  int32_t spriteRendererNum = 0;
  int32_t particleSystemNum = 0;
  int32_t particleNum = 0;
  int32_t materialNum = 0;
  int32_t animatorNum = 0;
  int32_t animationNum = 0;
  std::vector<std::weak_ptr<engine::SceneObject>> goArr;
  std::vector<std::shared_ptr<engine::Material>> materialArr;
  std::string sb_profiler;

  // The kept entries of one tab (by log type number), oldest first.
  std::vector<std::string> Entries(int32_t type) const { return log_->Entries(type); }
  engine::Vector2 ScrollPosition(int32_t type) const { return log_->ScrollPosition(type); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnGUI() override;
  bool WantsGUI() const override { return true; }

 private:
  void WindowFunc(int32_t id);
  void DrawProfilerInfo(int32_t id);
  void TakeSample();
  std::string BuildProfilerText() const;

  static inline std::weak_ptr<OstavGuiConsole> instance_;

  std::shared_ptr<OstavConsoleLog> log_;
  ThreadedLogSubscription subscription_;
};
