#pragma once
// A progress fraction as the whole percent the start-up registry takes: nothing to do counts as done
// (a total of 0 is 100), and a value out of range or not a number never reaches the integer conversion.

#include <cmath>
#include <cstdint>

namespace hx {

inline uint32_t PercentOf(double current, double total) {
  if (!(total > 0)) return 100;
  const double percent = current / total * 100.0;
  if (!(percent > 0)) return 0;
  if (percent >= 100) return 100;
  return static_cast<uint32_t>(percent);
}

}  // namespace hx
