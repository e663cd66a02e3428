// What the error upload's threaded log callback adds to a logged line, against the engine log on its own
// (the baseline: the same line with no listener). The callback only builds one text and queues it.

#include <benchmark/benchmark.h>

#include <string>

#include "client/core/prefs/view_visibility_manager.h"
#include "client/shell/tracking/error_report_queue.h"
#include "engine/log/engine_log.h"

namespace {

const std::string kCondition = "update() : attempt to index a nil value (field 'fishList')";
const std::string kTrace = "HxGame.update\nUpdateManager.Update\nHxGameEntry.Update\n";

void BM_EngineLogErrorAlone(benchmark::State& state) {
  engine::EngineLog::Reset();
  for (auto _ : state) engine::EngineLog::Write(engine::LogType::Error, kCondition, kTrace);
  engine::EngineLog::Reset();
}
BENCHMARK(BM_EngineLogErrorAlone);

// The main thread takes the queue once per frame; here every 64 lines.
void LogWithQueue(benchmark::State& state, engine::LogType type) {
  engine::EngineLog::Reset();
  ViewVisibilityManager::Instance();
  ErrorReportQueue queue;
  const auto id = engine::EngineLog::AddThreadedCallback(
      [&queue](const std::string& c, const std::string& t, engine::LogType ty) { queue.OnLogCallback(c, t, ty); });
  int64_t lines = 0;
  for (auto _ : state) {
    engine::EngineLog::Write(type, kCondition, kTrace);
    if (++lines % 64 == 0) benchmark::DoNotOptimize(queue.TakeAll());
  }
  engine::EngineLog::RemoveThreadedCallback(id);
  engine::EngineLog::Reset();
}

void BM_EngineLogErrorWithReportQueue(benchmark::State& state) { LogWithQueue(state, engine::LogType::Error); }
BENCHMARK(BM_EngineLogErrorWithReportQueue);

void BM_EngineLogWarningWithReportQueue(benchmark::State& state) { LogWithQueue(state, engine::LogType::Warning); }
BENCHMARK(BM_EngineLogWarningWithReportQueue);

// The per-frame check when nothing was logged.
void BM_TakeFromEmptyQueue(benchmark::State& state) {
  ErrorReportQueue queue;
  for (auto _ : state) benchmark::DoNotOptimize(queue.TakeAll());
}
BENCHMARK(BM_TakeFromEmptyQueue);

}  // namespace

BENCHMARK_MAIN();
