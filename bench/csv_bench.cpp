// Parsing a 50,000-row table file: the local text table and the row reader, against Python's csv
// module reading the same file (run as a child process, median of five, timed inside Python).
// Peak memory: the process's maximum resident set before and after the parses, and Python's own. The
// maximum only grows, so run one benchmark per process (--benchmark_filter) for the peak of each.
// Compare medians: --benchmark_repetitions=5.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/resources/tables/csv_reader.h"
#include "client/resources/tables/local_text_table.h"
#include "client/core/config/base_config.h"
#include "engine/app/application.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRows = 50'000;

double MaxRssMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Fixture {
  engine::World world;
  fs::path file;
  double rssBefore = 0;

  Fixture() {
    file = fs::path(world.application().persistentDataPath()) / "bench_table.csv";
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF" << "id,value,desc,num\r\nint,string,string,float\r\n编号,文本,说明,数\r\n";
    for (int i = 0; i < kRows; ++i) {
      out << i + 1 << ',';
      if (i % 10 == 0) {
        out << "\"第" << i << "条, 带逗号 \"\"引号\"\"\"";
      } else {
        out << "文本内容 number " << i;
      }
      out << ",plain description text " << (i * 7) << ',' << (i % 1000) << ".25\r\n";
    }
    rssBefore = MaxRssMiB();
  }
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_LocalTextTable_50k(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    LocalTextTable table;
    benchmark::DoNotOptimize(table.ReadFromFile(f.file.string()));
    if (table.mDictItem.size() != kRows) state.SkipWithError("wrong row count");
  }
  state.counters["rows"] = kRows;
  state.counters["rss_before_MiB"] = f.rssBefore;
  state.counters["rss_peak_MiB"] = MaxRssMiB();
  state.counters["rss_growth_MiB"] = MaxRssMiB() - f.rssBefore;
}

void BM_CSVReader_50k(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    CSVReader reader;
    benchmark::DoNotOptimize(reader.ReadFromFile(f.file.string()));
    if (reader.m_list.size() != kRows + 3) state.SkipWithError("wrong row count");
  }
  state.counters["rss_peak_MiB"] = MaxRssMiB();
  state.counters["rss_growth_MiB"] = MaxRssMiB() - f.rssBefore;
}

// Python's csv module on the same file; its figures are reported as counters of this benchmark.
void BM_PythonCsvBaseline_50k(benchmark::State& state) {
  Fixture& f = Get();
  const std::string script =
      "import csv,sys,time,resource,statistics\n"
      "times=[]\n"
      "for _ in range(5):\n"
      "  t=time.perf_counter()\n"
      "  with open(sys.argv[1],encoding='utf-8-sig',newline='') as fh: rows=list(csv.reader(fh))\n"
      "  times.append(time.perf_counter()-t)\n"
      "assert len(rows)==" + std::to_string(kRows + 3) + "\n"
      "print(statistics.median(times), min(times), resource.getrusage(resource.RUSAGE_SELF).ru_maxrss/1024.0)\n";
  const fs::path scriptFile = f.file.parent_path() / "csv_baseline.py";
  std::ofstream(scriptFile) << script;
  double seconds = 0, best = 0, rss = 0;
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("python3 '" + scriptFile.string() + "' '" + f.file.string() + "'").c_str(), "r"),
                                               ::pclose);
    if (!pipe || std::fscanf(pipe.get(), "%lf %lf %lf", &seconds, &best, &rss) != 3) state.SkipWithError("python3 failed");
  }
  state.counters["python_parse_ms"] = seconds * 1000.0;  // median of five
  state.counters["python_best_ms"] = best * 1000.0;
  state.counters["python_rss_peak_MiB"] = rss;
}

BENCHMARK(BM_LocalTextTable_50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CSVReader_50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCsvBaseline_50k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
