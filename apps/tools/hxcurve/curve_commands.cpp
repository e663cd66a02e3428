/*
 * Runs each curve command on a fresh Editor, which owns a small world with one curve component in
 * it. A command fills the component from a JSON description or a path file, calls the component's
 * own operation, and returns text or has a file written. Commands that write through the component
 * learn the outcome from the engine log, so the check must directly follow the operation. Plot
 * needs no component: it reads path files and draws them itself.
 */
#include "curve_commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/ui/curves/curve_tools.h"
#include "client/ui/curves/path_file.h"
#include "client/ui/curves/path_plot.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/render/image_codec.h"

namespace hxcurve {

namespace {

using curves::PathFile;

// The comparison is case-sensitive and needs a name before the extension: "10050.dat" is a path
// file, while ".dat" and "10050.DAT" are read as JSON. The size test also keeps the offset size()
// - 4 from wrapping on short names.
bool IsPathFile(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".dat") == 0; }

std::string ReadWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A world of its own with "CurveEditor" and the tool's component.
// A curve description holds values only: any reference in it is refused.
class NoReferences final : public engine::TemplateReferenceReader, public engine::TemplateReferenceWriter {
 public:
  std::shared_ptr<engine::Object> Read(const nlohmann::json&, const engine::ReferenceTarget&) override { return Refuse(); }
  std::shared_ptr<engine::Object> Asset(const std::string&, const std::string&) override { return Refuse(); }
  nlohmann::json Write(const std::shared_ptr<engine::Object>&) override {
    Refuse();
    // Never reached, since Refuse() throws; it only gives the function a return value.
    return nullptr;
  }

 private:
  static std::shared_ptr<engine::Object> Refuse() {
    throw std::runtime_error("a curve description holds no references");
  }
};

// Keeps the world alive for as long as the component is in use. Each command makes its own Editor,
// so no curve or switch carries over from one command to the next.
class Editor {
 public:
  Editor() : world_(std::make_unique<engine::World>()) {
    tools_ = world_->CreateObject(CurveTools::kEditorObject)->AddComponent<CurveTools>();
  }
  CurveTools& tools() { return *tools_; }

  // A description sets the component's fields through its registered type, as a template does; a path
  // file is loaded as the editor loads one.
  void Open(const std::string& file) {
    if (IsPathFile(file)) {
      tools_->LoadCurveInfo(file);
      return;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so one
    // test covers both broken JSON and a wrong top-level type.
    const auto json = nlohmann::json::parse(ReadWhole(file), nullptr, false);
    if (!json.is_object()) throw std::runtime_error(file + ": a curve description is a JSON object");
    const auto* type = engine::TypeRegistry::Instance().Find(tools_->TypeName());
    // Fields the description leaves out keep the values of the new component, so a partial
    // description is accepted.
    for (const auto& [name, value] : json.items()) {
      const auto* field = type->Field(name);
      if (!field || field->isReference()) {
        throw std::runtime_error(file + ": no field \"" + name + "\" in a curve description");
      }
      try {
        // Refuses references nested inside a value. Its std::runtime_error is not a JSON
        // exception, so it passes the catch below unchanged.
        NoReferences none;
        field->load(*tools_, value, none);
      } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": bad value for \"" + name + "\": " + e.what());
      }
    }
  }

  // Saves through the same registered fields that Open loads, so the text can be given back to
  // Open as a description.
  std::string Describe() const {
    nlohmann::json out = nlohmann::json::object();
    const auto* type = engine::TypeRegistry::Instance().Find(tools_->TypeName());
    for (const char* name : {"m_Curve1", "m_Reverse1", "m_SelectSecond", "m_Curve2", "m_Reverse2"}) {
      NoReferences none;
      out[name] = type->Field(name)->save(*tools_, none);
    }
    return out.dump(2) + "\n";
  }

  // The command's own report on the engine log ends with "完成！" when it did its work.
  static void RequireCompletion(const std::string& what) {
    // Only the newest entry counts, so anything logged between the operation and this check would
    // make it fail.
    const auto log = engine::EngineLog::Recent();
    // The size test comes first because the offset, entry size minus suffix size, would wrap for
    // an entry shorter than the suffix.
    const std::string done = "完成！";
    if (log.empty() || log.back().condition.size() < done.size() ||
        log.back().condition.compare(log.back().condition.size() - done.size(), done.size(), done) != 0) {
      throw std::runtime_error(what + " was not written");
    }
  }

