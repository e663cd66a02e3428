#pragma once
// Loads resources by logical name from their bundles: the bundles a resource depends on first (its ".dp"
// groups one after another, the names of one group in parallel), then its own bundle with at most MAXLOAD
// counted loads in flight and one loader per bundle file, up to 11 runs. The first asset of each bundle is
// cached with its use count, type and last-use time. The release side (idle release by type, full clear,
// memory check) is in resource_manager_release.cpp, the start-up shaders in resource_manager_shaders.cpp.
// Main thread; every request is a frame-stepped task.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/files/common_variable_files.h"
#include "client/resources/fetch/coroutine_asset_bundle_request.h"
#include "client/resources/manager/coroutine_param.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/res_load_info.h"
#include "engine/core/component.h"
#include "engine/tasks/task.h"

class ReferenceCount;
class ShaderListObject;

namespace widgets {
class FontFace;
}  // namespace widgets

class ResourceManager final : public engine::WenkBehaviour {
 public:
  // On first use makes the scene object "ResourceManager" with the component.
  static ResourceManager& GetInstance();
  static bool HasInstance();
  static void ResetStatics();

  const char* TypeName() const override { return "ResourceManager"; }

  // --- Loading.

  // LoadResourceBrige with its dependencies and no action; bNoDelay and extension have no effect.
  engine::Task LoadResource(std::string resourceName, std::shared_ptr<CoroutineParam> param, bool bNoDelay = false,
                            bool bInitialize = false, bool bInitializeGame = false, bool checkCount = true,
                            std::string extension = {});
  // One request: a main resource (loadDeps) or a dependency bundle path. The marks go to every dependency of
  // the request too; checkCount counts the load against MAXLOAD; action runs once when the task ends, however
  // it ends. The result is param->param, null when the load failed.
  engine::Task LoadResourceBrige(std::string resourceName, std::shared_ptr<CoroutineParam> param, bool bNoDelay,
                                 bool bInitialize, bool bInitializeGame, bool loadDeps, std::function<void()> action,
                                 bool checkCount, std::string extension);
  // One load run of one bundle.
  engine::Task LoadProc(std::string resourceName, bool loadDeps, std::shared_ptr<CoroutineParam> param, bool bNoDelay,
                        bool bInitialize, bool bInitializeGame, bool checkLoadCount);
  // The cached object of a main resource (a use of it), or null; never loads.
  std::shared_ptr<engine::Object> LoadFromCache(const std::string& resourceName);
  // High: the engine's background loading at high priority and MAXLOAD 100; otherwise normal priority and
  // MAXLOAD 5 on a low-memory device, 10 on others.
  static void SetLoadingPriority(bool high);

  static std::string GetResourcePath(const std::string& resourceName, bool isMainResource);
  static std::optional<std::string> GetIOSPathBlurPath(const std::string& resourceName);
  static bool IsSplitRes(const std::string& file);

  // --- Release (resource_manager_release.cpp).

  // Releases the entries that have been idle for their type's time and may go by their type's rule.
  void ReleaseUnused();
  // Destroys the template's counting components, lowers the dependency counts the entry raised, and unloads
  // the entry's bundle with everything made from it. The entry must already be out of the cache.
  void ReleaseObject(const std::shared_ptr<ResLoadInfo>& res);
  // Releases every entry that is not permanent.
  void ClearLoaded();
  // Cancels the loads in flight: pending fetches unload what arrives, waiting requests skip their load.
  void ClearLoading();
  // The scripts' clear: stops loop channel 1, then a full clear (unloadAll) or the idle release, then the
  // script collection and the glyph warm-up.
  void Clear(bool unloadAll);
  static float GetLastUseCheckTime(CS::LOCAL_RES_TYPE resType);
  // Renders the warm-up text into the font's glyph texture at the labels' default size, so the first texts
  // shown after a clear find their glyphs drawn; nothing for an absent font.
  void RequestLabelChar(const std::shared_ptr<widgets::FontFace>& font);
  // The engine's low-memory warning: the release waits for the next memory check.
  void LowMemoryCallBack();

  // --- Shaders (resource_manager_shaders.cpp).

