/*
 * Tests path sampling, the binary path file and the CurveTools commands, from the pure functions
 * up to whole files. The sampling and format tests work on values in memory. The command tests use
 * CurveToolsTest, which puts a component on the editor object and writes into a temporary folder.
 * Expected output is compared byte for byte with stored test data, and the refusal tests first
 * plant a file with known text to show that it survives.
 */
#include "client/ui/curves/curve_tools.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>

#include "client/testing/client_test_env.h"
#include "client/ui/curves/fixed_paths.h"
#include "client/ui/curves/path_file.h"
#include "client/ui/curves/path_sampling.h"
#include "engine/assets/template_builder.h"
#include "engine/core/scene_object.h"
#include "engine/log/engine_log.h"

namespace {

using curves::PathFile;
using engine::AnimationCurve;
using engine::Keyframe;
using engine::Vector2;
using hx::testing::Logged;
using hx::testing::ReadText;
using hx::testing::WriteText;

const std::filesystem::path kTestData = std::filesystem::path(HX_SOURCE_DIR) / "src/client/ui/curves/testdata";

std::vector<Vector2> Sample(const AnimationCurve& curve) {
  std::vector<Vector2> points;
  curves::CalculatePoint(points, curve);
  return points;
}

TEST(PathSamplingTest, AStraightCurveSamplesToEvenlySpacedPointsWithoutItsEnds) {
  // 199 gaps of exactly 0.005 would end at 0.995, but a point is taken at a step that reaches the
  // spacing or passes it slightly, so the last lies near 0.99644. Another spacing would run past
  // the end at 1.
  const auto points = Sample(AnimationCurve({Keyframe(0, 0), Keyframe(1, 0)}));
  ASSERT_EQ(points.size(), 199u);
  EXPECT_FLOAT_EQ(points.front().x, 0.00500002f) << "taken at the first step that reaches 0.005";
  EXPECT_NEAR(points.back().x, 0.99644f, 1e-5);
  for (const auto& p : points) EXPECT_EQ(p.y, 0);

  EXPECT_TRUE(Sample(AnimationCurve({Keyframe(0.5f, 2)})).empty()) << "one key: one step, 0.00001 away";
  // SaveCurveInfo depends on this exception to stop before it writes a file for a curve without
  // keys.
  EXPECT_THROW(Sample(AnimationCurve()), std::invalid_argument);
}

TEST(PathSamplingTest, SamplingEndsWhereSinglePrecisionTimeStopsAdvancing) {
  // From t = 256 a step of 0.00001 is lost: the walk ends there instead of running for ever.
  const auto points = Sample(AnimationCurve({Keyframe(250, 0), Keyframe(300, 0)}));
  ASSERT_FALSE(points.empty());
  // From 256 on, neighbouring floats are about 0.0000305 apart, so adding 0.00001 rounds back to
  // the same time. Just below 256 the gap is about 0.0000153, and the step still advances.
  EXPECT_GT(points.back().x, 255.99f);
  EXPECT_LE(points.back().x, 256.0f);
}

TEST(PathSamplingTest, FlippingMirrorsKeysAndNegatesTheirTangents) {
  AnimationCurve curve({Keyframe(0, 1, 0.5f, 2), Keyframe(0.3f, 4, -1, 3), Keyframe(1, 2, 6, 7)});
  // Mirroring x reverses the key order: time 0.3 becomes 0.7. Its tangents -1 and 3 become 1 and
  // -3, each staying in its own slot.
  curves::FlipCurve(curve, true, false);
  EXPECT_EQ(curve.keys(), (std::vector<Keyframe>{Keyframe(0, 2, -6, -7), Keyframe(0.7f, 4, 1, -3),
                                                  Keyframe(1, 1, -0.5f, -2)}));
  // Values mirror inside their own range, here 1 to 4, so each becomes 5 minus itself: 2, 4, 1
  // turn into 3, 1, 4. The times stay.
  curves::FlipCurve(curve, false, true);
  EXPECT_EQ(curve.keys(), (std::vector<Keyframe>{Keyframe(0, 3, 6, 7), Keyframe(0.7f, 1, -1, 3),
                                                  Keyframe(1, 4, 0.5f, 2)}));
}

TEST(PathFileTest, TheFieldsLieInTheirOrder) {
  PathFile file;
  // The numbers 1 to 6 are all different, so a field written in the wrong place shows up.
  file.first.keys = {Keyframe(1, 2, 3, 4)};
  file.first.points = {{5, 6}};
  file.reverse2 = true;
  const std::vector<uint8_t> bytes = file.Encode();
  auto floatAt = [&](size_t offset) {
    // Puts the float together from its lowest byte up, so the check fixes the file's byte order
    // whatever the machine's own is.
    return std::bit_cast<float>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                                uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24);
  };
  // Key count 4, one key 16, first reverse switch 1, point count 4, one point 8, and the two
  // remaining switches 2: 35 bytes.
  ASSERT_EQ(bytes.size(), 4 + 16 + 1 + 4 + 8 + 2u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(floatAt(4), 3) << "in-tangent first";
  EXPECT_EQ(floatAt(8), 4);
  EXPECT_EQ(floatAt(12), 1);
  EXPECT_EQ(floatAt(16), 2);
  EXPECT_EQ(bytes[20], 0);
  EXPECT_EQ(floatAt(25), 5);
  EXPECT_EQ(bytes[33], 0) << "no second part";
  EXPECT_EQ(bytes[34], 1) << "its reverse switch is stored all the same";

  // The cuts leave nothing, part of the key count, the keys without the switch after them, and
  // everything but the last byte.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, bytes.size() - 1}) {
    EXPECT_THROW(PathFile::Decode(std::span(bytes).first(cut)), curves::PathFileError) << cut;
  }
  // Bytes left over after the last switch are refused as well, so a file must have exactly its own
  // length.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_THROW(PathFile::Decode(longer), curves::PathFileError);
  // Changing the count's top byte turns 1 key into 0x7f000001, far more than the remaining bytes
  // could hold; decoding must answer with its own error.
  std::vector<uint8_t> huge = bytes;
  huge[3] = 0x7f;  // 2^31 - 1 keys claimed
  EXPECT_THROW(PathFile::Decode(huge), curves::PathFileError);
}

