#include "client/resources/manager/resource_manager.h"

#include <exception>
#include <utility>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/manager/bundle_resource.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/reference_count.h"
#include "client/resources/manager/shader_manager.h"
#include "client/scripting/notices/game_loading.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/app/application.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

using TemplatePlugins::Log::LogManager;
using TemplatePlugins::Utility::FetchHelperFunc;
using Type = CS::LOCAL_RES_TYPE;

// A counted load gives its slot back on every way out of its run, a stop from outside included; a load
// that started before the scripts' clear gives nothing back, since the clear reset the count.
class ResourceManager::CountedLoad {
 public:
  explicit CountedLoad(ResourceManager& owner) : owner_(owner) {}
  ~CountedLoad() { Release(); }
  CountedLoad(const CountedLoad&) = delete;
  CountedLoad& operator=(const CountedLoad&) = delete;

  void Acquire() {
    ++owner_.allLoadCount;
    generation_ = owner_.loadGeneration_;
    held_ = true;
  }
  void Release() {
    if (!held_) return;
    held_ = false;
    if (generation_ != owner_.loadGeneration_ || owner_.allLoadCount <= 0) return;
    --owner_.allLoadCount;
    // The load that has waited longest takes the slot in this pass, not a frame later.
    owner_.slotFreed_.NotifyOne();
  }

 private:
  ResourceManager& owner_;
  uint64_t generation_ = 0;
  bool held_ = false;
};

namespace {

// The end of a request task, run once however the task ends (a stop from outside included), so its marker
// never stays behind to hold off the memory check for good.
class RequestEnd {
 public:
  RequestEnd(ResourceManager& owner, std::shared_ptr<LoadingInfo> info, std::function<void()> action, std::string name)
      : owner_(owner), info_(std::move(info)), action_(std::move(action)), name_(std::move(name)) {}
  ~RequestEnd() {
    try {
      Run();
    } catch (const std::exception& e) {
      engine::EngineLog::Exception(e.what());
    } catch (...) {
      engine::EngineLog::Exception("unknown exception at the end of a resource request");
    }
  }
  RequestEnd(const RequestEnd&) = delete;
  RequestEnd& operator=(const RequestEnd&) = delete;

  void Run() {
    if (done_) return;
    done_ = true;
    // Only the list's emptiness and its members count, not their order: the last one fills the gap, so
    // ending one of thousands of requests in flight moves no others. A full clear has emptied the list.
    auto& loading = owner_.mListLoading;
    if (const size_t at = info_->listIndex; at < loading.size() && loading[at] == info_) {
      if (at + 1 != loading.size()) {
        loading[at] = std::move(loading.back());
        loading[at]->listIndex = at;
      }
      loading.pop_back();
    }
    struct RemoveName {
      const std::string& name;
      ~RemoveName() { GameLoading::RemoveLoadingFiles(name); }
    } removeName{name_};
    if (auto action = std::exchange(action_, nullptr)) action();
  }

 private:
  ResourceManager& owner_;
  std::shared_ptr<LoadingInfo> info_;
  std::function<void()> action_;
  std::string name_;
  bool done_ = false;
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// A fetch's record in mDictRequesting, taken out on every way out of the run. After a full clear a newer
// request may have entered its own record under the same path: that one stays. A run that ends before its
// fetch (stopped from outside) leaves the fetch to unload what arrives.
class ResourceManager::FetchRecord {
 public:
  FetchRecord(ResourceManager& owner, std::string file, std::shared_ptr<CoroutineAssetBundleRequest> request)
      : owner_(owner), file_(std::move(file)), request_(std::move(request)) {
    owner_.mDictRequesting[file_] = request_;
  }
  ~FetchRecord() {
    request_->bDelete = true;
    auto it = owner_.mDictRequesting.find(file_);
    if (it != owner_.mDictRequesting.end() && it->second == request_) {
      owner_.mDictRequesting.erase(it);
      owner_.NotifyFetchEnded(file_);
    }
  }
  FetchRecord(const FetchRecord&) = delete;
  FetchRecord& operator=(const FetchRecord&) = delete;

