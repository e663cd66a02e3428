#include "client/resources/manager/shader_manager.h"

#include "engine/core/type_registry.h"

namespace {

engine::FieldInfo ShaderNames() {
  return engine::FieldInfo{
      "shaderList",
      [](const engine::Component& c) {
        nlohmann::json names = nlohmann::json::array();
        for (const auto& shader : static_cast<const ShaderListObject&>(c).shaderList) {
          names.push_back(shader ? shader->name() : std::string());
        }
        return names;
      },
      [](engine::Component& c, const nlohmann::json& names) {
        auto& list = static_cast<ShaderListObject&>(c).shaderList;
        list.clear();
        for (const auto& name : names) list.push_back(std::make_shared<engine::Shader>(name.get<std::string>()));
      },
      nullptr, nullptr};
}

const bool kRegistered = [] {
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
