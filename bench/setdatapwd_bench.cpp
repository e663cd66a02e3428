// SetDataPwd's scrambler over 64 MiB against a plain byte-XOR loop over the same buffer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/core/crypto/data_scrambler.h"

namespace {

constexpr size_t kBytes = size_t{64} << 20;

// Built once, on the first call, before either timing loop starts. Both benchmarks then change the
// same buffer in place, so each starts from whatever bytes the previous run left.
std::vector<uint8_t>& Buffer() {
  static std::vector<uint8_t> buffer = [] {
    std::vector<uint8_t> b(kBytes);
    // The cast keeps the low 8 bits: i = 0, 1, 2 give 7, 138 and 13 (269 - 256). As 131 is odd,
    // every byte value appears once per 256 bytes.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
    return b;
  }();
  return buffer;
}

void BM_SetDataPwd(benchmark::State& state) {
  auto& buffer = Buffer();
  // Made-up constants of the demo's kind: a large multiplier, an odd divisor and step.
  const hx::ScramblerConstants constants{1103515245, 13, 29};
  for (auto _ : state) {
    hx::DataScrambler::Apply(buffer, constants);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void BM_PlainXor(benchmark::State& state) {
  auto& buffer = Buffer();
  uint8_t key = static_cast<uint8_t>(state.range(0));
  // Hides the key's value from the optimiser, so the loop can't be specialised for it.
  benchmark::DoNotOptimize(key);
  for (auto _ : state) {
    uint8_t* p = buffer.data();
    for (size_t i = 0; i < kBytes; ++i) p[i] ^= key;
    benchmark::DoNotOptimize(buffer.data());
    // Makes the compiler treat the buffer's writes as observed, so no pass can be dropped or
    // merged with the next.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

}  // namespace

BENCHMARK(BM_SetDataPwd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainXor)->Arg(0x5A)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
