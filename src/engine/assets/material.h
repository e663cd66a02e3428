/*
 * Stores a material's state, with named properties in one map whose values are a number, a
 * four-part vector or a text. The typed getters share Get, which returns a copy, or nothing for an
 * absent name or a value of another kind. The constructor and setters store what they are given,
 * including a null shader.
 */
#pragma once
// A material: a shader, a render queue and named properties (numbers, vectors/colours, texture names).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets/shader.h"
#include "engine/core/object.h"

namespace engine {

using MaterialVector = std::array<float, 4>;
// A texture property holds the texture's name; the renderer looks it up.
using MaterialProperty = std::variant<float, MaterialVector, std::string>;

class Material final : public Object {
 public:
  Material(std::string name, std::shared_ptr<Shader> shader, int32_t renderQueue)
      : Object(std::move(name)), shader_(std::move(shader)), renderQueue_(renderQueue) {}

  const char* TypeName() const override { return "Material"; }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // The queue and the properties stay as they were.
  void set_shader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  int32_t renderQueue() const { return renderQueue_; }
  void set_renderQueue(int32_t queue) { renderQueue_ = queue; }

  // True for a value of any kind, so a typed getter may still return nothing.
  bool HasProperty(std::string_view name) const { return properties_.find(name) != properties_.end(); }
  // Replaces the old value and its kind: after a float is set over a vector, GetVector returns
  // nothing.
  void SetProperty(std::string name, MaterialProperty value) { properties_[std::move(name)] = std::move(value); }
  std::optional<float> GetFloat(std::string_view name) const { return Get<float>(name); }
  std::optional<MaterialVector> GetVector(std::string_view name) const { return Get<MaterialVector>(name); }
  std::optional<std::string> GetTextureName(std::string_view name) const { return Get<std::string>(name); }
  const std::map<std::string, MaterialProperty, std::less<>>& properties() const { return properties_; }

 private:
  template <typename T>
  std::optional<T> Get(std::string_view name) const {
    auto it = properties_.find(name);
    if (it == properties_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
  }

  std::shared_ptr<Shader> shader_;
  int32_t renderQueue_;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, MaterialProperty, std::less<>> properties_;
};

}  // namespace engine
