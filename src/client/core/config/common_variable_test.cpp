/*
 * Checks endpoints, path helpers, per-platform folders and names, the token id and the emptying of
 * scene objects. The tests work on static state: they set a flag, host or platform and then read
 * the value derived from it. The data folder is kept once worked out, so ResetStatics has to run
 * before another platform's folder can be seen. Expected hosts, addresses and keys are those of
 * the test settings.
 */
#include "client/core/common_variable.h"

#include <cmath>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"
#include "engine/core/scene_object.h"

namespace {

using engine::RuntimePlatform;

class CommonVariableTest : public hx::testing::ShellTest {};

TEST_F(CommonVariableTest, EndpointsFollowTheSecondHostSwitchExceptStatistics) {
  EXPECT_EQ(CommonVariable::HttpPlatformUrlApi(), "https://api-example-fish.test/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlApi_IP(), "https://192.0.2.10:8443/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlStat(), "https://stat-example-fish.test/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlM(), "https://m-example-fish.test/");
  // The switch is read on each call, so the endpoints change at once without a reset.
  CommonVariable::IsSubmitEnvironment = true;
  EXPECT_EQ(CommonVariable::HttpPlatformUrlApi(), "https://api-backup-fish.test/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlApi_IP(), "https://192.0.2.20:9443/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlM(), "https://m-backup-fish.test/");
  EXPECT_EQ(CommonVariable::HttpPlatformUrlStat(), "https://stat-example-fish.test/");
  CommonVariable::SET_HTTP_HEADER_API("x-");
  CommonVariable::SET_HTTP_PLATFORM_BAk_DN("other.test");
  // The switch is still on, which is why the replaced backup host appears here and not the main
  // one.
  EXPECT_EQ(CommonVariable::HttpPlatformUrlApi(), "https://x-other.test/");

  // Settings-valued constants come back from the loaded settings on reset.
  CommonVariable::ResetStatics();
  EXPECT_FALSE(CommonVariable::IsSubmitEnvironment);
  // The "other.test" set above is gone: the reset first restores the initial value and then copies
  // the host from the loaded settings.
  EXPECT_EQ(CommonVariable::HTTP_PLATFORM_BAk_DN, "backup-fish.test");
  EXPECT_EQ(CommonVariable::HttpDataDownLoadPath, "https://cdn.example-fish.test/res/");
  EXPECT_EQ(CommonVariable::DESStringKey(), "tK3p9Qa1");
  EXPECT_EQ(CommonVariable::DESFileKey(), "qzwmeb");
  EXPECT_EQ(CommonVariable::abOffset, 711u);
}

TEST_F(CommonVariableTest, FormatPathAndPercent) {
  EXPECT_EQ(CommonVariable::FormatPath(std::nullopt), "");
  EXPECT_EQ(CommonVariable::FormatPath(std::string()), "");
  // Only the backslashes change; the slash already there and the trailing separator are kept.
  EXPECT_EQ(CommonVariable::FormatPath(std::string("C:\\a\\b/c\\")), "C:/a/b/c/");
  CommonVariable::set_current(1);
  CommonVariable::set_length(4);
  EXPECT_FLOAT_EQ(CommonVariable::Percent(), 0.25f);
  // With current still 1 this is 1.0 / 0.0, which is infinite and raises no error.
  CommonVariable::set_length(0);
  EXPECT_FALSE(std::isfinite(CommonVariable::Percent()));
}

TEST_F(CommonVariableTest, DataFolderPerPlatform) {
  const std::string id = "com.example.fishtest";
  const auto& f = app().folders();
  struct Case {
    RuntimePlatform platform;
    bool dynamicLoad;
    std::string expected;
  };
  // On Android the flag decides whether the application id is part of the path: it is left out
  // when dynamicLoad is true and added when it is false.
  const Case cases[] = {
      {RuntimePlatform::WindowsEditor, true, "d://" + id + "/"},
      {RuntimePlatform::LinuxEditor, false, "Assets/"},
      {RuntimePlatform::Android, true, f.persistentDataPath + "/"},
      {RuntimePlatform::Android, false, f.persistentDataPath + "/" + id + "/"},
      {RuntimePlatform::WindowsPlayer, false, f.dataPath + "/" + id + "/"},
      {RuntimePlatform::IPhonePlayer, false, f.temporaryCachePath + "/" + id + "/"},
      {RuntimePlatform::LinuxPlayer, false, f.persistentDataPath + "/" + id + "/"},
  };
  for (const auto& c : cases) {
    // Drops the folder kept from the case before; without this, later cases would still see the
    // first one's path.
    CommonVariable::ResetStatics();
    BaseConfig::dynamicLoad = c.dynamicLoad;
    app().set_platform(c.platform);
    EXPECT_EQ(CommonVariable::PersistentDataPath(), c.expected) << static_cast<int>(c.platform);
  }
  // Kept: later flag changes do not move it.
  BaseConfig::dynamicLoad = true;
  // The last case was LinuxPlayer with the flag off, and its path must survive the change above.
  EXPECT_EQ(CommonVariable::PersistentDataPath(), f.persistentDataPath + "/" + id + "/");
}

TEST_F(CommonVariableTest, LinuxDataFolderIsPrivate) {
  const std::string data = CommonVariable::PersistentDataPath();
  ::chmod(data.c_str(), 0777);
  // Forgets the kept path, so the next call works the folder out again and meets the one just
  // opened to everybody. It must tighten an existing folder, not merely create a new one with the
  // right mode.
  CommonVariable::ResetStatics();
  ASSERT_EQ(CommonVariable::PersistentDataPath(), data);
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  // The mask leaves the permission bits alone: 0700 gives access to the owner and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Searching backwards from position 0 can match only at the very start, so this says the data
  // folder does not lie under the temporary cache path.
  EXPECT_EQ(data.rfind(app().temporaryCachePath(), 0), std::string::npos);
}

TEST_F(CommonVariableTest, SubFoldersAndPlatformNames) {
  const std::string data = CommonVariable::PersistentDataPath();
  // Empty at this point, but the level folder gets a full path once dynamicLoad is switched on
  // below.
  EXPECT_EQ(CommonVariable::PersistentDataLevelPath(), "");
  EXPECT_EQ(CommonVariable::PersistentDataTablePath(), data + "LoadResources/table/");
  EXPECT_EQ(CommonVariable::PersistentDataCurvePath_QJV(), data + "LoadResources/TURVO/CurvePath/");
  EXPECT_EQ(CommonVariable::PersistentDataLuaPath(), data + "LoadResources/Lua/");
  EXPECT_EQ(CommonVariable::PersistentLogPath(), data + "Log/");
  EXPECT_EQ(CommonVariable::ApplactionDataPath(), app().streamingAssetsPath() + "/");
  EXPECT_EQ(CommonVariable::AssetBundleLoadPath(), app().dataPath() + "!assets/");
  BaseConfig::dynamicLoad = true;
  EXPECT_EQ(CommonVariable::PersistentDataLevelPath(), data + "Level/");
  CommonVariable::ResetStatics();
  // PersistentDataPath has not been called since the reset, and the expected path has no data
  // folder in front. Code that needs the full path should ask for the data folder first.
  EXPECT_EQ(CommonVariable::PersistentDataTablePath(), "LoadResources/table/");
  EXPECT_EQ(CommonVariable::PersistentDataCurvePath(), "LoadResources/CurvePath/");

  struct Case {
    RuntimePlatform platform;
    const char* installer;
    const char* network;
    const char* csv;
    const char* csvForAssets;
  };
  // The argument matters only on the desktop platforms, where true turns ".csv" into ".et"; the
  // phones use ".et" either way.
  const Case cases[] = {
      {RuntimePlatform::Android, "Install.apk", "Android", ".et", ".et"},
      {RuntimePlatform::IPhonePlayer, "Install.ipa", "iPhone", ".et", ".et"},
      {RuntimePlatform::LinuxPlayer, "Install.zip", "StandaloneWindows", ".csv", ".et"},
      {RuntimePlatform::WindowsEditor, "Install.zip", "StandaloneWindows", ".csv", ".et"},
  };
  for (const auto& c : cases) {
    CommonVariable::ResetStatics();
    app().set_platform(c.platform);
    EXPECT_EQ(CommonVariable::ApplicationName(), c.installer);
    EXPECT_EQ(CommonVariable::GetNetworkPlatform(), c.network);
    EXPECT_EQ(CommonVariable::CSVExtension(false), c.csv);
    EXPECT_EQ(CommonVariable::CSVExtension(true), c.csvForAssets);
  }
}

TEST_F(CommonVariableTest, TokenIdAndClearChildren) {
  // The id is static, so this holds only if nothing earlier in the process has left one set.
  EXPECT_FALSE(Common::IsTokeIdInit());
  try {
    Common::GetTokeId();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "GetTokeId ----- is not inited yet!!!");
  }
  Common::channelID = [] { return 1017u; };
  Common::RequestTokeId();
  EXPECT_TRUE(Common::IsTokeIdInit());
  EXPECT_EQ(Common::GetTokeId(), 1017u);

  auto parent = world().CreateObject("parent");
  // Holding the children here keeps the pointers usable after they are detached, so their state
  // can still be checked after the step.
  std::vector<std::shared_ptr<engine::SceneObject>> children;
  for (const char* name : {"a", "b", "c"}) children.push_back(world().CreateObject(name, parent));
  Common::ClearChildren(parent);
  // Checked before the world steps, since the parent must be empty right away.
  EXPECT_TRUE(parent->children().empty());
  // Destruction takes effect at the end of the frame, so the children count as gone only after
  // this step.
  world().Step();
  for (const auto& child : children) EXPECT_FALSE(engine::Alive(child));
  // A null object must be ignored, and the transform overload must cope with an object that has no
  // children left.
  Common::ClearChildren(std::shared_ptr<engine::SceneObject>());
  Common::ClearChildren(parent->transform());
}

}  // namespace
