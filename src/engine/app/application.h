#pragma once
// The application's own state: which platform it runs as, its data folders, version, frame-rate and
// loading settings, and records of the requests a real host would act on (quit, open a URL).
// Main thread; other threads may read the folders and the platform once the world is set up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The engine's numbering, so scripts that compare against numbers keep working.
enum class RuntimePlatform : int32_t {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
};

// How the device reaches the internet (the engine's numbering).
enum class NetworkReachability : int32_t { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// How much time asynchronous loads may take from a frame (the engine's numbering).
enum class BackgroundLoadingPriority : int32_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// The four data folders. Paths are texts because scripts join them with file names.
struct ApplicationFolders {
  std::string persistentDataPath;
  std::string temporaryCachePath;
  std::string streamingAssetsPath;
  std::string dataPath;

  // Lays the folders out under root (persistent/, cache/, streaming/, data/), creating any that are
  // missing. The persistent folder holds the device id and preferences, so it is owner-only (0700),
  // also when it existed before. Throws std::filesystem::filesystem_error when a folder cannot be made.
  static ApplicationFolders CreateUnder(const std::filesystem::path& root);
};

class Application {
 public:
  Application() = default;
  explicit Application(ApplicationFolders folders) : folders_(std::move(folders)) {}

  RuntimePlatform platform() const { return platform_; }
  void set_platform(RuntimePlatform platform) { platform_ = platform; }
  bool isMobilePlatform() const;
  bool isEditor() const;

  const ApplicationFolders& folders() const { return folders_; }
  void set_folders(ApplicationFolders folders) { folders_ = std::move(folders); }
  const std::string& persistentDataPath() const { return folders_.persistentDataPath; }
  const std::string& temporaryCachePath() const { return folders_.temporaryCachePath; }
  const std::string& streamingAssetsPath() const { return folders_.streamingAssetsPath; }
  const std::string& dataPath() const { return folders_.dataPath; }
  // The package's asset folder is addressed as dataPath + "!assets/" (as inside a phone's app package);
  // here that folder is the streaming-assets folder. Other paths come back unchanged.
  std::string ResolvePackagePath(const std::string& path) const;

  const std::string& version() const { return version_; }
  void set_version(std::string version) { version_ = std::move(version); }

  // -1 is the platform's default rate, as in the engine.
  int32_t targetFrameRate() const { return targetFrameRate_; }
  void set_targetFrameRate(int32_t rate) { targetFrameRate_ = rate; }

  BackgroundLoadingPriority backgroundLoadingPriority() const { return backgroundLoadingPriority_; }
  void set_backgroundLoadingPriority(BackgroundLoadingPriority priority) { backgroundLoadingPriority_ = priority; }

  bool runInBackground() const { return runInBackground_; }
  void set_runInBackground(bool run) { runInBackground_ = run; }

  bool isFocused() const { return isFocused_; }
  void set_isFocused(bool focused) { isFocused_ = focused; }
  bool isPaused() const { return isPaused_; }
  void set_isPaused(bool paused) { isPaused_ = paused; }

  // Recorded, never acted on: the player polls quitRequested(); tests read the records.
  void Quit() {
    quitRequested_ = true;
    ++quitCount_;
  }
  bool quitRequested() const { return quitRequested_; }
  int32_t quitCount() const { return quitCount_; }

  void OpenURL(std::string url) { openedURLs_.push_back(std::move(url)); }
  void Vibrate() { ++vibrationCount_; }
  int32_t vibrationCount() const { return vibrationCount_; }

  // Set by the host (a desktop is on a local network; tests set the others).
  NetworkReachability internetReachability() const { return reachability_; }
  void set_internetReachability(NetworkReachability value) { reachability_ = value; }
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // The operating system's low-memory warning: listeners run on the main thread, in registration order.
  using LowMemoryListener = std::function<void()>;
  uint64_t AddLowMemoryListener(LowMemoryListener listener) {
    lowMemoryListeners_.emplace_back(++lastListenerId_, std::move(listener));
    return lastListenerId_;
  }
  void RemoveLowMemoryListener(uint64_t id) {
    std::erase_if(lowMemoryListeners_, [id](const auto& entry) { return entry.first == id; });
  }
  // What the host does when the system warns (the player's host and tests call it).
  void RaiseLowMemory() {
    const auto listeners = lowMemoryListeners_;  // a listener may remove itself
    for (const auto& [id, listener] : listeners) listener();
  }

 private:
  RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
  ApplicationFolders folders_;
  std::string version_ = "1.0.0";
  int32_t targetFrameRate_ = -1;
  BackgroundLoadingPriority backgroundLoadingPriority_ = BackgroundLoadingPriority::BelowNormal;
  bool runInBackground_ = false;
  bool isFocused_ = true;
  bool isPaused_ = false;
  bool quitRequested_ = false;
  int32_t quitCount_ = 0;
  std::vector<std::string> openedURLs_;
  int32_t vibrationCount_ = 0;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<std::pair<uint64_t, LowMemoryListener>> lowMemoryListeners_;
  uint64_t lastListenerId_ = 0;
};

}  // namespace engine
