/*
 * Implements the editor commands that turn curves into path files and back, and that gather a
 * folder of path files into one output. Curves are taken from the component on kEditorObject, but
 * the switches come from the component the command is called on, and the two may differ. Each
 * writing command builds its whole output in memory and calls curves::WriteFileWhole once near the
 * end, so an exception from sampling or gathering comes before the destination is touched. The
 * completion message follows the write.
 */
#include "client/ui/curves/curve_tools.h"

#include <algorithm>

#include "client/ui/curves/curve_json.h"
#include "client/ui/curves/fixed_paths.h"
#include "client/ui/curves/path_file.h"
#include "client/ui/curves/path_sampling.h"
#include "engine/app/application.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace {

using curves::PathFile;

// A curve as its keys in templates (the path files' own JSON form).
engine::FieldInfo CurveField(std::string name, engine::AnimationCurve CurveTools::*member) {
  // The three functions write the curve to a template, read it from one and copy it between
  // components; the captured member pointer lets one helper serve both curves.
  return engine::RecordField<CurveTools>(
      std::move(name),
      [member](const CurveTools& c, engine::TemplateReferenceWriter&) { return curves::CurveToJson(c.*member); },
      [member](CurveTools& c, const nlohmann::json& j, engine::TemplateReferenceReader&) {
        // The curve is parsed in full before the assignment, so JSON that throws leaves the old
        // curve in place.
        c.*member = curves::CurveFromJson(j);
      },
      [member](CurveTools& to, const CurveTools& from, const engine::ObjectRemap&) { to.*member = from.*member; });
}

const bool kCurveToolsRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<CurveTools>(
      "CurveTools",
      {CurveField("m_Curve1", &CurveTools::m_Curve1), CurveField("m_Curve2", &CurveTools::m_Curve2),
       ValueField("m_Reverse1", &CurveTools::m_Reverse1), ValueField("m_SelectSecond", &CurveTools::m_SelectSecond),
       ValueField("m_Reverse2", &CurveTools::m_Reverse2), ValueField("m_FlipX1", &CurveTools::m_FlipX1),
       ValueField("m_FlipY1", &CurveTools::m_FlipY1), ValueField("m_FlipX2", &CurveTools::m_FlipX2),
       ValueField("m_FlipY2", &CurveTools::m_FlipY2)}));
  return true;
}();

constexpr size_t kFileNameLength = 9;  // "10050.dat"

// The file as the completion messages name it: the last nine characters of the path.
std::string FileOf(const std::string& path) {
  // For example "Excl_path.lua" is named "_path.lua"; the size test keeps the subtraction from
  // wrapping on a shorter path.
  return path.size() <= kFileNameLength ? path : path.substr(path.size() - kFileNameLength);
}

void Report(const std::string& text) { engine::EngineLog::Error(text); }

// The whole path stands in the message when no id characters can be taken from it.
void ReportWrongName(const std::string& path) { Report(curves::IdCharacters(path).value_or(path) + " 文件名称错误！"); }

// Null means either no such object or an object without the component; SaveCurveInfo looks the
// object up itself to tell the two apart.
std::shared_ptr<CurveTools> EditorComponent() {
  const auto editor = engine::World::Current().Find(CurveTools::kEditorObject);
  return editor ? editor->GetComponent<CurveTools>() : nullptr;
}

engine::AnimationCurve CurveOf(const std::vector<engine::Keyframe>& keys) {
  engine::AnimationCurve curve;
  for (const auto& key : keys) curve.AddKey(key);
  return curve;
}

}  // namespace

std::filesystem::path CurveTools::ContentFolder() {
  return std::filesystem::path(engine::World::Current().application().dataPath()) / "Data" / "CurvePath";
}

void CurveTools::CalculatePoint(std::vector<engine::Vector2>& pointArray, const engine::AnimationCurve& ani) const {
  curves::CalculatePoint(pointArray, ani);
}

void CurveTools::FlipCurve(engine::AnimationCurve& curve, bool bFlipX, bool bFlipY) const {
  curves::FlipCurve(curve, bFlipX, bFlipY);
}

