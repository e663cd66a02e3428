#pragma once
// The shaders by name that the UI toolkit's draw calls, sprites and textures look up (for example
// "Unlit/Transparent Colored"), filled by the first-shader load and the shader list at start-up.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/shader.h"
#include "engine/core/component.h"

class ShaderManager {
 public:
  static inline std::unordered_map<std::string, std::shared_ptr<engine::Shader>> shader_dic;

  // Null when no shader has the name.
  static std::shared_ptr<engine::Shader> FindShader(const std::string& name);
  // Under the shader's own name; a later shader of the same name replaces the earlier one.
  static void AddShader(const std::shared_ptr<engine::Shader>& shader);

  static void ResetStatics() { shader_dic.clear(); }
};

// On the root of the shader-list bundle's template: every other shader, and the names of resources the
// package leaves out (read by the scripts). In a template the shaders are given by name.
class ShaderListObject final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "ShaderListObject"; }

  std::vector<std::shared_ptr<engine::Shader>> shaderList;
  std::vector<std::string> MorvelResourcesNotIncluded;
};
