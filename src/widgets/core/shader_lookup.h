#pragma once
// The toolkit's materials find their shaders by name through one lookup that the game sets (its own shader
// table, filled from its bundles); without a lookup, or for a name it does not know, a material has no shader.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Shader;
}

namespace widgets {

// The shader of the material a draw call makes when its widgets bring none.
inline constexpr const char* kDefaultShaderName = "Unlit/Transparent Colored";

class ShaderLookup {
 public:
  using Find = std::function<std::shared_ptr<engine::Shader>(const std::string& name)>;

  static void Set(Find find) { find_ = std::move(find); }
  static std::shared_ptr<engine::Shader> FindShader(const std::string& name) { return find_ ? find_(name) : nullptr; }
  static void ResetStatics() { find_ = nullptr; }

 private:
  static inline Find find_;
};

}  // namespace widgets
