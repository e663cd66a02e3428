/*
 * Gives the three validated setters bad values and checks that each throws and that width, height
 * and density keep what they had.
 */
#include "engine/app/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace engine {
namespace {

TEST(ScreenTest, NegativeOrNonFiniteSizesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> set;
  };
  const Case cases[] = {
      {"width", [](Screen& s) { s.set_width(-1); }},
      {"height", [](Screen& s) { s.set_height(-720); }},
      {"dpi", [](Screen& s) { s.set_dpi(-1.0f); }},
      {"dpi NaN", [](Screen& s) { s.set_dpi(std::numeric_limits<float>::quiet_NaN()); }},
      {"dpi infinity", [](Screen& s) { s.set_dpi(std::numeric_limits<float>::infinity()); }},
  };
  for (const auto& c : cases) {
    // Each row starts from a new screen whose values differ from the defaults, so a setter that
    // fell back to 1280, 720 or 96 would be caught as well.
    Screen screen;
    screen.set_width(800);
    screen.set_height(480);
    screen.set_dpi(160.0f);
    EXPECT_THROW(c.set(screen), std::invalid_argument) << c.name;
    EXPECT_EQ(screen.width(), 800) << c.name;
    EXPECT_EQ(screen.height(), 480) << c.name;
    EXPECT_EQ(screen.dpi(), 160.0f) << c.name;
  }
}

}  // namespace
}  // namespace engine
