/*
 * Checks a size or density before storing it, so a refused value never replaces the old one.
 */
#include "engine/app/screen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Negating the comparison also catches NaN, for which it is false; positive infinity passes it and
// needs its own test.
void RequireNonNegative(const char* what, double value) {
  if (!(value >= 0) || std::isinf(value)) {
    throw std::invalid_argument(std::string("Screen: ") + what + " must be a finite value of at least 0");
  }
}

}  // namespace

void Screen::set_width(int32_t pixels) {
  RequireNonNegative("width", pixels);
  width_ = pixels;
}

void Screen::set_height(int32_t pixels) {
  RequireNonNegative("height", pixels);
  height_ = pixels;
}

void Screen::set_dpi(float dotsPerInch) {
  RequireNonNegative("dpi", dotsPerInch);
  dpi_ = dotsPerInch;
}

}  // namespace engine
