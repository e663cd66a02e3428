// File MD5 over a 256 MiB file against the machine's own md5sum. The file is written once, at
// the first benchmark's set-up, into the temporary folder and removed at exit; both runs read
// it from the page cache after the first pass.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/core/crypto/digest.h"

namespace {

namespace fs = std::filesystem;
using TemplatePlugins::Utility::Crypto::Digest;

constexpr int64_t kFileSize = int64_t{256} << 20;

class BigFile {
 public:
  BigFile() : path_(fs::temp_directory_path() / ("hx-md5-bench-" + std::to_string(::getpid()))) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    std::mt19937_64 gen(42);
    std::vector<uint64_t> block((size_t{1} << 20) / sizeof(uint64_t));
    for (int64_t written = 0; written < kFileSize; written += static_cast<int64_t>(block.size() * sizeof(uint64_t))) {
      for (auto& v : block) v = gen();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(uint64_t)));
    }
  }
  BigFile(const BigFile&) = delete;
  BigFile& operator=(const BigFile&) = delete;
  ~BigFile() {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const BigFile& File() {
  static const BigFile file;
  return file;
}

class Md5Fixture : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override { File(); }
};

// The streaming digest under CommonVariable::GetMD5HashFromFile.
BENCHMARK_DEFINE_F(Md5Fixture, Md5OfFile)(benchmark::State& state) {
  for (auto _ : state) {
    auto result = Digest::Md5OfFile(File().path());
    benchmark::DoNotOptimize(result);
    if (result.length != kFileSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

// Baseline: the system's md5sum over the same file, process start included.
BENCHMARK_DEFINE_F(Md5Fixture, Md5sumBaseline)(benchmark::State& state) {
  const std::string command = "md5sum '" + File().path().string() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

BENCHMARK_REGISTER_F(Md5Fixture, Md5OfFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_REGISTER_F(Md5Fixture, Md5sumBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