// The tool's commands on a "CurveEditor" in a fresh world, with files in a temporary folder.
class CurveToolsTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since world() and app() are used right after it.
    ShellTest::SetUp();
    engine::EngineLog::ClearRecent();
    // This component sits on the editor object, so it is both the source of the curves and the
    // holder of the switches. Tests that need the two apart make a second one.
    tools = world().CreateObject(CurveTools::kEditorObject)->AddComponent<CurveTools>();
    folder = std::filesystem::path(app().persistentDataPath()) / "curves";
    std::filesystem::create_directories(folder);
  }
  std::string File(const std::string& name) { return (folder / name).string(); }
  std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    const std::string text = ReadText(file);
    return {text.begin(), text.end()};
  }

  std::shared_ptr<CurveTools> tools;
  std::filesystem::path folder;
};

TEST_F(CurveToolsTest, APathFileRoundTripsByteForByte) {
  // The golden file's points are those of its keys: loading and saving again makes the same bytes.
  const auto golden = kTestData / "paths/10001.dat";
  tools->LoadCurveInfo(golden.string());
  EXPECT_TRUE(Logged("10001.dat 加载文件完成！"));
  EXPECT_TRUE(tools->m_Reverse1 && tools->m_SelectSecond && tools->m_Reverse2);
  EXPECT_EQ(tools->m_Curve1.length(), 2);
  EXPECT_EQ(tools->m_Curve2.length(), 2);
  tools->SaveCurveInfo(File("10001.dat"));
  EXPECT_TRUE(Logged("10001.dat 保存文件完成！"));
  EXPECT_EQ(Bytes(File("10001.dat")), Bytes(golden));

  const auto plain = kTestData / "paths/10002.dat";
  // Checks decoding and encoding alone, with no curve sampled in between.
  EXPECT_EQ(PathFile::Read(plain.string()).Encode(), Bytes(plain));
  // The second curve still has the two keys of 10001 at this point, so the length of 0 below shows
  // that loading clears it.
  tools->LoadCurveInfo(plain.string());
  EXPECT_FALSE(tools->m_SelectSecond);
  EXPECT_EQ(tools->m_Curve2.length(), 0) << "a new, empty second curve";
}

