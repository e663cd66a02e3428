#include "client/shell/files/data_scrambler.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace hx {

namespace {

// Straight form for short ranges: the remainder n mod divisor is counted down instead of divided.
void ApplyDirect(std::span<uint8_t> range, uint32_t k, uint32_t remainder, const ScramblerConstants& c) {
  for (uint8_t& byte : range) {
    byte ^= static_cast<uint8_t>(k + remainder);
    k = (k + c.step) & 0xFFu;
    remainder = remainder == 0 ? c.divisor - 1 : remainder - 1;
  }
}

}  // namespace

void DataScrambler::Apply(std::span<uint8_t> range, const ScramblerConstants& c) {
  if (c.divisor == 0) throw std::invalid_argument("scrambler divisor must be positive");
  if (range.empty()) return;
  const uint64_t length = range.size();
  const uint32_t k0 = static_cast<uint32_t>(length * static_cast<uint32_t>(c.multiplier)) & 0xFFu;
  const uint32_t r0 = static_cast<uint32_t>(length % c.divisor);

  // The key stream repeats every lcm(period of k, divisor) bytes (at most 256 × 255): for long ranges
  // one period is built once and XORed over the range, which the compiler vectorises.
  const uint32_t kPeriod = 256u / std::gcd(static_cast<uint32_t>(c.step) == 0 ? 256u : c.step, 256u);
  const uint64_t period = std::lcm<uint64_t>(kPeriod, c.divisor);
  if (length < 2 * period) {
    ApplyDirect(range, k0, r0, c);
    return;
  }
  std::vector<uint8_t> stream(period, 0);
  ApplyDirect(stream, k0, r0, c);
  for (size_t done = 0; done < range.size();) {
    const size_t n = std::min<size_t>(period, range.size() - done);
    uint8_t* out = range.data() + done;
    const uint8_t* key = stream.data();
    for (size_t i = 0; i < n; ++i) out[i] ^= key[i];
    done += n;
  }
}

}  // namespace hx