 private:
  std::unique_ptr<engine::World> world_;
  std::shared_ptr<CurveTools> tools_;
};

// Two points give a heading and two lines, such as "curve1 2", "0 0.5" and "1 0.25". Nine
// significant digits are enough to restore a single-precision value exactly.
std::string Points(const char* title, const std::vector<engine::Vector2>& points) {
  std::string out = std::string(title) + " " + std::to_string(points.size()) + "\n";
  char line[64];
  for (const auto& p : points) {
    std::snprintf(line, sizeof line, "%.9g %.9g\n", p.x, p.y);
    out += line;
  }
  return out;
}

std::string Hex(engine::Color32 c) {
  // Room for "#", six hex digits and the closing zero; red 255, green 128, blue 0 gives "#ff8000".
  // Alpha is left out.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace

std::string Sample(const std::string& curveFile) {
  Editor editor;
  editor.Open(curveFile);
  auto& tools = editor.tools();
  std::vector<engine::Vector2> first;
  tools.CalculatePoint(first, tools.m_Curve1);
  std::string out = Points("curve1", first);
  if (tools.m_SelectSecond) {
    std::vector<engine::Vector2> second;
    tools.CalculatePoint(second, tools.m_Curve2);
    out += Points("curve2", second);
  }
  return out;
}

void Save(const std::string& curveFile, const std::string& out) {
  Editor editor;
  editor.Open(curveFile);
  editor.tools().SaveCurveInfo(out);
  Editor::RequireCompletion(out);
}

// Calls LoadCurveInfo directly and not through Open, so the argument is taken as a path file
// whatever its extension.
std::string Load(const std::string& pathFile) {
  Editor editor;
  editor.tools().LoadCurveInfo(pathFile);
  return editor.Describe();
}

void Gather(const std::string& folder, const std::string& aggregate, const std::string& luaModule) {
  Editor editor;
  if (!aggregate.empty()) {
    editor.tools().SaveAllCurveInfo(aggregate, folder);
    // Checked before the Lua module is begun, while the aggregate's report can still be the newest
    // entry. If it fails, the module is not attempted.
    Editor::RequireCompletion(aggregate);
  }
  if (!luaModule.empty()) {
    editor.tools().SaveToLuaFile(luaModule, folder);
    Editor::RequireCompletion(luaModule);
  }
}

// Changes the component in memory only; the input file stays as it was. The second curve can be
// flipped even when m_SelectSecond is off.
std::string Flip(const std::string& curveFile, bool flipX, bool flipY, bool second) {
  Editor editor;
  editor.Open(curveFile);
  auto& tools = editor.tools();
  tools.FlipCurve(second ? tools.m_Curve2 : tools.m_Curve1, flipX, flipY);
  return editor.Describe();
}

// Does not check the id's range here; success is judged by the completion report alone.
void Fixed(int32_t id, const std::string& out) {
  Editor editor;
  editor.tools().SaveFixedCurveInfo(id, out);
  Editor::RequireCompletion(out);
}

std::string Plot(const std::vector<std::string>& pathFiles, const std::string& png, int32_t width, int32_t height) {
  std::vector<PathFile> files;
  // The files are read before anything is drawn or written, so a read that throws leaves the PNG
  // untouched.
  for (const auto& file : pathFiles) files.push_back(PathFile::Read(file));
  const curves::PathPlot plot(files, width, height);
  const auto bytes = engine::EncodePng(plot.image());
  curves::WriteFileWhole(png, bytes);
  std::string legend;
  // A colour belongs to a position in the list, so the legend must go through the files in the
  // order given to PathPlot.
  for (size_t i = 0; i < files.size(); ++i) {
    legend += pathFiles[i] + " " + Hex(curves::PathPlot::DotColor(i, false));
    if (files[i].selectSecond) legend += " second part " + Hex(curves::PathPlot::DotColor(i, true));
    legend += "\n";
  }
  return legend;
}

}  // namespace hxcurve