TEST_F(CurveToolsTest, SavingReversedStoresThePointsBackwards) {
  // Both tangents equal the slope of 1, which makes the curve a straight line.
  tools->m_Curve1 = AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(0.1f, 0.1f, 1, 1)});
  tools->SaveCurveInfo(File("10003.dat"));
  tools->m_Reverse1 = true;
  tools->SaveCurveInfo(File("10004.dat"));
  const auto forward = PathFile::Read(File("10003.dat"));
  auto backward = PathFile::Read(File("10004.dat"));
  ASSERT_GT(forward.first.points.size(), 10u);
  std::reverse(backward.first.points.begin(), backward.first.points.end());
  EXPECT_EQ(backward.first.points, forward.first.points);
  // Switched off first, so that the true value seen after loading must have come from the file.
  tools->m_Reverse1 = false;
  tools->LoadCurveInfo(File("10004.dat"));
  EXPECT_TRUE(tools->m_Reverse1);
  // Equal to the keys of the forward file: reversing left them in order.
  EXPECT_EQ(tools->m_Curve1.keys(), forward.first.keys);
}

TEST_F(CurveToolsTest, GatheringWritesTheAggregateAndTheLuaModuleByteForByte) {
  const auto content = kTestData / "paths";
  tools->SaveAllCurveInfo(File("all_paths.bin"), content);
  EXPECT_EQ(Bytes(File("all_paths.bin")), Bytes(kTestData / "paths.aggregate"));
  EXPECT_TRUE(Logged("aths.bin 保存所有文件完成！")) << "the message names the path's last nine characters";
  EXPECT_TRUE(Logged("09999 文件名称错误！")) << "an id below 10000 is reported and written all the same";

  tools->SaveToLuaFile(File("Excl_path.lua"), content);
  EXPECT_EQ(ReadText(File("Excl_path.lua")), ReadText(kTestData / "Excl_path.lua"));
  EXPECT_TRUE(Logged("path.lua 保存lua完成！"));

  // The default content folder is the application's data folder's.
  EXPECT_EQ(CurveTools::ContentFolder(), std::filesystem::path(app().dataPath()) / "Data/CurvePath");
}

TEST_F(CurveToolsTest, AnIdThatIsNoNumberStopsTheGatheringBeforeAnyFileChanges) {
  const auto content = folder / "content";
  std::filesystem::create_directories(content);
  std::filesystem::copy_file(kTestData / "paths/10002.dat", content / "10002.dat");
  // The name has five characters like a real id, but the "x" keeps it from being a number.
  WriteText(content / "1x002.dat", "");
  WriteText(File("Excl_path.lua"), "kept");
  EXPECT_THROW(tools->SaveToLuaFile(File("Excl_path.lua"), content), curves::PathFileError);
  EXPECT_EQ(ReadText(File("Excl_path.lua")), "kept");
  std::filesystem::remove(content / "1x002.dat");
  tools->SaveToLuaFile(File("Excl_path.lua"), content);
  // With the bad file gone the module is written, and its single entry is followed directly by the
  // closing brace, without a comma.
  EXPECT_NE(ReadText(File("Excl_path.lua")).find("[10002] = 1\n}"), std::string::npos);
}

// A fixed path's id and the number of points its file must hold.
struct FixedCase {
  int32_t id;
  size_t points;
};

