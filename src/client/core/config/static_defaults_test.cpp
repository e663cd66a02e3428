/*
 * Changes static settings and plain local variables, then checks that restoring brings back the
 * values held when their StaticDefaults was built.
 */
#include "client/core/config/static_defaults.h"

#include <gtest/gtest.h>

#include <string>

#include "client/core/config/base_config.h"
#include "client/core/config/common_variable_config.h"

namespace {

TEST(StaticDefaultsTest, ResetRestoresTheValuesTheHeadersGive) {
  // Each value set here differs from the one expected below, so a reset that did nothing would
  // fail.
  BaseConfig::defaultFont = "Other";
  BaseConfig::debugOutPut = true;
  CommonVariableConfig::TableExtension = ".csv";
  CommonVariableConfig::set_length(9);
  BaseConfig::ResetStatics();
  CommonVariableConfig::ResetStatics();
  EXPECT_EQ(BaseConfig::defaultFont, "Arial_prepare");
  EXPECT_FALSE(BaseConfig::debugOutPut);
  EXPECT_EQ(CommonVariableConfig::TableExtension, ".txt");
  EXPECT_EQ(CommonVariableConfig::length(), 0);

  // The constructor copies 3 and "start" at once, so later assignments cannot alter them.
  int value = 3;
  std::string text = "start";
  const hx::StaticDefaults defaults(&value, &text);
  value = 4;
  text = "changed";
  defaults.Restore();
  EXPECT_EQ(value, 3);
  EXPECT_EQ(text, "start");
}

}  // namespace
