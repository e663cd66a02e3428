/*
 * Checks the settings parser and loader against a known-good document from the client test
 * helpers. Most cases take that document as JSON, change or erase one key, dump it to text again
 * and parse it, so an error can be traced to the altered key. Parse hands its result back to the
 * caller, whereas Load keeps it in static state behind Get and IsLoaded, which the fixture clears
 * around each test.
 */
#include "client/core/config/build_settings.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/testing/client_test_env.h"

namespace hx {
namespace {

using nlohmann::json;

// Reads the file afresh on each call, so a test can alter its copy without touching another's.
json TestDocument() { return json::parse(testing::ReadText(testing::TestSettingsFile())); }

// Gives the message of the settings error, or an empty string when the document is accepted.
// Looking for a key in an empty string finds nothing, so a wrong value that slips through fails
// the callers' checks too. Other exception types are not caught and fail the test.
std::string ErrorOf(const json& document) {
  try {
    BuildSettings::Parse(document.dump(), "test.json");
  } catch (const BuildSettingsError& e) {
    return e.what();
  }
  return "";
}

// Loaded settings outlive a test because they are static; the reset beforehand also covers
// settings that other code in the process left loaded.
class BuildSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildSettings::ResetStatics(); }
  void TearDown() override { BuildSettings::ResetStatics(); }
};

TEST_F(BuildSettingsTest, LoadsEveryValueOfTheFile) {
  EXPECT_FALSE(BuildSettings::IsLoaded());
  EXPECT_THROW(BuildSettings::Get(), BuildSettingsError);
  const BuildSettings& s = BuildSettings::Load(testing::TestSettingsFile());
  // Comparing addresses shows that Load returns the kept object itself and not a copy of it.
  EXPECT_EQ(&s, &BuildSettings::Get());
  EXPECT_EQ(s.applicationIdentifier, "com.example.fishtest");
  EXPECT_EQ(s.platformDirectAddress, "192.0.2.10:8443");
  EXPECT_EQ(s.desStringKey, "tK3p9Qa1");
  EXPECT_EQ(s.desFileKey, "qzwmeb");
  EXPECT_EQ(s.trackingSalt.size(), 21u);
  EXPECT_EQ(s.scrambler.multiplier, 7);
  EXPECT_EQ(s.scrambler.divisor, 5u);
  EXPECT_EQ(s.scrambler.step, 3);
  EXPECT_EQ(s.encryptedFileTag, 12297829382473034410ull);  // above 2^63: read as unsigned
  ASSERT_EQ(s.hostOverrides.size(), 1u);
  EXPECT_EQ(s.hostOverrides[0].toPort, 18443);
  BuildSettings::ResetStatics();
  EXPECT_FALSE(BuildSettings::IsLoaded());
}

TEST_F(BuildSettingsTest, EveryMissingKeyIsNamed) {
  const json full = TestDocument();
  // The unaltered document has to pass first, otherwise the errors below might not come from the
  // erased key.
  ASSERT_EQ(ErrorOf(full), "");
  // Walks the keys present in the document, so a key that may be left out, such as "channel", must
  // not be in the test settings: erasing it would give no error.
  for (const auto& [key, value] : full.items()) {
    json document = full;
    document.erase(key);
    EXPECT_NE(ErrorOf(document).find("\"" + key + "\" is missing"), std::string::npos) << key << ": " << ErrorOf(document);
  }
  for (const char* key : {"multiplier", "divisor", "step"}) {
    json document = full;
    document["scrambler"].erase(key);
    EXPECT_NE(ErrorOf(document).find("\"scrambler." + std::string(key) + "\""), std::string::npos) << key;
  }
  json document = full;
  // The name includes the position in the array, so a maintainer can tell which override is
  // incomplete.
  document["hostOverrides"][0].erase("toPort");
  EXPECT_NE(ErrorOf(document).find("\"hostOverrides[0].toPort\" is missing"), std::string::npos) << ErrorOf(document);
}

TEST_F(BuildSettingsTest, WrongValuesAreNamed) {
  struct Case {
    std::string key;
    json value;
  };
  // Many values miss by little: "seven77" has 7 characters and "nine99999" has 9 where 8 are
  // needed, and 12345678 has eight digits but is a number, not a string. For the version, two
  // parts are too few, five too many, and an empty part or a letter is refused.
  const Case cases[] = {
      {"desStringKey", "seven77"},         {"desStringKey", "nine99999"},
      {"desStringKey", 12345678},          {"dataDownloadBase", "http://cdn.test/res/"},
      {"dataDownloadBase", "https://cdn.test/res"}, {"platformDirectAddress", "192.0.2.1"},
      {"platformDirectAddress", "192.0.2.1:80x"},  {"encryptedFileTag", -1},
      {"encryptedFileTag", "0x1234"},      {"applicationIdentifier", "../escape"},
      {"applicationIdentifier", ".."},     {"buildMachineFolder", "/no/slash"},
      {"hostOverrides", json::object()},   {"trackingSalt", ""},
      {"memoryDownloadLimit", 0},          {"memoryDownloadLimit", "1 MiB"},
      {"buildVersion", "1.00"},            {"buildVersion", "1..0.0"},
      {"buildVersion", "1.00.0.0.0"},      {"buildVersion", "v1.00.0"},
      {"buildVersion", 10000},             {"channel", -1},
      {"channel", "7"},
  };
  for (const auto& c : cases) {
    json document = TestDocument();
    document[c.key] = c.value;
    EXPECT_NE(ErrorOf(document).find("\"" + c.key + "\""), std::string::npos) << c.key << " = " << c.value.dump();
  }
  const std::pair<const char*, int> scrambler[] = {{"divisor", 0}, {"divisor", 256}, {"step", 256}, {"step", -1}};
  for (const auto& [key, value] : scrambler) {
    json document = TestDocument();
    document["scrambler"][key] = value;
    EXPECT_NE(ErrorOf(document).find("\"scrambler." + std::string(key) + "\""), std::string::npos) << key << value;
  }
}

