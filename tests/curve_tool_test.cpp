// The path-curve tool from the command line, as a designer runs it: commands on files, and the picture of
// path files decoded again.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/ui/curves/path_file.h"
#include "client/ui/curves/path_plot.h"
#include "engine/render/image_codec.h"

namespace {

namespace fs = std::filesystem;
using curves::PathFile;
using curves::PathPlot;

struct Outcome {
  // Stays negative when the command did not exit by itself, for example when a signal ended it; no
  // exit status can be negative.
  int status = -1;
  std::string output;  // standard output only
};

// Binary mode keeps PNG and path bytes as they are. A file that cannot be opened reads as an empty
// string.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a directory of its own, named by process id and test name, so tests running side
// by side do not share files.
class CurveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("hxcurve-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files here; the checks must see only this
    // run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the tool through the shell and waits for it. Output and errors go to separate files, so
  // the output can be parsed as JSON by itself. Each call overwrites both files, so stderr.txt has
  // to be read before the next Run. Input comes from /dev/null, so the tool cannot wait for a
  // keyboard.
  Outcome Run(const std::string& arguments) {
    const fs::path out = dir / "stdout.txt";
    const std::string command = "'" HX_HXCURVE "' " + arguments + " >'" + out.string() + "' 2>'" +
                                (dir / "stderr.txt").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out)};
  }
  // Quoted for the shell, since Run pastes its arguments in as they are; direct file access uses
  // dir / name instead.
  std::string At(const std::string& name) { return "'" + (dir / name).string() + "'"; }

  fs::path dir;
};

TEST_F(CurveToolTest, APlotShowsEachPathInItsColourWhereItsPointsAre) {
  ASSERT_EQ(Run("fixed 10050 " + At("10050.dat")).status, 0);
  ASSERT_EQ(Run("fixed 10053 " + At("10053.dat")).status, 0);
  const auto plot = Run("plot " + At("10050.dat") + " " + At("10053.dat") + " --png " + At("paths.png") +
                        " --size 640x360");
  ASSERT_EQ(plot.status, 0) << ReadWhole(dir / "stderr.txt");
  EXPECT_NE(plot.output.find("10053.dat #3cb44b"), std::string::npos) << plot.output;

  const std::string png = ReadWhole(dir / "paths.png");
  const auto decoded = engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
  ASSERT_TRUE(decoded.image) << decoded.error;
  const engine::PixelImage& image = *decoded.image;
  ASSERT_EQ(image.width(), 640);
  ASSERT_EQ(image.height(), 360);

  // The same files placed the same way: every point's pixel is its path's colour, unless the other path's
  // dot or a start ring lies over it.
  const std::vector<PathFile> files = {PathFile::Read((dir / "10050.dat").string()),
                                       PathFile::Read((dir / "10053.dat").string())};
  // Same files, order and size as on the command line: the order decides each path's colour, and
  // files and size decide where points land.
  const PathPlot expected(files, 640, 360);
  // True when a point lies within `reach` pixels both across and down, a square of 2 × reach + 1
  // pixels around p.
  auto near = [&](curves::PixelPoint p, const std::vector<engine::Vector2>& points, int reach) {
    for (const auto& q : points) {
      const auto o = expected.PixelOf(q);
      if (std::abs(o.x - p.x) <= reach && std::abs(o.y - p.y) <= reach) return true;
    }
    return false;
  };
  size_t checked = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // The index 1 - i picks the other file, which works for exactly two files.
    const auto& other = files[1 - i].first.points;
    for (const auto& point : files[i].first.points) {
      const auto p = expected.PixelOf(point);
      // Only the first path can be hidden by the other's dots, as the second is taken to lie on
      // top. The start rings can hide points of both.
      const bool covered = (i == 0 && near(p, other, PathPlot::kDotRadius)) ||
                           near(p, {files[0].first.points.front(), files[1].first.points.front()}, PathPlot::kStartRadius);
      if (covered) continue;
      ASSERT_EQ(image.Get(p.x, p.y), PathPlot::DotColor(i, false)) << "file " << i << " at " << point.x << ", " << point.y;
      ++checked;
    }
  }
  // Guards against a pass in which nearly every point was skipped as covered.
  EXPECT_GT(checked, 1000u);
  const auto start = expected.PixelOf(files[1].first.points.front());
  // One pixel inside the ring's radius, straight to the right of the start.
  EXPECT_EQ(image.Get(start.x + PathPlot::kStartRadius - 1, start.y), PathPlot::kStart) << "the start is ringed";
  const auto empty = expected.PixelOf({1.6f, 0.1f});
  EXPECT_EQ(image.Get(empty.x, empty.y), PathPlot::kBackground) << "no path, no paint";
}

