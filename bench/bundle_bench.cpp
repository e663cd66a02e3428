// Loading 1,000 small bundles from files, synchronously and asynchronously (background reads, results
// published through the main-thread queue), and every asset of one bundle that holds many (the time per
// asset should not grow with the count). Reports time per batch and the process's peak resident size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_load_request.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/log/engine_log.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/threads/thread_pool.h"

namespace {

// Also the item count of one iteration in both batch benchmarks, so their item rates are per
// bundle.
constexpr int kBundles = 1000;

// The folder of generated bundles, removed at exit.
struct BenchDir {
  // The random suffix keeps runs that overlap in time out of each other's folders.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hx-bundle-bench-" + std::to_string(std::random_device{}()));
  BenchDir() { std::filesystem::create_directories(path); }
  ~BenchDir() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Both statics are made on the first call and reused afterwards. The folder is declared before the
// list because the lambda writes into it. Benchmarks call this ahead of their timed loop, which
// keeps the writing out of the measurement.
const std::vector<std::filesystem::path>& BundleFiles() {
  static const BenchDir benchDir;
  static const std::vector<std::filesystem::path> files = [] {
    const auto& dir = benchDir.path;
    std::vector<std::filesystem::path> made;
    for (int i = 0; i < kBundles; ++i) {
      engine::BundleWriter writer("bench/" + std::to_string(i));
      // The fill letter cycles with the index: bundle 0 holds 512 times 'a', bundle 27 holds 'b'.
      const std::string text(512, static_cast<char>('a' + i % 26));
      writer.Add("text", engine::AssetType::Text, "text.txt", std::vector<uint8_t>(text.begin(), text.end()));
      writer.Add("record", engine::AssetType::Data, "", {}, {{"index", i}});
      made.push_back(dir / ("b" + std::to_string(i) + ".ast"));
      writer.WriteFile(made.back());
    }
    return made;
  }();
  return files;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB. It is the peak of the whole process
  // and never falls, so a benchmark also shows what earlier ones reached.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadBundlesSync(benchmark::State& state) {
  const auto& files = BundleFiles();
  for (auto _ : state) {
    // Holds every bundle of the batch until all are loaded, so the peak covers 1,000 bundles at
    // once.
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
    bundles.reserve(files.size());
    for (const auto& file : files) {
      auto bundle = engine::AssetBundle::LoadFromFile(file);
      if (!bundle) {
        state.SkipWithError("load failed");
        // SkipWithError only marks the run as failed; the return is what leaves the loop.
        return;
      }
      benchmark::DoNotOptimize(bundle->LoadAllAssets());
      bundles.push_back(std::move(bundle));
    }
    // Unloading is inside the timed loop and counts towards the batch time.
    for (auto& bundle : bundles) bundle->Unload(true);
  }
  state.SetItemsProcessed(state.iterations() * kBundles);
  ReportPeakMemory(state);
}

void BM_LoadBundlesAsync(benchmark::State& state) {
  const auto& files = BundleFiles();
  // Made once outside the timed loop, so starting the pool is not measured.
  engine::ThreadPool pool(static_cast<size_t>(state.range(0)));
  engine::MainThreadQueue queue;
  const auto context = engine::AsyncLoadContext::Using(pool, queue);
  for (auto _ : state) {
    std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> requests;
    requests.reserve(files.size());
    for (const auto& file : files) requests.push_back(engine::AssetBundle::LoadFromFileAsync(file, engine::kBundleHeaderSize, context));
    size_t done = 0;
    // done counts the finished requests at the front of the list. If requests 1 and 2 finish
    // before request 0, it stays at 0, then moves to 3 in one pass once request 0 is done.
    while (done < requests.size()) {  // the main thread's frames, as fast as they go
      // Results are published through this queue, so without draining it here the wait would not
      // end.
      queue.Drain();
      while (done < requests.size() && requests[done]->isDone()) ++done;
      if (done < requests.size()) std::this_thread::yield();
    }
    for (auto& request : requests) {
      if (!request->assetBundle()) {
        state.SkipWithError("load failed");
        return;
      }
      benchmark::DoNotOptimize(request->assetBundle()->LoadAllAssets());
      request->assetBundle()->Unload(true);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBundles);
  ReportPeakMemory(state);
}

// One bundle of `count` text assets, made once per count.
std::filesystem::path ManyAssetBundle(int count) {
  static const BenchDir benchDir;
  const auto file = benchDir.path / ("many" + std::to_string(count) + ".ast");
  // The library may call a benchmark function several times to settle its iteration count; the
  // check lets later calls reuse the file. The count in the name keeps the 6000 and 30000 bundles
  // apart.
  if (!std::filesystem::exists(file)) {
    engine::BundleWriter writer("bench/many" + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      const std::string name = "t" + std::to_string(i);
      writer.Add(name, engine::AssetType::Text, name + ".txt", std::vector<uint8_t>(16, 'x'));
    }
    writer.WriteFile(file);
  }
  return file;
}

void BM_LoadAllAssetsOfOneBundle(benchmark::State& state) {
  const auto file = ManyAssetBundle(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto bundle = engine::AssetBundle::LoadFromFile(file);
    if (!bundle) {
      const auto log = engine::EngineLog::Recent();
      // The latest engine log entry serves as the reason for the failure, with a fixed text when
      // the log is empty.
      state.SkipWithError(log.empty() ? "load failed" : log.back().condition.c_str());
      return;
    }
    benchmark::DoNotOptimize(bundle->LoadAllAssets());
    bundle->Unload(true);
  }
  // Counts assets, not bundles, so the two sizes compare directly: 6000 assets in 6 ms and 30000
  // in 30 ms both give a million a second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Benchmarks run in the order registered by default, so the synchronous batch reports its peak
// memory before the others can raise it.
BENCHMARK(BM_LoadBundlesSync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllAssetsOfOneBundle)->Arg(6000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBundlesAsync)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
