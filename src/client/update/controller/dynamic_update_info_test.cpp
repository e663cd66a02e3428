/*
 * Checks the starting values of a new object, then the picking of share links before and after the
 * text is set.
 */
#include "client/update/controller/dynamic_update_info.h"

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"

namespace {

TEST(DynamicUpdateInfoTest, DefaultsAndShareUrlParts) {
  hx::testing::ResetShellStatics();
  DynamicUpdateInfo info;
  EXPECT_EQ(info.serverStatus(), 0);
  EXPECT_FLOAT_EQ(info.coolDown_Ostav, 300);
  EXPECT_TRUE(info.updateAPKInside);
  EXPECT_FALSE(info.getHttpF());
  EXPECT_EQ(info.gameID, std::to_string(CommonVariableConfig::GameId));

  // `shareurl` is still unset here, so even part 0 is empty.
  EXPECT_EQ(info.ShareUrl(0), "");
  info.shareurl = "a;b;;d";
  const struct {
    int32_t type;
    const char* part;
  } cases[] = {{0, "a"}, {1, "b"}, {2, ""}, {3, "d"}, {4, ""}, {-1, ""}};
  // In "a;b;;d" the empty part 2 still counts, which keeps "d" at 3; 4 and -1 lie outside the
  // parts.
  for (const auto& c : cases) EXPECT_EQ(info.ShareUrl(c.type), c.part) << c.type;
  EXPECT_EQ(info.ShareUrl(DynamicUpdateInfo::ShareUrlType::Gift), "b");
}

}  // namespace