TEST_F(CurveToolTest, TheCommandsWorkOnDescriptionsAndPathFiles) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it.
  std::ofstream(dir / "curve.json") << R"({"m_Curve1": [{"time": 0, "value": 0}, {"time": 1, "value": 0}],
                                           "m_Reverse1": true})";
  const auto sampled = Run("sample " + At("curve.json"));
  ASSERT_EQ(sampled.status, 0);
  // rfind from position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(sampled.output.rfind("curve1 199\n0.00500001", 0), 0u) << "in time order: reversing is the file's";

  ASSERT_EQ(Run("save " + At("curve.json") + " " + At("10007.dat")).status, 0);
  const auto file = PathFile::Read((dir / "10007.dat").string());
  EXPECT_TRUE(file.reverse1);
  ASSERT_EQ(file.first.points.size(), 199u);
  // The saved points begin near 1 while the sampled ones began near 0: the reverse flag turned
  // their order round in the file.
  EXPECT_NEAR(file.first.points.front().x, 0.99644f, 1e-5);

  const auto loaded = Run("load " + At("10007.dat"));
  ASSERT_EQ(loaded.status, 0);
  const auto description = nlohmann::json::parse(loaded.output);
  // The 199 stored points come back as the two keys the description began with.
  EXPECT_EQ(description["m_Curve1"].size(), 2u);
  EXPECT_EQ(description["m_Reverse1"], true);

  // A curve flat at 0 stays at 0 when flipped. The status is not tested, but output that is not
  // JSON makes parse throw, which fails the test.
  const auto flipped = nlohmann::json::parse(Run("flip " + At("10007.dat") + " --y").output);
  EXPECT_EQ(flipped["m_Curve1"][0]["value"], 0);

  ASSERT_EQ(Run("gather '" HX_SOURCE_DIR "/src/client/ui/curves/testdata/paths' --aggregate " + At("all") +
                " --lua " + At("Excl_path.lua"))
                .status,
            0);
  // Compared byte for byte with stored results, so a change of either format needs new expected
  // files too.
  EXPECT_EQ(ReadWhole(dir / "all"), ReadWhole(HX_SOURCE_DIR "/src/client/ui/curves/testdata/paths.aggregate"));
  EXPECT_EQ(ReadWhole(dir / "Excl_path.lua"), ReadWhole(HX_SOURCE_DIR "/src/client/ui/curves/testdata/Excl_path.lua"));
}

TEST_F(CurveToolTest, ARefusedCommandFailsAndLeavesItsFile) {
  std::ofstream(dir / "10051.dat") << "kept";
  // The file name has to match the number asked for, and 10051 is not 10050.
  const auto refused = Run("fixed 10050 " + At("10051.dat"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(ReadWhole(dir / "stderr.txt").find("只能保存10050文件名称"), std::string::npos);
  // The old content survives, so the refusal comes before the file is opened for writing.
  EXPECT_EQ(ReadWhole(dir / "10051.dat"), "kept");
  EXPECT_EQ(Run("load " + At("10051.dat")).status, 1) << "not a path file";
  // Status 2 marks a badly formed command, 1 a refused one. The file is no path file either, yet
  // the missing picture name decides the status.
  EXPECT_EQ(Run("plot " + At("10051.dat")).status, 2) << "no picture named";
  std::ofstream(dir / "bad.json") << R"({"m_Curve3": []})";
  EXPECT_EQ(Run("sample " + At("bad.json")).status, 1);
  // The message must name the unknown field, so the designer can find it in the description.
  EXPECT_NE(ReadWhole(dir / "stderr.txt").find("no field \"m_Curve3\""), std::string::npos);
}

}  // namespace
