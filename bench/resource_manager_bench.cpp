// The resource manager's three costs that scale with the game:
//
// 1. The cache-hit round trip of one LoadResource request (the task started, its dependency list found,
//    the cached entry used, the task ended), as the scripts' loads run on the common task host.
// 2. A cold load of 1,000 resources whose ".dp" files list two dependency groups over 35 shared bundles,
//    through the manager at its start-up limit of 100 loads, against the baseline: the same 1,035 bundle
//    files loaded directly through the engine (asynchronous loads, all assets extracted) on the same
//    frame loop. Compare the two times: the ratio is the manager's overhead. Both count frames twice:
//    unpaced (frames as fast as they go: the wall times to compare, but a frame there is far shorter than
//    a read, so its count says little) and paced at the player's 60 fps ("At60Fps": the frames the player
//    sees, each at least 1/60 s long).
// 3. One idle release pass over N cached entries that all stay (the walk), and one that releases 10,000.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/process_state.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/manager/resource_manager.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_load_request.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kResources = 1000;

std::string MainName(int i) { return "Bench/R" + std::to_string(i); }
std::string MainPath(int i) { return "LoadResources/" + MainName(i) + ".ast"; }
std::vector<std::string> DependencyPaths() {
  std::vector<std::string> paths;
  for (int i = 0; i < 10; ++i) paths.push_back("dep/common" + std::to_string(i) + ".ast");
  for (int i = 0; i < 20; ++i) paths.push_back("dep/atlas" + std::to_string(i) + ".ast");
  for (int i = 0; i < 5; ++i) paths.push_back("dep/font" + std::to_string(i) + ".ast");
  return paths;
}