TEST_F(BuildSettingsTest, NumbersBeyondADoubleAndOtherBrokenTextAreSettingsErrors) {
  // Each must become the start-up error naming the file, never another exception.
  const std::string texts[] = {
      R"({"scrambler": {"multiplier": 1e400}})",  // out of a double's range
      R"({"encryptedFileTag": -1e400})",
      "{\"platformDomain\": \"\xff\xfe\"}",  // not UTF-8
      R"({"a": [[[[[[[[[[]]]]]]]]]])" + std::string(2, '}'),
  };
  // These go to Parse as raw text because a json object could not carry them through dump. The
  // library reports 1e400 as an out_of_range error, not a parse_error, so handling parse errors
  // alone would let it escape.
  for (const std::string& text : texts) {
    try {
      BuildSettings::Parse(text, "fuzzed.json");
      ADD_FAILURE() << text;
    } catch (const BuildSettingsError& e) {
      EXPECT_NE(std::string(e.what()).find("fuzzed.json"), std::string::npos) << e.what();
    }
  }
}

TEST_F(BuildSettingsTest, TheMemoryDownloadLimitHasADefaultAndReachesTheWebSettings) {
  json document = TestDocument();
  document.erase("memoryDownloadLimit");
  BuildSettings parsed = BuildSettings::Parse(document.dump(), "test.json");
  EXPECT_EQ(parsed.memoryDownloadLimit, engine::kDefaultMemoryBodyLimit);
  document["memoryDownloadLimit"] = 4096;
  parsed = BuildSettings::Parse(document.dump(), "test.json");
  const engine::TlsSettings web = parsed.WebSettings();
  EXPECT_EQ(web.memoryBodyLimit, 4096u);
  EXPECT_EQ(web.caBundlePath, parsed.caBundlePath);
  ASSERT_EQ(web.overrides.size(), parsed.hostOverrides.size());
}

TEST_F(BuildSettingsTest, TheBuildVersionAndChannelMayBeLeftOut) {
  json document = TestDocument();
  BuildSettings parsed = BuildSettings::Parse(document.dump(), "test.json");
  EXPECT_FALSE(parsed.buildVersion.has_value());
  EXPECT_FALSE(parsed.channel.has_value());
  document["buildVersion"] = "2.01.3";
  // Zero is a real channel id and must stay distinct from an absent one.
  document["channel"] = 0;
  parsed = BuildSettings::Parse(document.dump(), "test.json");
  EXPECT_EQ(parsed.buildVersion, "2.01.3");
  EXPECT_EQ(parsed.channel, 0);
}

TEST_F(BuildSettingsTest, MissingOrMalformedFileIsAClearError) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("hx-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto missing = folder / "absent.json";
  try {
    BuildSettings::Load(missing);
    FAIL();
  } catch (const BuildSettingsError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  testing::WriteText(folder / "bad.json", "{\"platformDomain\": ");
  EXPECT_THROW(BuildSettings::Load(folder / "bad.json"), BuildSettingsError);
  // Valid JSON, but its root is an array where an object is needed.
  testing::WriteText(folder / "list.json", "[1, 2]");
  EXPECT_THROW(BuildSettings::Load(folder / "list.json"), BuildSettingsError);
  // None of the three failed loads may leave settings behind.
  EXPECT_FALSE(BuildSettings::IsLoaded());

  // A relative CA bundle is found beside the settings file.
  json document = TestDocument();
  document["caBundlePath"] = "certs/ca.pem";
  testing::WriteText(folder / "ok.json", document.dump());
  EXPECT_EQ(BuildSettings::Load(folder / "ok.json").caBundlePath, (folder / "certs/ca.pem").string());
  std::filesystem::remove_all(folder);
}

TEST_F(BuildSettingsTest, DemoSettingsAreValid) {
  const auto demo = std::filesystem::path(HX_SOURCE_DIR) / "demo" / "settings" / "build_settings.json";
  EXPECT_NO_THROW(BuildSettings::Load(demo)) << demo;
}

}  // namespace
}  // namespace hx
