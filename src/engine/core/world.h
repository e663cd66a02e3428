#pragma once
// The world: the scene, the clocks, the frame loop and the engine's services. One world is current at a
// time; static-style access of the system (find an object, the frame delta, the preference store) goes
// through it. Tests make a fresh world per case.
//
// One frame, in this order: main-thread hand-overs; pending Starts; fixed steps; Update; task resumptions
// and due delayed calls; LateUpdate; the GUI pass; end-of-frame tasks; deferred destruction; frame count + 1.

#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_time.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"

namespace engine {

class Application;
class ObjectRemap;
class SystemInfo;
class Screen;
class Input;
class PreferenceStore;
class ThreadPool;
class MainThreadQueue;
class TaskScheduler;
class WenkBehaviour;

struct WorldOptions {
  // Null: a virtual clock stepping 1/60 s per frame.
  std::unique_ptr<Clock> clock;
  // Root of the app's folders (persistent, cache, package). Empty: a fresh temporary folder per world.
  std::filesystem::path root;
  float fixedDeltaTime = 0.02f;
  size_t threadPoolSize = 4;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world (the most recently made one that still exists). Throws when there is none.
  static World& Current();
  static World* TryCurrent();

  // --- Scene.
  std::shared_ptr<SceneObject> CreateObject(std::string name, const std::shared_ptr<SceneObject>& parent = nullptr);
  // Outside the scene: no lifecycle, not found by Find; the source of Instantiate.
  std::shared_ptr<SceneObject> CreateTemplate(std::string name);
  // Deep copy with components; references inside the copied tree point into the copy. Named "<name>(Clone)".
  std::shared_ptr<SceneObject> Instantiate(const SceneObject& original, const std::shared_ptr<SceneObject>& parent = nullptr,
                                           bool worldPositionStays = false);
  // Active objects by name, or by "a/b" path from a root ("/a/b" likewise).
  std::shared_ptr<SceneObject> Find(std::string_view nameOrPath) const;
  const std::vector<std::shared_ptr<SceneObject>>& rootObjects() const { return roots_; }
  // Every scene object (depth first), active or not.
  std::vector<std::shared_ptr<SceneObject>> AllObjects() const;
  template <typename T>
  std::vector<std::shared_ptr<T>> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& root : roots_) {
      for (auto& c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(std::move(c));
    }
    return found;
  }

  // At the end of the frame (or after `delaySeconds` of game time); DestroyImmediate at once.
  void Destroy(const std::shared_ptr<Object>& object, float delaySeconds = 0);
  void DestroyImmediate(const std::shared_ptr<Object>& object);

  // A root object marked so stays through LoadScene (marking a child marks its root).
  void DontDestroyOnLoad(const std::shared_ptr<SceneObject>& object);
  // A new, empty scene: every root object not marked to survive is destroyed at once.
  void LoadScene();

  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }

  // --- Frames and time.
  void Step();
  void RunFrames(int32_t frames);
  // Runs frames until `seconds` of clock time have passed (the player, on the real clock).
  void RunFor(double seconds);
  const FrameTime& time() const { return time_; }
  // Frames begun so far (the frame in progress included); tasks count their frame waits with it.
  int64_t frameIndex() const { return frameIndex_; }
  void set_timeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void set_fixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
  void set_maximumDeltaTime(float seconds) { time_.maximumDeltaTime = seconds; }
  // Live real time (the real clock moves within a frame; the virtual one only between frames).
  double realtimeSinceStartup() const { return clock_->Now(); }
  std::chrono::system_clock::time_point UtcNow() const;
  Clock& clock() { return *clock_; }
  // The virtual clock, or null when the world runs on the real one.
  VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

  // --- Application events, forwarded to every behaviour.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  void Quit();

  // --- Threads. Posted work runs on the main thread at the start of the next frame.
  void PostToMainThread(std::function<void()> work);
  // The same for threads that may outlive the world (the web I/O thread): what is posted once the world is
  // gone is dropped.
  std::function<void(std::function<void()>)> MainThreadPoster();
  // A named message to a scene object, from any thread (what the native host sends).
  void PostMessage(std::string objectName, std::string message, std::any argument = {});
  // True on the thread that made the world (the engine's main thread).
  bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId_; }

  // --- Services.
  Application& application() { return *application_; }
  SystemInfo& systemInfo() { return *systemInfo_; }
  Screen& screen() { return *screen_; }
  Input& input() { return *input_; }
  PreferenceStore& prefs() { return *prefs_; }
  ThreadPool& threadPool() { return *threadPool_; }
  TaskScheduler& tasks() { return *tasks_; }
  const std::filesystem::path& root() const { return root_; }

  size_t behaviourCount() const { return behaviours_.size(); }

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class WenkBehaviour;

  struct PendingInvoke {
    std::weak_ptr<WenkBehaviour> target;
    std::string message;
    double due;
    float repeat;  // 0: once
  };
  struct PendingDestroy {
    std::shared_ptr<Object> object;
    double due;
  };

  struct CopiedComponent;
  std::shared_ptr<SceneObject> CopyShape(const SceneObject& original, ObjectRemap& remap,
                                         std::vector<CopiedComponent>& components);
  static void MarkInScene(SceneObject& node, bool parentActive);
  void RegisterBehaviour(const std::shared_ptr<WenkBehaviour>& behaviour);
  void QueueStart(const std::shared_ptr<WenkBehaviour>& behaviour);
  void AddRoot(const std::shared_ptr<SceneObject>& object);
  void RemoveRoot(const SceneObject* object);
  void ScheduleInvoke(const std::shared_ptr<WenkBehaviour>& target, std::string message, float delay, float repeat);
  void CancelInvokes(const WenkBehaviour* target, std::string_view message);  // empty message: all
  bool HasInvoke(const WenkBehaviour* target, std::string_view message) const;

  void AdvanceClock();
  void RunPendingStarts();
  void RunFixedSteps();
  template <typename Callback>
  void ForEachBehaviour(Callback&& callback);
  void RunDueInvokes();
  void RunGUIPass();
  void RunDeferredDestruction();
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component, bool detach);

  std::filesystem::path root_;
  bool ownsRoot_ = false;
  std::unique_ptr<Clock> clock_;
  FrameTime time_;
  double lastReal_ = 0;
  int64_t frameIndex_ = 0;
  double fixedAccumulator_ = 0;
  LayerTable layers_;

  std::unique_ptr<Application> application_;
  std::unique_ptr<SystemInfo> systemInfo_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<ThreadPool> threadPool_;

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<WenkBehaviour>> behaviours_;
  std::vector<std::weak_ptr<WenkBehaviour>> pendingStarts_;
  size_t guiBehaviours_ = 0;
  bool behaviourDestroyed_ = false;
  std::vector<PendingInvoke> invokes_;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::weak_ptr<SceneObject>> survivors_;
  World* previous_ = nullptr;
  std::thread::id mainThreadId_ = std::this_thread::get_id();
};

}  // namespace engine
