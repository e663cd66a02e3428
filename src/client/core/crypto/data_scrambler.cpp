#include "client/core/crypto/data_scrambler.h"

#include <algorithm>
#include <cstring>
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

// Eight bytes at a time: -O2's cheap vectoriser skips byte loops over two pointers that may alias.
void XorInto(uint8_t* __restrict out, const uint8_t* __restrict key, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, out + i, 8);
    std::memcpy(&b, key + i, 8);
    a ^= b;
    std::memcpy(out + i, &a, 8);
  }
  for (; i < n; ++i) out[i] ^= key[i];
}

}  // namespace

void DataScrambler::Apply(std::span<uint8_t> range, const ScramblerConstants& c) {
  if (c.divisor == 0) throw std::invalid_argument("scrambler divisor must be positive");
  if (range.empty()) return;
  const uint64_t length = range.size();
  const uint32_t k0 = static_cast<uint32_t>(length * static_cast<uint32_t>(c.multiplier)) & 0xFFu;
  const uint32_t r0 = static_cast<uint32_t>(length % c.divisor);

  // The key stream repeats every lcm(period of k, divisor) bytes (at most 256 × 255): for long ranges
  // the stream is built once and XORed over the range eight bytes at a time.
  const uint32_t kPeriod = 256u / std::gcd(static_cast<uint32_t>(c.step) == 0 ? 256u : c.step, 256u);
  const uint64_t period = std::lcm<uint64_t>(kPeriod, c.divisor);
  if (length < 2 * period) {
    ApplyDirect(range, k0, r0, c);
    return;
  }
  // Several periods back to back, so each pass over the key is long enough to stream well.
  const uint64_t repeat = std::max<uint64_t>(1, (uint64_t{1} << 16) / period);
  const uint64_t span = std::min<uint64_t>(period * repeat, length);
  std::vector<uint8_t> stream(span, 0);
  ApplyDirect(stream, k0, r0, c);
  for (size_t done = 0; done < range.size();) {
    const size_t n = std::min<size_t>(stream.size(), range.size() - done);
    XorInto(range.data() + done, stream.data(), n);
    done += n;
  }
}

}  // namespace hx