 private:
  ResourceManager& owner_;
  std::string file_;
  std::shared_ptr<CoroutineAssetBundleRequest> request_;
};

ResourceManager& ResourceManager::GetInstance() {
  if (!engine::Alive(_instance)) {
    auto object = engine::World::Current().CreateObject("ResourceManager");
    _instance = object->AddComponent<ResourceManager>();
  }
  return *_instance;
}

bool ResourceManager::HasInstance() { return engine::Alive(_instance); }

void ResourceManager::ResetStatics() {
  _instance.reset();
  MAXLOAD = 100;
  initedShader = false;
  loadingShader = false;
  Slo.reset();
  totalReservedMemory = nullptr;
}

void ResourceManager::Start() {
  std::weak_ptr<ResourceManager> weak = SharedAs<ResourceManager>();
  lowMemoryListener_ = world()->application().AddLowMemoryListener([weak] {
    if (auto self = weak.lock()) self->LowMemoryCallBack();
  });
}

void ResourceManager::OnDestroy() {
  if (lowMemoryListener_ != 0 && world() != nullptr) world()->application().RemoveLowMemoryListener(lowMemoryListener_);
  lowMemoryListener_ = 0;
  // What is still loaded goes the way an unload goes: a template's objects can refer to one another, and
  // only destroying them lets them go.
  for (const auto& [name, entry] : std::exchange(mDictLoaded, {})) {
    BundleResource::Unload(entry->assetBundle, entry->mResObj);
  }
}

void ResourceManager::LateUpdate() { CheckMemory(); }

float ResourceManager::Now() const {
  engine::World* w = world();
  return static_cast<float>((w != nullptr ? *w : engine::World::Current()).realtimeSinceStartup());
}

std::string ResourceManager::GetResourcePath(const std::string& resourceName, bool isMainResource) {
  return ResourceManagerPaths::GetResourcePath(resourceName, isMainResource);
}

std::optional<std::string> ResourceManager::GetIOSPathBlurPath(const std::string& resourceName) {
  return ResourceManagerPaths::GetIOSPathBlurPath(resourceName);
}

bool ResourceManager::IsSplitRes(const std::string& file) { return ResourceManagerPaths::IsSplitRes(file); }

void ResourceManager::SetLoadingPriority(bool high) {
  auto& app = engine::World::Current().application();
  if (high) {
    app.set_backgroundLoadingPriority(engine::BackgroundLoadingPriority::High);
    MAXLOAD = 100;
  } else {
    app.set_backgroundLoadingPriority(engine::BackgroundLoadingPriority::Normal);
    MAXLOAD = CustPlayerPrefs::isLowMemoryDevice ? 5 : 10;
  }
}

std::shared_ptr<engine::Object> ResourceManager::LoadFromCache(const std::string& resourceName) {
  auto it = mDictLoaded.find(GetResourcePath(resourceName, true));
  if (it == mDictLoaded.end()) return nullptr;
  ++it->second->nUsed;
  it->second->fLastUse = Now();
  return it->second->mResObj;
}

engine::Task ResourceManager::LoadResource(std::string resourceName, std::shared_ptr<CoroutineParam> param,
                                           bool bNoDelay, bool bInitialize, bool bInitializeGame, bool checkCount,
                                           std::string extension) {
  return LoadResourceBrige(std::move(resourceName), std::move(param), bNoDelay, bInitialize, bInitializeGame, true,
                           nullptr, checkCount, std::move(extension));
}

engine::Task ResourceManager::LoadResourceBrige(std::string resourceName, std::shared_ptr<CoroutineParam> param,
                                                bool /*bNoDelay*/, bool bInitialize, bool bInitializeGame,
                                                bool loadDeps, std::function<void()> action, bool checkCount,
                                                std::string /*extension*/) {
  auto self = SharedAs<ResourceManager>();
  if (!param) param = std::make_shared<CoroutineParam>();

  if (!BaseConfig::dynamicLoad) {
    // The editor's mode: the engine's own resources, by name.
    std::string name = resourceName;
    if (Contains(name, "_ML_")) name += LanguageManager::Instance().LanguageSuffix();
    auto request = engine::Resources::LoadAsync(std::move(name));
    co_await request;
    param->param = request->asset();
    co_return;
  }

  GameLoading::AddLoadingFiles(resourceName);
  auto info = std::make_shared<LoadingInfo>();
  info->listIndex = mListLoading.size();
  mListLoading.push_back(info);
  RequestEnd end(*this, info, std::move(action), resourceName);

  if (loadDeps) {
    const std::string path = GetResourcePath(resourceName, true);
    // Read once per process; another request may read the same file meanwhile, and the first entry stays.
    if (!DependenciesConfig::dependenciesFile.contains(path)) {
      // A local ".dp" file is read by a plain call; only one behind a URL takes a task.
      const std::string dpFile = path + DependenciesConfig::ext;
      ByteBuffer bytes;
      if (!FetchHelperFunc::TryGetFileNow(dpFile, bytes)) {
        auto read = std::make_shared<CoroutineParamBytes>();
        co_await FetchHelperFunc::GetFile(dpFile, read);
        bytes = std::move(read->buffer);
      }
      DependenciesConfig::dependenciesFile.emplace(path, ReadDependencies(path, bytes));
    }
    if (auto groups = DependenciesConfig::dependenciesFile.at(path)) {
      for (const auto& names : *groups) {
        auto group = std::make_shared<GroupProgress>();
        StartGroup(names, group, bInitialize, bInitializeGame);
        // The names of a group load together; the next group starts when all of them have ended, in the
        // pass in which the last one ends.
        auto over = [&names, &group, &info] { return group->done >= names.size() || info->bDeleted; };
        while (!over()) co_await group->ended.Until(over);
      }
    }
  }
  if (!info->bDeleted) {
    param->fLoadBegin = -1;
    param->param = nullptr;
    for (int run = 0; run < kLoadRuns && !param->param; ++run) {
      co_await LoadProc(resourceName, loadDeps, param, false, bInitialize, bInitializeGame, checkCount);
    }
  }
  end.Run();
}

std::shared_ptr<const DependencyGroups> ResourceManager::ReadDependencies(const std::string& path,
                                                                         const ByteBuffer& bytes) {
  if (!bytes) return nullptr;
  auto parsed = DependenciesConfig::Parse(*bytes);
  if (!parsed) {
    LogManager::GetInstance().error("{0}{1} ends inside a group: read as no dependencies", path,
                                    DependenciesConfig::ext);
    return nullptr;
  }
  if (parsed->empty()) return nullptr;
  return std::make_shared<const DependencyGroups>(std::move(*parsed));
}

void ResourceManager::StartGroup(const std::vector<std::string>& names, const std::shared_ptr<GroupProgress>& group,
                                 bool bInitialize, bool bInitializeGame) {
  for (const auto& name : names) {
    if (name.empty()) {
      ++group->done;
      continue;
    }
    if (auto cached = mDictLoaded.find(name); cached != mDictLoaded.end()) {
      auto& entry = *cached->second;
      ++entry.nUsed;
      entry.fLastUse = Now();
      if (bInitialize) entry.bInitialnize = true;
      if (bInitializeGame) entry.bInitialnizeGame = true;
      ++group->done;
      continue;
    }
    auto sub = std::make_shared<CoroutineParam>();
    sub->restype = Type::OTHERASSETS;
    auto ended = [group] {
      ++group->done;
      group->ended.NotifyAll();
    };
    CommonsTaskHosts::StartCoroutine(
        LoadResourceBrige(name, std::move(sub), false, bInitialize, bInitializeGame, false, ended, true, std::string()));
  }
}

engine::Task ResourceManager::LoadProc(std::string resourceName, bool loadDeps, std::shared_ptr<CoroutineParam> param,
                                       bool /*bNoDelay*/, bool bInitialize, bool bInitializeGame,
                                       bool checkLoadCount) {
  auto self = SharedAs<ResourceManager>();
  if (!param) param = std::make_shared<CoroutineParam>();
  CountedLoad counted(*this);
  if (checkLoadCount) {
    auto free = [this] { return allLoadCount < MAXLOAD; };
    while (!free()) co_await slotFreed_.Until(free);
    counted.Acquire();
  }

  const std::string file = GetResourcePath(resourceName, loadDeps);
  // Another run fetches the same bundle: go on in the pass in which its fetch ends.
  auto fetched = [this, &file] { return !mDictRequesting.contains(file); };
  while (!fetched()) {
    std::shared_ptr<engine::TaskSignal> ended = fetchEnded_.try_emplace(file).first->second;
    if (!ended) ended = fetchEnded_[file] = std::make_shared<engine::TaskSignal>();
    co_await ended->Until(fetched);
  }
  bool depsCounted = false;
  if (TakeFromCache(file, *param, bInitialize, bInitializeGame, depsCounted)) co_return;

  auto request = std::make_shared<CoroutineAssetBundleRequest>();
  request->sFile = file;
  request->bInitialize = bInitialize;
  request->bInitializeGame = bInitializeGame;
  request->restype = TypeOf(resourceName, param->restype);
  FetchRecord record(*this, file, request);

  co_await CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(FetchHelperFunc::GetAssetBundle(file, request));
  std::shared_ptr<engine::AssetBundle> bundle = request->assetBundle;
  if (!bundle && request->request) {
    // The fetch ended while its engine load was still pending: wait for that load.
    auto pending = request->request;
    co_await pending;
    request->request.reset();
    bundle = pending->assetBundle();
  }
  if (request->bDelete) {
    if (bundle) bundle->Unload(true);
    co_return;
  }
  if (!bundle) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().warning(" GetAssetBundleAsync[{0}] failed!", file);
    co_return;
  }
  StoreFetched(file, loadDeps, std::move(bundle), *request, depsCounted, *param);
}

void ResourceManager::NotifyFetchEnded(const std::string& file) {
  auto it = fetchEnded_.find(file);
  if (it == fetchEnded_.end()) return;
  const std::shared_ptr<engine::TaskSignal> ended = std::move(it->second);
  fetchEnded_.erase(it);
  if (ended) ended->NotifyAll();
}

bool ResourceManager::TakeFromCache(const std::string& file, CoroutineParam& param, bool& bInitialize,
                                    bool& bInitializeGame, bool& depsCounted) {
  auto it = mDictLoaded.find(file);
  if (it == mDictLoaded.end()) return false;
  auto entry = it->second;
  if (engine::Alive(entry->mResObj)) {
    const bool sound = param.restype == Type::AUDIO || param.restype == Type::AUDIO_LOOP;
    auto clip = std::dynamic_pointer_cast<engine::AudioClip>(entry->mResObj);
    if (!sound || !clip || clip->loadState() != engine::AudioDataLoadState::Unloaded) {
      // A sound request leaves the marks as they are.
      if (!sound && bInitialize) entry->bInitialnize = true;
      if (!sound && bInitializeGame) entry->bInitialnizeGame = true;
      ++entry->nUsed;
      entry->fLastUse = Now();
      param.param = entry->mResObj;
      return true;
    }
  }
  // Stale: the object is gone, or a clip whose data has been unloaded.
  mDictLoaded.erase(it);
  bInitialize = entry->bInitialnize;
  bInitializeGame = entry->bInitialnizeGame;
  depsCounted = entry->depsCounted;
  BundleResource::Unload(entry->assetBundle, entry->mResObj);
  return false;
}

void ResourceManager::StoreFetched(const std::string& file, bool loadDeps,
                                   std::shared_ptr<engine::AssetBundle> bundle,
                                   const CoroutineAssetBundleRequest& request, bool depsCounted,
                                   CoroutineParam& param) {
  const float extractBegin = Now();
  auto resource = BundleResource::Extract(*world(), *bundle);
  auto entry = std::make_shared<ResLoadInfo>();
  entry->depKey = file;
  entry->mResObj = resource;
  entry->fLastUse = Now();
  entry->fLoadCost = entry->fLastUse - extractBegin;
  entry->bInitialnize = request.bInitialize;
  entry->bInitialnizeGame = request.bInitializeGame;
  entry->assetBundle = std::move(bundle);
  entry->restype = request.restype;
  entry->depsCounted = depsCounted;
  mDictLoaded[request.sFile] = entry;
  if (BaseConfig::debugOutPut && !resource) engine::EngineLog::Error("AssetBundle Is Null  " + file);

  if (auto root = std::dynamic_pointer_cast<engine::SceneObject>(resource)) {
    TemplatePlugins::Utility::SceneHelperFunc::GetComponent<ReferenceCount>(root, true)->resPath = file;
  }
  param.param = resource;
  if (entry->restype == Type::UI && resource && file.find(resource->name()) == std::string::npos) {
    LogManager::GetInstance().error("ui name is error  {0}", file);
    mDictLoaded.erase(request.sFile);
    ReleaseObject(entry);
    param.param = nullptr;
    return;
  }
  if (entry->restype == Type::OTHERASSETS) {
    if (auto shader = std::dynamic_pointer_cast<engine::Shader>(resource)) ShaderManager::AddShader(shader);
  }
  if (loadDeps && !entry->depsCounted) {
    DependenciesConfig::AddDeps(file);
    entry->depsCounted = true;
  }
}

CS::LOCAL_RES_TYPE ResourceManager::TypeOf(const std::string& resourceName, CS::LOCAL_RES_TYPE requested) {
  if (requested == Type::OTHERASSETS) return Type::OTHERASSETS;
  if (Contains(resourceName, "FishPrefabs")) return Type::FISH;
  if (Contains(resourceName, "GEFX")) return Type::EFFECT;
  if (Contains(resourceName, "UIPrefabs") || Contains(resourceName, "GUI/GModels")) return Type::UI;
  return requested;
}
