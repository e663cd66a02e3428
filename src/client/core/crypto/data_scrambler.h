#pragma once
// The program's own keyless byte scrambler (tables on phones, outgoing server messages). Its key
// stream depends only on the length of the range, so one call scrambles and the same call undoes it.

#include <cstdint>
#include <span>

namespace hx {

struct ScramblerConstants {
  int32_t multiplier = 0;  // only its low 8 bits take effect
  uint32_t divisor = 1;    // 1..255
  uint8_t step = 0;
};

class DataScrambler {
 public:
  // XORs every byte of `range` with low8(k + (n mod divisor)), n counting down from the range's length
  // to 1, k starting at low8(length × multiplier) and growing by step. A divisor of 0 is refused
  // (std::invalid_argument).
  static void Apply(std::span<uint8_t> range, const ScramblerConstants& constants);
};

}  // namespace hx