void WriteDeps(const fs::path& file, const std::vector<std::vector<std::string>>& groups) {
  std::vector<uint8_t> out;
  auto int16 = [&](size_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  int16(groups.size());
  for (const auto& group : groups) {
    int16(group.size());
    for (const auto& name : group) {
      out.push_back(static_cast<uint8_t>(name.size()));  // every name is shorter than 128 bytes
      out.insert(out.end(), name.begin(), name.end());
    }
  }
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// A world on a root of its own, with the process state fresh and the test build settings.
std::unique_ptr<engine::World> FreshWorld(const fs::path& root) {
  hx::ResetProcessState();
  hx::BuildSettings::Load(fs::path(HX_SOURCE_DIR) / "src/client/testing/testdata/build_settings.json");
  CommonVariable::ResetStatics();
  engine::WorldOptions options;
  options.root = root;
  auto world = std::make_unique<engine::World>(std::move(options));
  BaseConfig::dynamicLoad = true;
  return world;
}

// The bundles and dependency files in the data folder of worlds made on the bench root, removed at exit.
struct BenchData {
  fs::path root = fs::temp_directory_path() / ("hx-resource-bench-" + std::to_string(std::random_device{}()));
  std::vector<fs::path> bundleFiles;

  BenchData() {
    auto world = FreshWorld(root);
    const fs::path data = CommonVariable::PersistentDataPath();
    auto write = [&](const std::string& path) {
      engine::BundleWriter writer(path);
      const std::string text(512, 'x');
      writer.Add("main", engine::AssetType::Text, "main.txt", std::vector<uint8_t>(text.begin(), text.end()));
      writer.Add("record", engine::AssetType::Data, "", {}, {{"path", path}});
      const fs::path file = data / hx::LowerName(path);
      writer.WriteFile(file);
      bundleFiles.push_back(file);
      return file;
    };
    const auto deps = DependencyPaths();
    for (const auto& dep : deps) write(dep);
    for (int i = 0; i < kResources; ++i) {
      const fs::path file = write(MainPath(i));
      const auto dep = [&](int index) { return deps[static_cast<size_t>(index)]; };
      WriteDeps(fs::path(file.string() + ".dp"), {{dep(i % 10), dep(10 + i % 20)}, {dep(30 + i % 5)}});
    }
    hx::ResetProcessState();
  }
  ~BenchData() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const BenchData& Data() {
  static const BenchData data;
  return data;
}

// Frames as fast as they go, yielding between them so the readers get the cores; or, given a frame time,
// each frame lasting at least that long, as the player's frame loop paces them.
template <typename Done>
int64_t Pump(engine::World& world, Done done, std::chrono::nanoseconds frameTime = {}) {
  int64_t frames = 0;
  while (!done()) {
    const auto frameEnd = std::chrono::steady_clock::now() + frameTime;
    world.Step();
    ++frames;
    if (frameTime.count() > 0) {
      std::this_thread::sleep_until(frameEnd);
    } else {
      std::this_thread::yield();
    }
  }
  return frames;
}

constexpr std::chrono::nanoseconds kPlayerFrame{1'000'000'000 / 60};

void BM_CacheHitLoadResource(benchmark::State& state) {
  auto world = FreshWorld(Data().root);
  auto& rm = ResourceManager::GetInstance();
  auto first = std::make_shared<CoroutineParam>();
  auto task = CommonsTaskHosts::StartCoroutine(rm.LoadResource(MainName(0), first));
  Pump(*world, [&] { return task->isDone(); });
  if (!first->param) {
    state.SkipWithError("the resource did not load");
    return;
  }
  int64_t sinceFrame = 0;
  for (auto _ : state) {
    auto param = std::make_shared<CoroutineParam>();
    auto hit = CommonsTaskHosts::StartCoroutine(rm.LoadResource(MainName(0), param));
    if (!hit->isDone()) {
      state.SkipWithError("the request did not end at once on its cache hit");
      break;
    }
    // Ended tasks leave the host's lists at the next frame, as in the game.
    if (++sinceFrame == 1000) {
      world->Step();
      sinceFrame = 0;
    }
  }
  world.reset();
  hx::ResetProcessState();
}
BENCHMARK(BM_CacheHitLoadResource);

void ColdLoadThroughTheManager(benchmark::State& state, std::chrono::nanoseconds frameTime) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = FreshWorld(Data().root);
    auto& rm = ResourceManager::GetInstance();
    std::vector<std::shared_ptr<CoroutineParam>> params;
    std::vector<std::shared_ptr<engine::Coroutine>> tasks;
    params.reserve(kResources);
    tasks.reserve(kResources);
    state.ResumeTiming();
    for (int i = 0; i < kResources; ++i) {
      params.push_back(std::make_shared<CoroutineParam>());
      tasks.push_back(CommonsTaskHosts::StartCoroutine(rm.LoadResource(MainName(i), params.back())));
    }
    size_t done = 0;
    state.counters["frames"] = static_cast<double>(Pump(
        *world,
        [&] {
          while (done < tasks.size() && tasks[done]->isDone()) ++done;
          return done == tasks.size();
        },
        frameTime));
    state.PauseTiming();
    if (rm.mDictLoaded.size() != static_cast<size_t>(kResources) + DependencyPaths().size()) {
      state.SkipWithError("not every bundle loaded");
    }
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kResources);
  hx::ResetProcessState();
}
void BM_ColdLoad_ResourceManager(benchmark::State& state) { ColdLoadThroughTheManager(state, {}); }
void BM_ColdLoad_ResourceManager_At60Fps(benchmark::State& state) { ColdLoadThroughTheManager(state, kPlayerFrame); }
BENCHMARK(BM_ColdLoad_ResourceManager)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdLoad_ResourceManager_At60Fps)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdLoadThroughTheEngine(benchmark::State& state, std::chrono::nanoseconds frameTime) {
  const auto& files = Data().bundleFiles;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = FreshWorld(Data().root);
    std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> requests;
    requests.reserve(files.size());
    state.ResumeTiming();
    for (const auto& file : files) requests.push_back(engine::AssetBundle::LoadFromFileAsync(file));
    size_t done = 0;
    state.counters["frames"] = static_cast<double>(Pump(
        *world,
        [&] {
          while (done < requests.size() && requests[done]->isDone()) {
            if (auto bundle = requests[done]->assetBundle()) benchmark::DoNotOptimize(bundle->LoadAllAssets());
            ++done;
          }
          return done == requests.size();
        },
        frameTime));
    state.PauseTiming();
    for (auto& request : requests) {
      if (!request->assetBundle()) state.SkipWithError("load failed");
      else request->assetBundle()->Unload(true);
    }
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
  hx::ResetProcessState();
}
void BM_ColdLoad_EngineBaseline(benchmark::State& state) { ColdLoadThroughTheEngine(state, {}); }
void BM_ColdLoad_EngineBaseline_At60Fps(benchmark::State& state) { ColdLoadThroughTheEngine(state, kPlayerFrame); }
BENCHMARK(BM_ColdLoad_EngineBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdLoad_EngineBaseline_At60Fps)->Unit(benchmark::kMillisecond)->UseRealTime();

// N entries of the counted and never-released types, idle long since: the pass walks and keeps them all.
void FillCache(ResourceManager& rm, int64_t entries, CS::LOCAL_RES_TYPE only = CS::LOCAL_RES_TYPE::UNKNOWN) {
  static const CS::LOCAL_RES_TYPE kept[] = {CS::LOCAL_RES_TYPE::UNKNOWN, CS::LOCAL_RES_TYPE::FISH,
                                            CS::LOCAL_RES_TYPE::ATLAS,   CS::LOCAL_RES_TYPE::TEXTURE,
                                            CS::LOCAL_RES_TYPE::UI,      CS::LOCAL_RES_TYPE::OTHERASSETS};
  rm.mDictLoaded.reserve(static_cast<size_t>(entries));
  for (int64_t i = 0; i < entries; ++i) {
    auto entry = std::make_shared<ResLoadInfo>();
    entry->depKey = "LoadResources/Bench/E" + std::to_string(i) + ".ast";
    entry->mResObj = std::make_shared<engine::Object>("E");
    entry->restype = only != CS::LOCAL_RES_TYPE::UNKNOWN ? only : kept[i % 6];
    entry->fLastUse = -100000;
    rm.mDictLoaded.emplace(entry->depKey, std::move(entry));
  }
}

void BM_ReleaseUnused_Walk(benchmark::State& state) {
  auto world = FreshWorld(Data().root);
  auto& rm = ResourceManager::GetInstance();
  FillCache(rm, state.range(0));
  for (auto _ : state) rm.ReleaseUnused();
  if (rm.mDictLoaded.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("an entry went");
  state.SetComplexityN(state.range(0));
  world.reset();
  hx::ResetProcessState();
}
BENCHMARK(BM_ReleaseUnused_Walk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_ReleaseUnused_ReleaseAll(benchmark::State& state) {
  auto world = FreshWorld(Data().root);
  auto& rm = ResourceManager::GetInstance();
  for (auto _ : state) {
    state.PauseTiming();
    FillCache(rm, state.range(0), CS::LOCAL_RES_TYPE::AUDIO);
    state.ResumeTiming();
    rm.ReleaseUnused();
  }
  if (!rm.mDictLoaded.empty()) state.SkipWithError("an entry stayed");
  world.reset();
  hx::ResetProcessState();
}
BENCHMARK(BM_ReleaseUnused_ReleaseAll)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