void CurveTools::SaveCurveInfo(const std::string& path) {
  // A missing editor object ends the command silently, whereas an object without the component is
  // reported below.
  if (path.empty() || !engine::World::Current().Find(kEditorObject)) return;
  const auto source = EditorComponent();
  if (!source) {
    Report(std::string(kEditorObject) + " has no CurveTools component: " + FileOf(path) + " is not written");
    return;
  }
  if (!curves::IsPathFileName(path)) {
    ReportWrongName(path);
    return;
  }
  PathFile file;
  // The keys are stored beside the sampled points because LoadCurveInfo rebuilds the curve from
  // them alone.
  file.first.keys = source->m_Curve1.keys();
  CalculatePoint(file.first.points, source->m_Curve1);
  file.reverse1 = m_Reverse1;
  // Reversing affects the points and not the keys, so a loaded curve still runs forwards and the
  // switch says how to store it.
  if (m_Reverse1) std::reverse(file.first.points.begin(), file.first.points.end());
  file.selectSecond = m_SelectSecond;
  // Stored even when there is no second part, so the switch survives a save and a load.
  file.reverse2 = m_Reverse2;
  if (m_SelectSecond) {
    file.second.keys = source->m_Curve2.keys();
    CalculatePoint(file.second.points, source->m_Curve2);
    if (m_Reverse2) std::reverse(file.second.points.begin(), file.second.points.end());
  }
  curves::WriteFileWhole(path, file.Encode());
  Report(FileOf(path) + " 保存文件完成！");
}

void CurveTools::LoadCurveInfo(const std::string& path) {
  if (path.empty()) return;
  const auto target = EditorComponent();
  if (!target) return;
  // Read before anything is assigned: if it throws, the curves and switches keep their values.
  const PathFile file = PathFile::Read(path);
  target->m_Curve1 = CurveOf(file.first.keys);
  m_Reverse1 = file.reverse1;
  m_SelectSecond = file.selectSecond;
  m_Reverse2 = file.reverse2;
  // Without a second part the old second curve is emptied, so nothing remains of a path loaded
  // earlier.
  target->m_Curve2 = m_SelectSecond ? CurveOf(file.second.keys) : engine::AnimationCurve();
  Report(FileOf(path) + " 加载文件完成！");
}

void CurveTools::SaveAllCurveInfo(const std::string& path, const std::filesystem::path& folder) {
  if (path.empty()) return;
  const auto paths = curves::GatherPathFiles(folder, path);
  curves::ByteWriter bw;
  // The record count leads the file, so the gathering has to be finished before the first byte is
  // written.
  bw.Int32(static_cast<int32_t>(paths.size()));
  for (const auto& gathered : paths) ReadCurveFileAndSave(gathered, bw);
  bw.Int32(0);
  curves::WriteFileWhole(path, bw.bytes());
  Report(FileOf(path) + " 保存所有文件完成！");
}

void CurveTools::SaveToLuaFile(const std::string& path, const std::filesystem::path& folder) {
  if (path.empty()) return;
  const auto paths = curves::GatherPathFiles(folder, path);
  std::string text = curves::kLuaCountHeader;
  // The last entry is flagged because it is written without a separator. An empty folder gives
  // just the header and the footer.
  for (size_t i = 0; i < paths.size(); ++i) ReadCurveFileAndSaveToLua(paths[i], text, i + 1 == paths.size());
  text += curves::kLuaCountFooter;
  curves::WriteFileWhole(path, text);
  Report(FileOf(path) + " 保存lua完成！");
}

void CurveTools::ReadCurveFileAndSave(const curves::GatheredPath& path, curves::ByteWriter& bw) const {
  // An id out of range is reported but does not stop the gathering; its record is appended all the
  // same.
  if (!curves::IdInRange(path.id)) Report(path.idCharacters + " 文件名称错误！");
  curves::AppendAggregateRecord(bw, path.id, path.file);
}

void CurveTools::ReadCurveFileAndSaveToLua(const curves::GatheredPath& path, std::string& bw, bool lastFile) const {
  if (!curves::IdInRange(path.id)) Report(path.idCharacters + " 文件名称错误！");
  bw += curves::LuaCountEntry(path.id, path.file, lastFile);
}

void CurveTools::SaveFixedCurveInfo(int32_t id, const std::string& path) {
  const auto points = curves::FixedPathPoints(id);
  // An unknown id throws, unlike a wrong file name, which is reported and refused below.
  if (!points) throw std::invalid_argument("there is no fixed path " + std::to_string(id));
  // The name must carry this very id: asking for 10050 with "10051.dat" is refused before anything
  // is written.
  if (!curves::IsPathFileName(path) || curves::IdCharacters(path) != std::to_string(id)) {
    Report("只能保存" + std::to_string(id) + "文件名称");
    return;
  }
  PathFile file;
  // No curve makes these points, so the file gets two identical fixed keys. Loading it and saving
  // again would sample those keys and not bring the fixed points back.
  const engine::Keyframe placeholder(0.1f, 0.1f, 0.1f, 0.1f);
  file.first.keys = {placeholder, placeholder};
  file.first.points = *points;
  curves::WriteFileWhole(path, file.Encode());
  Report(FileOf(path) + " 保存文件完成！");
}
