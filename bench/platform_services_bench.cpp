// Recording a funnel step against the locked append it is said to cost, and one SDK answer (parse, store,
// route) against parsing the same text alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_util_center.h"
#include "client/process_state.h"
#include "engine/core/world.h"

namespace {

// Fixing the count gives the locked append and the queued step the same number of calls, and
// bounds the vector at 1,000,000 int32_t values, about 4 MB, where the library would otherwise
// choose the count itself.
constexpr int64_t kSteps = 1'000'000;

void BM_LockedAppend(benchmark::State& state) {
  std::mutex mutex;
  std::vector<int32_t> queue;
  int32_t step = 300;
  for (auto _ : state) {
    // Taken and released inside the loop, so each append pays for its own uncontended lock; vector
    // regrowth is timed too.
    std::lock_guard lock(mutex);
    queue.push_back(++step);
  }
  benchmark::DoNotOptimize(queue.data());
}
BENCHMARK(BM_LockedAppend)->Iterations(kSteps);

void BM_TriggerStepQueued(benchmark::State& state) {
  hx::ResetProcessState();
  engine::World world;
  auto funnel = UserLostAnalysis::Instance();
  int32_t step = 300;
  // Pre-increment makes the steps 301, 302 and so on up to 1,000,300, the same values the locked
  // append stores, and no step repeats.
  for (auto _ : state) funnel->TriggerStep(++step);
  benchmark::DoNotOptimize(funnel->CurrentStep());
  hx::ResetProcessState();
}
BENCHMARK(BM_TriggerStepQueued)->Iterations(kSteps);

void BM_TriggerStepIgnored(benchmark::State& state) {
  hx::ResetProcessState();
  engine::World world;
  auto funnel = UserLostAnalysis::Instance();
  // The same number every time, so this loop runs without a fixed iteration count.
  for (auto _ : state) funnel->TriggerStep(250);
  hx::ResetProcessState();
}
BENCHMARK(BM_TriggerStepIgnored);

const std::string kAnswer =
    R"({"status":1,"reqID":3,"platform":24,"action":8,"res":{"nickname":"angler","city":"Haikou","gender":"m",)"
    R"("figureurl_1":"https://img.hx.test/a/1.png","figureurl_2":"https://img.hx.test/a/2.png"}})";

void BM_ParseAnswerOnly(benchmark::State& state) {
  // The parsed value is a temporary, so each iteration also pays for destroying it.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(kAnswer));
}
BENCHMARK(BM_ParseAnswerOnly);

void BM_SdkAnswerParsedStoredRouted(benchmark::State& state) {
  Varlin::Utils::Sdk::Ostav::SDKUtilCenter center;
  int64_t routed = 0;
  // Captures the local counter by reference, so the handler is only valid while this function
  // runs.
  center.showUserHandler = [&](int32_t, Varlin::Utils::Sdk::Ostav::ResponseState, int32_t,
                               Varlin::Utils::Sdk::Ostav::ResultData) { ++routed; };
  for (auto _ : state) center._Callback(kAnswer);
  benchmark::DoNotOptimize(routed);
}
BENCHMARK(BM_SdkAnswerParsedStoredRouted);

}  // namespace

BENCHMARK_MAIN();
