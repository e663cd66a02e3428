/*
 * Tests the channel bridge from JSON text to settings, and its calls through the Java layer
 * against a scripted host class. Conversion cases feed text straight into separate bridges and
 * compare all settings as one line. The other tests go through Instance(), where the registered
 * host supplies the text or, with no host registered, the Java object cannot be made. They rely on
 * Instance() having no bridge yet when each test begins.
 */
#include "client/platform/channel/channel_bridge.h"

#include <gtest/gtest.h>

#include "client/core/config/base_config.h"
#include "client/platform/channel/channel_android.h"
#include "client/testing/client_test_env.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"

namespace {

using engine::java::JavaValue;

class ChannelBridgeTest : public hx::testing::ShellTest {
 protected:
  // The host must be registered before the first Instance(), because that call creates the Java
  // object and fetches `config`. The returned handles let a test change answers and inspect
  // recorded calls.
  native::HostClasses Host(const std::string& config) {
    native::HostProfile profile;
    profile.channelConfig = config;
    return native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  }
};

// Every setting in one line, for comparing whole configurations.
std::string Settings(const ChannelBridge& c) {
  // The quotes keep an empty text ('') apart from a setting that was never read (none).
  auto text = [](const std::optional<std::string>& t) { return t ? "'" + *t + "'" : std::string("none"); };
  return "product=" + text(c.ProductName()) + " name=" + text(c.ChannelName()) +
         " published=" + text(c.PublishedVersion()) + " id=" + std::to_string(c.ChannelID()) +
         " type=" + std::to_string(c.ChannelType()) + " accountAuto=" + std::to_string(c.NeedChannelAccountAutoLogin()) +
         " platform=" + std::to_string(c.ChannelPlatformType()) + " bind=" + std::to_string(c.NeedBindSDKAfterPurchase()) +
         " prefix=" + text(c.ChannelAccountIDPrefix()) + " pay=" + std::to_string(c.PayType()) +
         " main=" + std::to_string(c.IsMain()) + " quit=" + std::to_string(c.NeedUseChannelQuit()) +
         " noQRB=" + std::to_string(c.NoQRBLabel()) + " detail=" + std::to_string(c.LoadDetail()) +
         " auto=" + std::to_string(c.NeedChannelAutoLogin()) + " bugly=" + std::to_string(c.Bugly()) +
         " version=" + text(c.Version());
}

// Must match the format of Settings() exactly, since whole lines are compared.
const std::string kDefaults =
    "product=none name=none published=none id=0 type=0 accountAuto=0 platform=0 bind=0 prefix=none pay=0 main=0 "
    "quit=0 noQRB=0 detail=0 auto=0 bugly=0 version=none";

// Each case gives a text, the settings line it should produce and whether the decoded object is
// kept. Data and settings are judged separately because a bad value stops the settings but leaves
// the object in place.
TEST_F(ChannelBridgeTest, ConfigurationsBecomeSettings) {
  struct Case {
    const char* json;
    const char* settings;  // null: the defaults
    bool hasData;
  };
  // Nested a hundred thousand levels deep: refused while parsing, as any text that is no JSON.
  const std::string deep = R"({"channelID":12,"extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The first case mixes accepted forms: "3" reads as 3, 61.5 rounds to 62, "TRUE" and " true "
  // count as true, and null as false. Its payType of 9 must still show as pay=0, since that key is
  // not among the settings. Further down, 4294967296 is one past the 32-bit range and is refused.
  const std::vector<Case> cases = {
      {R"({"productName":"Fish","channelName":"store","publishedVersion":"1.0.2","channelID":12,"channelType":"3",)"
       R"("needChannelAccountAutoLogin":1,"channelPlatformType":61.5,"needBindSDKAfterPurchase":"TRUE",)"
       R"("channelAccountIDPrefix":"qq_","payType":9,"isMain":true,"needUseChannelQuit":false,"noQRBLabel":" true ",)"
       R"("loadDetail":0,"needChannelAutoLogin":null,"bugly":1,"version":"1.02.3.0004","extra":[1]})",
       "product='Fish' name='store' published='1.0.2' id=12 type=3 accountAuto=1 platform=62 bind=1 prefix='qq_' "
       "pay=0 main=1 quit=0 noQRB=1 detail=0 auto=0 bugly=1 version='1.02.3.0004'",
       true},
      // Partial: the rest keeps its defaults; a null text is the empty text, a number text its digits.
      {R"({"channelID":12,"isMain":"True","version":"1.02.3.0004","channelName":null,"productName":5})",
       "product='5' name='' published=none id=12 type=0 accountAuto=0 platform=0 bind=0 prefix=none pay=0 main=1 "
       "quit=0 noQRB=0 detail=0 auto=0 bugly=0 version='1.02.3.0004'",
       true},
      // Mistyped: the reading ends at the bad key; earlier keys keep what they read.
      {R"({"channelName":"a","channelID":-1,"isMain":true})",
       "product=none name='a' published=none id=0 type=0 accountAuto=0 platform=0 bind=0 prefix=none pay=0 main=0 "
       "quit=0 noQRB=0 detail=0 auto=0 bugly=0 version=none",
       true},
      {R"({"channelID":4294967296})", nullptr, true},
      // Keys are read in the settings' order, not the text's: "loadDetail" comes before the bad "bugly".
      {R"({"bugly":"yes","loadDetail":true})",
       "product=none name=none published=none id=0 type=0 accountAuto=0 platform=0 bind=0 prefix=none pay=0 main=0 "
       "quit=0 noQRB=0 detail=1 auto=0 bugly=0 version=none",
       true},
      {R"({"bugly":0})", nullptr, true},
      {"[1,2]", nullptr, false},
      {"", nullptr, false},
      {"{not json", nullptr, false},
      {deep.c_str(), nullptr, false},
  };
  for (const Case& c : cases) {
    // A new bridge for each case, since values read from one text would otherwise remain when the
    // next leaves the key out.
    ChannelBridge bridge;
    bridge.ReadConfiguration(c.json);
    EXPECT_EQ(Settings(bridge), c.settings ? c.settings : kDefaults) << c.json;
    // An object with a bad setting still has data; an array or text that does not parse has none.
    EXPECT_EQ(bridge.Data() != nullptr, c.hasData) << c.json;
  }
  ChannelBridge bridge;
  // Keys without a setting of their own, nested ones included, remain reachable through Data().
  bridge.ReadConfiguration(R"({"extra":{"k":"v"},"bugly":true})");
  EXPECT_EQ(bridge.Data()->at("extra").at("k"), "v");
  EXPECT_TRUE(bridge.Bugly());
}

TEST_F(ChannelBridgeTest, TheNativeTextIsReadOnceAtTheFirstInstance) {
  // The configuration text is logged only with this flag on, and the flag has to be set before the
  // first Instance() does its reading.
  BaseConfig::debugOutPut = true;
  auto host = Host(R"({"channelID":7,"noQRBLabel":true})");
  const ChannelBridge& first = ChannelBridge::Instance();
  EXPECT_EQ(first.ChannelID(), 7u);
  EXPECT_TRUE(first.NoQRBLabel());
  EXPECT_TRUE(hx::testing::Logged("渠道初始化信息：\n{\"channelID\":7"));

  // The native answer changes after the first reading, so a second reading by Instance() would
  // show up as channel 8.
  host.deviceUtil->script().SetAnswer("GetPkgChannelConfig", JavaValue(std::string(R"({"channelID":8})")));
  EXPECT_EQ(&ChannelBridge::Instance(), &first);
  EXPECT_EQ(first.GetDataFromNative(), R"({"channelID":8})");  // fetched afresh ...
  EXPECT_EQ(first.ChannelID(), 7u);                           // ... the settings stay
  // Two calls: one from the first Instance(), one from GetDataFromNative(). The second Instance()
  // added none.
  EXPECT_EQ(host.deviceUtil->script().CallsOf("GetPkgChannelConfig").size(), 2u);

  host.deviceUtil->script().SetAnswer("GetPayType", JavaValue(int32_t{4}));
  EXPECT_EQ(first.GetPayType(50), 4);
  // The native answer of 4 is returned to the caller and not stored, so the accessor keeps its 0.
  EXPECT_EQ(first.PayType(), 0u);
  // A Java exception becomes the fallback 1, replacing the 4 answered just before.
  host.deviceUtil->script().SetFailure("GetPayType", "java.lang.RuntimeException: x");
  EXPECT_EQ(first.GetPayType(50), 1);
  host.deviceUtil->script().SetFailure("DoAction", "java.lang.RuntimeException: x");
  EXPECT_NO_THROW(first.DoAction(3, "p"));
  // The failing call is recorded too, which shows that the arguments reached the Java side before
  // the exception was swallowed.
  EXPECT_EQ(host.deviceUtil->script().CallsOf("DoAction")[0].args,
            (std::vector<JavaValue>{int32_t{3}, std::string("p")}));
}

// No host is registered here, so creating the Java object fails and the channel answers with its
// defaults. The empty text does not parse, hence no data, and Instance() still returns a usable
// bridge.
TEST_F(ChannelBridgeTest, WithoutTheJavaClassEverySettingKeepsItsDefault) {
  const ChannelBridge& bridge = ChannelBridge::Instance();
  EXPECT_EQ(Settings(bridge), kDefaults);
  EXPECT_EQ(bridge.Data(), nullptr);
  EXPECT_EQ(bridge.GetDataFromNative(), "");
  EXPECT_EQ(bridge.GetPayType(50), 1);
  EXPECT_NO_THROW(bridge.DoAction(1, ""));
  // The reason is in the log, debug output or not.
  EXPECT_TRUE(hx::testing::Logged("ClassNotFoundException: varlin.utils.DeviceUtil"));
}

}  // namespace
