// The scripts' numeric formatter (LuaUtilityFunction.NumberToString) over 1,000,000 doubles in "N2", "F3"
// and "#,##0.00", against snprintf with the nearest printf format ("%.2f", "%.3f", "%.2f") over the same
// numbers in the same run. The C library has no grouping without a locale, so its texts are shorter.
//
//   bench/number_format_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//                             --benchmark_report_aggregates_only=true
//
// Each iteration formats the whole set; the medians of the repetitions are the figures to compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "client/scripting/utility/lua_utility_function.h"

namespace {

constexpr size_t kCount = 1'000'000;

// Amounts as a game shows them: magnitudes from 0.01 to 10^9, both signs, fractions of every kind.
const std::vector<double>& Numbers() {
  static const std::vector<double> numbers = [] {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> exponent(-2.0, 9.0);
    std::bernoulli_distribution negative(0.25);
    std::vector<double> out(kCount);
    for (double& v : out) v = std::pow(10.0, exponent(gen)) * (negative(gen) ? -1.0 : 1.0);
    return out;
  }();
  return numbers;
}

void Formatter(benchmark::State& state, const char* format) {
  const std::vector<double>& numbers = Numbers();
  const std::string pattern = format;
  size_t bytes = 0;
  for (auto _ : state) {
    for (double v : numbers) {
      std::string text = LuaUtilityFunction::NumberToString(v, pattern);
      bytes += text.size();
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
  state.counters["bytes/number"] = static_cast<double>(bytes) / static_cast<double>(state.iterations() * kCount);
}

// Baseline: snprintf into a buffer, and the same with the text made a std::string as the helper returns it.
void Snprintf(benchmark::State& state, const char* format, bool asString) {
  const std::vector<double>& numbers = Numbers();
  char buffer[64];
  size_t bytes = 0;
  for (auto _ : state) {
    for (double v : numbers) {
      const int n = std::snprintf(buffer, sizeof buffer, format, v);
      bytes += static_cast<size_t>(n);
      if (asString) {
        std::string text(buffer, static_cast<size_t>(n));
        benchmark::DoNotOptimize(text);
      } else {
        benchmark::DoNotOptimize(buffer);
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
  state.counters["bytes/number"] = static_cast<double>(bytes) / static_cast<double>(state.iterations() * kCount);
}

BENCHMARK_CAPTURE(Formatter, N2, "N2")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, N2_baseline, "%.2f", false)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, N2_baseline_string, "%.2f", true)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Formatter, F3, "F3")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, F3_baseline, "%.3f", false)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, F3_baseline_string, "%.3f", true)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Formatter, Custom, "#,##0.00")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, Custom_baseline, "%.2f", false)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Snprintf, Custom_baseline_string, "%.2f", true)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
