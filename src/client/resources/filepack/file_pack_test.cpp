/*
 * Tests the pack, CSV and ZIP functions through the scripts' helper class, and the listing parser
 * directly. Packs are either written from files under the fixture's data folder or put together
 * byte by byte with Int32 and Part, which lets a test give a header that disagrees with its
 * contents. Results are checked on disk, in the progress values and in the log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/filepack/file_pack_listing.h"
#include "client/testing/client_test_env.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"

namespace {

namespace fs = std::filesystem;
using H = TemplatePlugins::Utility::OstavEngineHelperFunc;
using hx::testing::ReadText;
using hx::testing::WriteText;

ByteBuffer BufferOf(const std::string& text) { return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end()); }

ByteBuffer FileBytes(const fs::path& file) { return BufferOf(ReadText(file)); }

// Four bytes, lowest first, whatever the host's byte order: 300 becomes 2C 01 00 00.
std::string Int32(int32_t v) {
  std::string out(4, '\0');
  for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * k));
  return out;
}

// The header is three words: files in earlier parts, files in the whole set, listing length in
// bytes. The data follow the listing with no separator, so the lengths in the listing alone divide
// them.
std::string Part(int32_t first, int32_t total, const std::string& listing, const std::string& data) {
  return Int32(first) + Int32(total) + Int32(static_cast<int32_t>(listing.size())) + listing + data;
}

// Index 0 is the count of files in earlier parts, 1 the total of the set, 2 the listing length.
// Each char passes through uint8_t first, because a negative char would otherwise be sign-extended
// over the higher bytes.
int32_t HeaderWord(const fs::path& part, int index) {
  std::string bytes = ReadText(part);
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[index * 4 + k])) << (8 * k);
  return static_cast<int32_t>(v);
}

// Source and Out are siblings below the data folder, so a pack being written is never among the
// files being packed.
class FilePackTest : public hx::testing::ShellTest {
 protected:
  fs::path Source() { return Data() / "src"; }
  fs::path Out() { return Data() / "out"; }
  // Unpacks into a clean data folder except the pack parts themselves.
  void ClearSource() { fs::remove_all(Source()); }
};

TEST_F(FilePackTest, RoundTripThroughPartsRestoresEveryFile) {
  // Four of the seven files belong in the pack. The others each meet one exclusion rule: the
  // extension, the list's file name, and ".unpack" in a folder name. The names and contents also
  // cover zero bytes, non-ASCII text and an empty file.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.csv", "id,value\n1,x\n"}, {"sub/b.bin", std::string("\0\1\2\3", 4)}, {"sub/深/表.csv", "非ASCII"},
      {"empty.txt", ""},            {"x.meta", "left out"},                    {"filelist.list", "left out"},
      {"pack.unpack/c", "left out"}};
  for (const auto& [name, content] : files) WriteText(Source() / name, content);

  // A size of 0 closes a part as soon as it holds any data. The empty file shares a part with the
  // file after it, or forms the last part alone, so the number of parts depends on the listing
  // order and only a lower bound is asserted.
  const int32_t parts = H::CompressWithZip((Out() / "pack.dat").string(), Source().string(), 0);
  ASSERT_GE(parts, 1);
  ClearSource();
  // The pack keys are relative to the folder: the parts unpack into the data folder itself.
  std::vector<float> progress;
  for (int32_t k = 0; k < parts; ++k) {
    fs::path part = Out() / ("pack.dat" + (k == 0 ? std::string() : std::to_string(k)));
    // Every part carries the total of the whole set, not its own file count.
    EXPECT_EQ(HeaderWord(part, 1), 4);
    EXPECT_TRUE(H::ExtractStreamWithZip(FileBytes(part), [&](float f) { progress.push_back(f); }));
  }
  for (const auto& [name, content] : files) {
    if (content == "left out") {
      EXPECT_FALSE(fs::exists(Data() / name)) << name;
    } else {
      EXPECT_EQ(ReadText(Data() / name), content) << name;
    }
  }
  // One progress call per packed file, summed over all the parts.
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(FilePackTest, PartsCloseOncePastTheSize) {
  const std::string kib600(600 * 1024, 'z');
  for (const char* name : {"1.bin", "2.bin", "3.bin"}) WriteText(Source() / name, kib600);
  // The limit is 1048576 bytes. One file gives 614400 and the part stays open; the second brings
  // it to 1228800 and closes it, so the third goes alone into "p.dat1". The added "/" checks that
  // a folder already ending in one is accepted.
  ASSERT_EQ(H::CompressWithZip((Out() / "p.dat").string(), Source().string() + "/", 1), 2);
  EXPECT_EQ((std::vector<int32_t>{HeaderWord(Out() / "p.dat", 0), HeaderWord(Out() / "p.dat", 1)}),
            (std::vector<int32_t>{0, 3}));
  // The second part starts after two files, hence 2 of 3.
  EXPECT_EQ((std::vector<int32_t>{HeaderWord(Out() / "p.dat1", 0), HeaderWord(Out() / "p.dat1", 1)}),
            (std::vector<int32_t>{2, 3}));

  fs::remove_all(Source());
  fs::create_directories(Source());
  WriteText(Source() / "x.meta", "m");
  // Only a left-out file remains, so no part is written and the result is 0, the same value a
  // failure gives.
  EXPECT_EQ(H::CompressWithZip((Out() / "none.dat").string(), Source().string(), 1), 0);
  EXPECT_FALSE(fs::exists(Out() / "none.dat"));
  EXPECT_EQ(H::CompressWithZip((Out() / "none.dat").string(), "", 1), 0);
  EXPECT_EQ(H::CompressWithZip((Out() / "none.dat").string(), (Data() / "absent").string(), 1), 0);
  EXPECT_TRUE(hx::testing::Logged("CompressWithZip - e:"));
}

TEST_F(FilePackTest, ProgressCountsAcrossTheSet) {
  std::vector<float> seen;
  auto record = [&](float f) { seen.push_back(f); };
  // Eight files came before this part, so its two files are the 9th and 10th of 10 and report 0.9
  // and 1.0.
  EXPECT_TRUE(H::ExtractStreamWithZip(BufferOf(Part(8, 10, "i=1\nj=1\n", "ab")), record));
  EXPECT_EQ(seen, (std::vector<float>{0.9f, 1.0f}));
  seen.clear();
  // With a total of 0 there is no fraction to report: the action is not called, yet the file is
  // still extracted.
  EXPECT_TRUE(H::ExtractStreamWithZip(BufferOf(Part(8, 0, "k=1\n", "c")), record));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ReadText(Data() / "j"), "b");
}

TEST_F(FilePackTest, ListingRules) {
  // In order: control bytes before a comment line, a line without "=", one without a key, one
  // without a value, a padded line, and a key given twice. Only the padded line and the repeated
  // key yield entries.
  const std::string listing = "\x01\x02// a=1\r\nnoequals\n=3\nempty=\n  spaced/name.txt  =  2 \na=1\na=2\n";
  const std::vector<FilePackEntry> entries =
      FilePackListing::Parse(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(listing.data()), listing.size()));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "spaced/name.txt");
  EXPECT_EQ(entries[0].length, 2);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].length, 2);  // the later length at the first position
}

TEST_F(FilePackTest, BadKeysAndShortDataAreReportedAndTheRestStillExtracts) {
  // The ten data bytes divide as g1, xx, yy, g2, zz. The two refused keys must still use up their
  // two bytes each, or good2 would receive "xx". The last entry asks for 9 bytes where 2 are left.
  const std::string listing = "good1=2\n../escape=2\n/abs=2\ngood2=2\ncut=9\n";
  EXPECT_FALSE(H::ExtractStreamWithZip(BufferOf(Part(0, 5, listing, "g1xxyyg2zz")), nullptr));
  EXPECT_EQ(ReadText(Data() / "good1"), "g1");
  EXPECT_EQ(ReadText(Data() / "good2"), "g2");
  EXPECT_FALSE(fs::exists(Data().parent_path() / "escape"));
  EXPECT_FALSE(fs::exists(Data() / "cut"));
  EXPECT_TRUE(hx::testing::Logged("extract file failed [../escape]"));
  EXPECT_TRUE(hx::testing::Logged("extract file failed [/abs]"));
  EXPECT_TRUE(hx::testing::Logged("extract file failed [cut]"));
}

TEST_F(FilePackTest, BrokenPacksAreLoggedNotCrashes) {
  // Each pack breaks a different rule, paired with a piece of the message it must log: no header
  // at all, a listing length of -5, a listing of 100 bytes with only 4 present, a length in
  // letters, and a file length of -1.
  const std::pair<std::string, const char*> cases[] = {
      {"", "shorter than its header"},
      {Int32(0) + Int32(1) + Int32(-5), "negative listing length"},
      {Int32(0) + Int32(1) + Int32(100) + "a=1\n", "past the end"},
      {Part(0, 1, "a=one\n", "x"), "not a number"},
      {Part(0, 2, "a=-1\nb=1\n", "x"), "negative length"},
  };
  for (const auto& [bytes, fragment] : cases) {
    // Cleared for each case, so a message logged by an earlier one cannot satisfy the checks.
    engine::EngineLog::Reset();
    EXPECT_FALSE(H::ExtractStreamWithZip(BufferOf(bytes), nullptr)) << fragment;
    EXPECT_TRUE(hx::testing::Logged("extract exception message [")) << fragment;
    EXPECT_TRUE(hx::testing::Logged(fragment)) << fragment;
  }
  EXPECT_FALSE(H::ExtractStreamWithZip(nullptr, nullptr));
  // A CSV pack is not a pack part: misread, logged.
  EXPECT_FALSE(H::ExtractStreamWithZip(BufferOf(Int32(0) + Int32(4) + "a=1\nx"), nullptr));
}

TEST_F(FilePackTest, CsvPackLandsBesideOrInsideItsFolder) {
  // Keys are joined to the folder's path without a separator: "/in.csv" lands inside "table",
  // while "beside.csv" becomes "tablebeside.csv" next to it. The third key climbs out of the data
  // folder and is refused.
  const std::string listing = "/in.csv=2\nbeside.csv=2\n/../../out.csv=2\n";
  // A CSV pack has two header words, not three, with the listing length second. The first word is
  // arbitrary here and the files still come out.
  const std::string pack = Int32(12345) + Int32(static_cast<int32_t>(listing.size())) + listing + "inbbzz";
  const std::string packName = (Data() / "table" / "Allcsv.dat").string();
  // The result is false because of the one refused key, although the other two files are written.
  EXPECT_FALSE(H::DeCompressCSV(packName, BufferOf(pack)));  // one refused key
  EXPECT_EQ(ReadText(Data() / "table" / "in.csv"), "in");
  EXPECT_EQ(ReadText(Data() / "tablebeside.csv"), "bb");
  EXPECT_FALSE(fs::exists(Data().parent_path() / "out.csv"));
  EXPECT_TRUE(hx::testing::Logged("extract file failed [/../../out.csv]"));

  EXPECT_FALSE(H::DeCompressCSV("", BufferOf(pack)));
  EXPECT_FALSE(H::DeCompressCSV(packName, nullptr));
  EXPECT_TRUE(hx::testing::Logged("DeCompressCSV exception message ["));
  // Outside the data folder nothing is written.
  EXPECT_FALSE(H::DeCompressCSV("/tmp/elsewhere/Allcsv.dat", BufferOf(pack)));
}

TEST_F(FilePackTest, ZipArchivePassesThePythonCheck) {
  WriteText(Source() / "root.txt", "root");
  // A ".meta" file is left out of pack parts but must be present in a ZIP archive.
  WriteText(Source() / "sub/inner.meta", "kept in archives");
  WriteText(Source() / "sub/深.csv", std::string(100000, 'q'));
  const fs::path zip = Out() / "all.zip";
  ASSERT_TRUE(H::CompressWithZips(zip.string(), Source().string()));

  // Python's zipfile serves as an independent reader. The first command prints the sorted entry
  // names; the second tests the archive, and "&&" makes the exit status cover both.
  const std::string command = "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                              "print(sorted(z.namelist()))\" '" + zip.string() + "' && python3 -m zipfile -t '" +
                              zip.string() + "' >/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  // release() hands the stream over so that it is closed once, here, where the exit status can be
  // read; the deleter only serves an early return.
  EXPECT_EQ(::pclose(pipe.release()), 0);
  EXPECT_EQ(output, "['root.txt', 'sub/inner.meta', 'sub/深.csv']\n");

  // An archive without entries takes a separate path in the writer, so it gets its own check.
  fs::create_directories(Data() / "nothing");
  ASSERT_TRUE(H::CompressWithZips((Out() / "empty.zip").string(), (Data() / "nothing").string()));
  EXPECT_EQ(std::system(("python3 -m zipfile -t '" + (Out() / "empty.zip").string() + "' >/dev/null").c_str()), 0);

  // A target outside the data folder and an empty source folder both give false.
  EXPECT_FALSE(H::CompressWithZips("/tmp/outside.zip", Source().string()));
  EXPECT_FALSE(H::CompressWithZips(zip.string(), ""));
}

}  // namespace