  // Reads the name lists, loads the first shader as a permanent dependency bundle outside the load limit,
  // registers it and calls callBack; a failed load registers nothing and calls nothing.
  void LoadFirstShader(std::function<void()> callBack);
  // Loads the shader list once per process; the call-back runs when it is done, loaded or not. A later call
  // returns at once without calling its call-back.
  void InitShader(std::function<void()> callBack);

  // --- State.

  // The toolkit font the scripts set for the glyph warm-up.
  std::shared_ptr<widgets::FontFace> font_huakang;
  // One marker per request task in flight.
  std::vector<std::shared_ptr<LoadingInfo>> mListLoading;
  // Bundle path -> its fetch under way.
  std::unordered_map<std::string, std::shared_ptr<CoroutineAssetBundleRequest>> mDictRequesting;
  // The cache: bundle path -> entry.
  std::unordered_map<std::string, std::shared_ptr<ResLoadInfo>> mDictLoaded;
  // From the shader list; read by the scripts.
  std::shared_ptr<std::vector<std::string>> MorvelResourcesNotIncluded = std::make_shared<std::vector<std::string>>();
  // Scratch of the release.
  std::vector<std::shared_ptr<ReferenceCount>> rc;
  std::vector<std::string> UnUsedDelList;
  // Counted bundle loads in flight; never below 0.
  int32_t allLoadCount = 0;
  bool lowMemory = false;
  float mLastRelease = 0;

  static inline int32_t MAXLOAD = 100;
  static inline bool initedShader = false;
  static inline bool loadingShader = false;
  static inline std::shared_ptr<ShaderListObject> Slo;

  // What the memory check compares with the device memory: the engine's total reserved memory in bytes.
  static inline std::function<int64_t()> totalReservedMemory;

  static inline const std::string kFirstShaderPath = "loaddependices/shader/unlit-transparentcolored.shader.ast";
  static inline const std::string kShaderListName = "LoadResources/Shader/ShaderList";
  static constexpr int kLoadRuns = 11;
  static constexpr int kShaderListTries = 3;

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  class CountedLoad;
  class FetchRecord;

  float Now() const;
  // The late-frame memory check.
  void CheckMemory();
  // The groups of a ".dp" file's bytes, or null for none (a missing file, no groups, a file cut short).
  static std::shared_ptr<const DependencyGroups> ReadDependencies(const std::string& path, const ByteBuffer& bytes);
  // How far one dependency group of a request has come: the names that have ended, and the notice of each.
  struct GroupProgress {
    size_t done = 0;
    engine::TaskSignal ended;
  };
  // Starts the loads of a group's names that are not cached; the group counts the names that have ended.
  void StartGroup(const std::vector<std::string>& names, const std::shared_ptr<GroupProgress>& group,
                  bool bInitialize, bool bInitializeGame);
  engine::Task ShaderList(std::function<void()> callBack);
  engine::Task FirstShader(std::function<void()> callBack);
  // Drops the shader list's cache entry and its data-folder copy, so a retry fetches it anew.
  void DropShaderList();
  // A load run's cache step: true when the entry served the request. A stale entry is dropped, and its
  // marks and its raised dependency counts pass to the load that replaces it.
  bool TakeFromCache(const std::string& file, CoroutineParam& param, bool& bInitialize, bool& bInitializeGame,
                     bool& depsCounted);
  // A load run's last step with a fetched bundle: the new entry, the name check and the dependency counts.
  void StoreFetched(const std::string& file, bool loadDeps,
                    std::shared_ptr<engine::AssetBundle> bundle, const CoroutineAssetBundleRequest& request,
                    bool depsCounted, CoroutineParam& param);
  void NotifyFetchEnded(const std::string& file);
  static CS::LOCAL_RES_TYPE TypeOf(const std::string& resourceName, CS::LOCAL_RES_TYPE requested);

  // Loads started before the last Clear give nothing back when they end.
  uint64_t loadGeneration_ = 0;
  // Notified when a counted load gives its slot back.
  engine::TaskSignal slotFreed_;
  // Bundle path -> the runs waiting for another run's fetch of it, notified when that fetch ends.
  std::unordered_map<std::string, std::shared_ptr<engine::TaskSignal>> fetchEnded_;
  uint64_t lowMemoryListener_ = 0;

  static inline std::shared_ptr<ResourceManager> _instance;
};