TEST_F(CurveToolsTest, TheFixedPathsHaveTheirPointCounts) {
  for (const FixedCase c : {FixedCase{10050, 446}, {10051, 444}, {10052, 922}, {10053, 904}, {10054, 852},
                            {10055, 832}, {10056, 639}, {10057, 657}}) {
    // The file is named by the id because SaveFixedCurveInfo refuses other names.
    const std::string path = File(std::to_string(c.id) + ".dat");
    tools->SaveFixedCurveInfo(c.id, path);
    const auto file = PathFile::Read(path);
    EXPECT_EQ(file.first.points.size(), c.points) << c.id;
    EXPECT_EQ(file.first.keys, (std::vector<Keyframe>(2, Keyframe(0.1f, 0.1f, 0.1f, 0.1f))));
    EXPECT_FALSE(file.selectSecond || file.reverse1 || file.reverse2);
  }
  const auto straight = *curves::FixedPathPoints(10050);
  EXPECT_EQ(straight.front(), Vector2(0, 0.5f));
  EXPECT_NEAR(straight.back().x, 1.78f, 1e-6);
  EXPECT_EQ(straight.back().y, 0.5f);
  const auto circle = *curves::FixedPathPoints(10053);
  // The end lies at y of about -0.005: 41 steps of -0.005 make -0.205, added to a start just under
  // 0.2.
  EXPECT_EQ(circle.back(), Vector2(1.275f, 41 * -0.005f + 0.19999999f)) << "from one step below 0.2";
}

TEST_F(CurveToolsTest, ARefusedWriterLeavesTheExistingFileAsItWas) {
  WriteText(File("10051.dat"), "old path");
  tools->SaveCurveInfo10050(File("10051.dat"));
  EXPECT_TRUE(Logged("只能保存10050文件名称"));
  EXPECT_EQ(ReadText(File("10051.dat")), "old path");

  // A curve without keys cannot be sampled: the error comes before any file is touched.
  WriteText(File("10005.dat"), "old path");
  // The name is a proper id and the component is there, so the empty first curve is what stops
  // this save.
  EXPECT_THROW(tools->SaveCurveInfo(File("10005.dat")), std::invalid_argument);
  EXPECT_EQ(ReadText(File("10005.dat")), "old path");

  // A name that is not a path id, and a "CurveEditor" without the component.
  tools->m_Curve1.AddKey(0, 0);
  WriteText(File("path.dat"), "old path");
  tools->SaveCurveInfo(File("path.dat"));
  EXPECT_EQ(ReadText(File("path.dat")), "old path");
  EXPECT_TRUE(Logged(" 文件名称错误！"));
  // Destroys the component but leaves its object, the case that is reported and not passed over in
  // silence.
  world().DestroyImmediate(tools);
  // The command is called on a component elsewhere, yet it still looks for the curves on the
  // editor object.
  auto other = world().CreateObject("elsewhere")->AddComponent<CurveTools>();
  other->SaveCurveInfo(File("10005.dat"));
  EXPECT_EQ(ReadText(File("10005.dat")), "old path");
  EXPECT_TRUE(Logged("CurveEditor has no CurveTools component"));

  // A file that is not a whole path file changes nothing it would load into.
  world().Find(CurveTools::kEditorObject)->AddComponent<CurveTools>()->m_Curve1.AddKey(3, 3);
  EXPECT_THROW(other->LoadCurveInfo(File("10005.dat")), curves::PathFileError);
  // The single key is still there because reading failed before the curves were assigned.
  EXPECT_EQ(world().Find(CurveTools::kEditorObject)->GetComponent<CurveTools>()->m_Curve1.length(), 1);
}

TEST_F(CurveToolsTest, ATemplateGivesTheComponentItsCurves) {
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Editor", "components": [
      {"type": "CurveTools", "fields": {"m_SelectSecond": true, "m_FlipX2": true,
       "m_Curve1": [{"time": 0, "value": 0}, {"time": 1, "value": 1}],
       "m_Curve2": [{"time": 0, "value": 1, "inTangent": 2, "outTangent": 3}]}}]})"));
  // The template is built and then instantiated, so the curves have to survive both steps.
  const auto copy = world().Instantiate(*engine::BuildTemplate(world(), model));
  const auto editor = copy->GetComponent<CurveTools>();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->m_SelectSecond && editor->m_FlipX2);
  // Automatic tangents make the two keys a straight line, giving 0.25 at 0.25. Zero tangents would
  // ease in and give about 0.156.
  EXPECT_FLOAT_EQ(editor->m_Curve1.Evaluate(0.25f), 0.25f) << "keys without tangents get smooth ones";
  // A key that states its tangents keeps them as given.
  EXPECT_EQ(editor->m_Curve2.keys(), (std::vector<Keyframe>{Keyframe(0, 1, 2, 3)}));
}

}  // namespace
