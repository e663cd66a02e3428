// Every malformed, truncated or foreign source must fail to load cleanly, with a reason, and never crash.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_reader.h"
#include "engine/bundles/bundle_test_util.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

using testing::Bytes;
using testing::SmallBundle;
using testing::TempDir;
using testing::WriteBytes;

// Puts the 711-byte header before an archive, so that one bad archive can be tried both as a file
// at the default offset and directly from memory.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> archive) {
  auto bytes = BundleHeader();
  bytes.insert(bytes.end(), archive.begin(), archive.end());
  return bytes;
}

// Builds an archive with the given manifest text as its first entry. Without extra entries, a
// payload the manifest names is missing.
std::vector<uint8_t> ManifestZip(const std::string& manifest, std::vector<ZipEntry> extra = {}) {
  extra.insert(extra.begin(), ZipEntry{"manifest.json", Bytes(manifest)});
  return ZipEntries(extra);
}

// Writes the lowest byte first, so 0xFFFFFFF0 becomes F0 FF FF FF. The caller must make sure that
// four bytes exist from `at` on.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rewrites the uncompressed size of `entry` in both its local header and its central-directory record, so
// the archive stays self-consistent but claims an absurd size.
std::vector<uint8_t> ClaimSize(std::vector<uint8_t> zip, const std::string& entry, uint32_t size) {
  // Looks for record signatures at each position. The bound keeps the fixed 46 bytes of a
  // central-directory record inside the buffer, so the fields read and written below are in range.
  for (size_t i = 0; i + 46 < zip.size(); ++i) {
    const bool local = zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4;
    const bool central = zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2;
    // The name follows the fixed part of a record, which is 30 bytes long in a local header and 46
    // in the central directory.
    const size_t nameAt = local ? 30 : 46;
    // The length check comes first, since the comparison would otherwise read past the end of the
    // buffer.
    if ((local || central) && i + nameAt + entry.size() <= zip.size() &&
        std::equal(entry.begin(), entry.end(), zip.begin() + i + nameAt)) {
      // The uncompressed size is at offset 22 in a local header and 24 in a central-directory
      // record. The value used in the cases below, 0xFFFFFFF0, is nearly 4 GiB, far above the 4
      // MiB manifest and 256 MiB payload limits.
      PutLe32(zip, i + (local ? 22 : 24), size);
    }
  }
  return zip;
}

// The same seed gives the same bytes, so a failure can be repeated.
std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// A well-formed manifest with one text asset. The cases using it fail because of the archive
// around it: a payload left out or a false size.
const std::string kOneAsset =
    R"({"format":"hxbundle","version":1,"name":"x","assets":[{"name":"a","type":"text","file":"a.txt"}]})";

// The archive is a function, so it is built only when its case runs. The reason needs to match
// just a part of the error text.
struct BadCase {
  const char* label;
  std::function<std::vector<uint8_t>()> archive;  // the archive, without header
  const char* reason;                              // part of the reported error
};

const std::vector<BadCase>& BadArchives() {
  static const std::vector<BadCase> cases{
      {"empty", [] { return std::vector<uint8_t>{}; }, "not a bundle archive"},
      {"random bytes", [] { return Random(4096, 1); }, "not a bundle archive"},
      {"truncated", [] {
         auto zip = SmallBundle("t").ArchiveBytes();
         // A ZIP reader starts from the end record at the back of the file, which this cut
         // removes.
         zip.resize(zip.size() / 2);
         return zip;
       }, "not a bundle archive"},
      {"end record cut off", [] {
         auto zip = SmallBundle("t").ArchiveBytes();
         // The end record is at least 22 bytes long, so cutting 10 leaves it incomplete.
         zip.resize(zip.size() - 10);
         return zip;
       }, "not a bundle archive"},
      {"zip without manifest", [] { return ZipEntries({{"a.txt", Bytes("a")}}); }, "no manifest"},
      {"manifest not JSON", [] { return ManifestZip("{not json"); }, "manifest: not valid JSON"},
      {"foreign manifest", [] { return ManifestZip(R"({"format":"other","version":1,"name":"x","assets":[]})"); },
       "not a bundle manifest"},
      {"future version", [] { return ManifestZip(R"({"format":"hxbundle","version":2,"name":"x","assets":[]})"); },
       "unsupported version"},
      {"missing payload", [] { return ManifestZip(kOneAsset); }, "no payload 'a.txt'"},
      {"unknown type", [] {
         return ManifestZip(R"({"format":"hxbundle","version":1,"name":"x","assets":[{"name":"a","type":"movie"}]})");
       }, "unknown type"},
      {"duplicate asset", [] {
         return ManifestZip(
             R"({"format":"hxbundle","version":1,"name":"x","assets":[{"name":"a","type":"data"},{"name":"a","type":"data"}]})");
       }, "listed twice"},
      {"payload outside the archive", [] {
         return ManifestZip(
             R"({"format":"hxbundle","version":1,"name":"x","assets":[{"name":"a","type":"text","file":"../a.txt"}]})");
       }, "bad payload"},
      {"absurd payload size", [] { return ClaimSize(ManifestZip(kOneAsset, {{"a.txt", Bytes("abc")}}), "a.txt", 0xFFFFFFF0u); },
       "absurd size"},
      {"absurd manifest size", [] { return ClaimSize(ManifestZip(kOneAsset, {{"a.txt", Bytes("abc")}}), "manifest.json", 0xFFFFFFF0u); },
       "absurd size"},
      // More assets than a bundle may hold entries, even when none has a payload.
      {"too many assets", [] {
         std::string manifest = R"({"format":"hxbundle","version":1,"name":"x","assets":[)";
         // The loop includes the limit itself, giving 65537 assets, one too many. At no more than
         // 32 characters each they take about 2 MiB, below the 4 MiB manifest limit, so the asset
         // count is what gets refused.
         for (uint64_t i = 0; i <= kMaxBundleEntries; ++i) {
           manifest += (i ? ",{\"name\":\"a" : "{\"name\":\"a") + std::to_string(i) + "\",\"type\":\"data\"}";
         }
         return ManifestZip(manifest + "]}");
       },
       "too many assets"},
  };
  return cases;
}

class BadBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadedBundles::Reset();
    EngineLog::Reset();
  }
  TempDir dir_;
};

TEST_F(BadBundleTest, MalformedArchivesFailWithAReasonFromFileAndMemory) {
  for (const auto& c : BadArchives()) {
    SCOPED_TRACE(c.label);
    const auto archive = c.archive();
    const auto file = dir_ / "bad.ast";
    WriteBytes(file, WithHeader(archive));

    try {
      // The reader is called directly because the AssetBundle functions turn the exception into
      // null and a log entry, which would hide the reason from this check.
      BundleReader::OpenFile(file, kBundleHeaderSize);
      ADD_FAILURE() << "opened from file";
    } catch (const BundleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_THROW(BundleReader::OpenMemory(std::make_shared<const std::vector<uint8_t>>(archive)), BundleError);

    // Clears the entries of earlier cases, so the count below covers only the two loads that
    // follow.
    EngineLog::ClearRecent();
    EXPECT_EQ(AssetBundle::LoadFromFile(file), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromMemory(archive), nullptr);
    const auto logged = EngineLog::Recent();
    // Each failed load must log exactly once. The assertion also guards the index on the next
    // line.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, LogType::Error);
  }
}

TEST_F(BadBundleTest, WrongOffsetsAndMissingFilesFail) {
  const auto file = dir_ / "good.ast";
  SmallBundle("good").WriteFile(file);
  const auto size = std::filesystem::file_size(file);
  // Covers the start of the header, one byte to either side of the right offset (710 and 712), the
  // end of the file and beyond, and the largest 64-bit value, where adding even 1 wraps to 0.
  for (uint64_t offset : {uint64_t{0}, uint64_t{1}, kBundleHeaderSize - 1, kBundleHeaderSize + 1, size, size + 1,
                          ~uint64_t{0}}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(AssetBundle::LoadFromFile(file, offset), nullptr);
  }
  EXPECT_EQ(AssetBundle::LoadFromFile(dir_ / "absent.ast"), nullptr);
  EXPECT_EQ(AssetBundle::LoadFromFile(dir_.path()), nullptr) << "a folder";
  // Also shows that the failed attempts left neither the name nor the path claimed, since Adopt is
  // reached only after the reader has opened.
  EXPECT_TRUE(AssetBundle::LoadFromFile(file)) << "the right offset still works";
}

// Every prefix of a good bundle is a clean failure (or, for the whole file, a success).
TEST_F(BadBundleTest, EveryTruncationFailsCleanly) {
  const auto archive = SmallBundle("cut").ArchiveBytes();
  // Tries the lengths 0, 7, 14 and so on, staying below the full size; the whole archive is loaded
  // after the loop.
  for (size_t n = 0; n < archive.size(); n += 7) {
    auto bundle = AssetBundle::LoadFromMemory(std::vector<uint8_t>(archive.begin(), archive.begin() + n));
    // A prefix may be refused, but one that opens must also survive loading its assets. Unload
    // then frees the name "cut" for the next pass.
    if (bundle) {
      bundle->LoadAllAssets();
      bundle->Unload(true);
    }
  }
  EXPECT_TRUE(AssetBundle::LoadFromMemory(archive));
}

}  // namespace
}  // namespace engine
