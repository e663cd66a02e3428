#pragma once
// The path-curve authoring component (on "CurveEditor" in an authoring scene): two curves that describe a
// path across the screen (time is x, value is y), written as path files of evenly spaced points, read back,
// gathered into the aggregate file and the "Excl_path" Lua module, mirrored, and the eight fixed paths that
// no curve makes. Every command reports completion on the engine log at error level.
//
// Writers check the name and the source component first and write a temporary file that replaces the
// destination only when complete: a refused or failed command leaves an existing file as it was.

#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/curves/path_collection.h"
#include "engine/animation/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class CurveTools final : public engine::WenkBehaviour {
 public:
  // The scene object whose component holds the curves the commands read and write.
  static constexpr const char* kEditorObject = "CurveEditor";

  const char* TypeName() const override { return "CurveTools"; }

  engine::AnimationCurve m_Curve1;
  engine::AnimationCurve m_Curve2;
  bool m_Reverse1 = false;
  bool m_SelectSecond = false;
  bool m_Reverse2 = false;
  // Kept with the component for the editor; no command reads them.
  bool m_FlipX1 = false;
  bool m_FlipY1 = false;
  bool m_FlipX2 = false;
  bool m_FlipY2 = false;

  // Samples "CurveEditor"'s curves into the path file `path` (named by its id); the reverse and second-part
  // switches are this component's. Nothing for an empty path or without "CurveEditor".
  void SaveCurveInfo(const std::string& path);
  // Reads the keys of `path` into "CurveEditor"'s curves and the switches into this component; the points
  // are not read (saving makes them again). Throws curves::PathFileError for a file that does not read.
  void LoadCurveInfo(const std::string& path);
  // Gather the content folder (ContentFolder(), or the one given) into the aggregate file or the Lua module
  // at `path`. Throws curves::PathFileError for a path file that does not read or has no number for its id.
  void SaveAllCurveInfo(const std::string& path) { SaveAllCurveInfo(path, ContentFolder()); }
  void SaveAllCurveInfo(const std::string& path, const std::filesystem::path& folder);
  void SaveToLuaFile(const std::string& path) { SaveToLuaFile(path, ContentFolder()); }
  void SaveToLuaFile(const std::string& path, const std::filesystem::path& folder);

  void CalculatePoint(std::vector<engine::Vector2>& pointArray, const engine::AnimationCurve& ani) const;
  void FlipCurve(engine::AnimationCurve& curve, bool bFlipX, bool bFlipY) const;

  void SaveCurveInfo10050(const std::string& path) { SaveFixedCurveInfo(10050, path); }
  void SaveCurveInfo10051(const std::string& path) { SaveFixedCurveInfo(10051, path); }
  void SaveCurveInfo10052(const std::string& path) { SaveFixedCurveInfo(10052, path); }
  void SaveCurveInfo10053(const std::string& path) { SaveFixedCurveInfo(10053, path); }
  void SaveCurveInfo10054(const std::string& path) { SaveFixedCurveInfo(10054, path); }
  void SaveCurveInfo10055(const std::string& path) { SaveFixedCurveInfo(10055, path); }
  void SaveCurveInfo10056(const std::string& path) { SaveFixedCurveInfo(10056, path); }
  void SaveCurveInfo10057(const std::string& path) { SaveFixedCurveInfo(10057, path); }
  // The fixed path `id` (10050 to 10057) into `path`, which must be named by that id.
  void SaveFixedCurveInfo(int32_t id, const std::string& path);

  // The application's data folder + "/Data/CurvePath".
  static std::filesystem::path ContentFolder();

 private:
  void ReadCurveFileAndSave(const curves::GatheredPath& path, curves::ByteWriter& bw) const;
  void ReadCurveFileAndSaveToLua(const curves::GatheredPath& path, std::string& bw, bool lastFile) const;
};
