/*
 * Registers ShaderListObject with the type registry, so that templates can hold its shader list as
 * plain names, and keeps the name-to-shader map behind ShaderManager. Reading a list makes new
 * shader objects and does not touch that map; shaders get there only through AddShader.
 */
#include "client/resources/manager/shader_manager.h"

#include "engine/core/type_registry.h"

namespace {

// The shaders are given by name; a copy shares them.
engine::FieldInfo ShaderNames() {
  return engine::RecordField<ShaderListObject>(
      "shaderList",
      [](const ShaderListObject& list, engine::TemplateReferenceWriter&) {
        nlohmann::json names = nlohmann::json::array();
        // A null entry is written as an empty string, so later names keep their positions.
        for (const auto& shader : list.shaderList) names.push_back(shader ? shader->name() : std::string());
        return names;
      },
      [](ShaderListObject& list, const nlohmann::json& names, engine::TemplateReferenceReader&) {
        // Cleared first, so reading into a filled object replaces its list instead of appending.
        list.shaderList.clear();
        for (const auto& name : engine::FieldCodec<std::vector<std::string>>::FromJson(names)) {
          list.shaderList.push_back(std::make_shared<engine::Shader>(name));
        }
      },
      [](ShaderListObject& to, const ShaderListObject& from, const engine::ObjectRemap&) { to.shaderList = from.shaderList; });
}

// The initializer runs for its side effect, the registration; the bool only gives it a place to
// run.
const bool kShaderManagerRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<ShaderListObject>(
      "ShaderListObject",
      {ShaderNames(), engine::ValueField("MorvelResourcesNotIncluded", &ShaderListObject::MorvelResourcesNotIncluded)}));
  return true;
}();

}  // namespace

std::shared_ptr<engine::Shader> ShaderManager::FindShader(const std::string& name) {
  auto it = shader_dic.find(name);
  return it == shader_dic.end() ? nullptr : it->second;
}

void ShaderManager::AddShader(const std::shared_ptr<engine::Shader>& shader) {
  if (shader) shader_dic[shader->name()] = shader;
}
