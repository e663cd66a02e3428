#pragma once
// Renderers: what draws a mesh or a sprite with materials. The shared material is the one other renderers
// may share (its render queue orders drawing); `material()` gives this renderer its own copy on first use.
// A property block overrides material properties for this renderer only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Texture2D;
class Sprite;

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string name, float value) { properties_[std::move(name)] = value; }
  void SetTexture(std::string name, std::shared_ptr<Object> texture) { textures_[std::move(name)] = std::move(texture); }
  std::shared_ptr<Object> GetTexture(std::string_view name) const;
  bool empty() const { return properties_.empty() && textures_.empty(); }
  void Clear() {
    properties_.clear();
    textures_.clear();
  }

 private:
  std::map<std::string, MaterialProperty, std::less<>> properties_;
  std::map<std::string, std::shared_ptr<Object>, std::less<>> textures_;
};

class Renderer : public Behaviour {
 public:
  const char* TypeName() const override { return "Renderer"; }

  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void set_sharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  // This renderer's own copy of the first material, made on first use (null without a material).
  std::shared_ptr<Material> material();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

  int32_t sortingOrder = 0;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownsFirst_ = false;
  MaterialPropertyBlock block_;
};

class MeshRenderer final : public Renderer {
 public:
  const char* TypeName() const override { return "MeshRenderer"; }
};

class Transform;

// A mesh deformed by bones; the bones are state here.
class SkinnedMeshRenderer final : public Renderer {
 public:
  const char* TypeName() const override { return "SkinnedMeshRenderer"; }
  std::shared_ptr<Transform> rootBone;
  bool updateWhenOffscreen = false;
};

// A line through points, in world space or the object's own.
class LineRenderer final : public Renderer {
 public:
  const char* TypeName() const override { return "LineRenderer"; }

  // More points than any line draws; a count above it is refused before anything is allocated.
  static constexpr int32_t kMaxPositions = 1 << 20;

  int32_t positionCount() const { return static_cast<int32_t>(positions_.size()); }
  // A negative count is none; new points start at the origin. Throws std::length_error above kMaxPositions.
  void set_positionCount(int32_t count);
  // Throws std::out_of_range for an index outside the points.
  Vector3 GetPosition(int32_t index) const;
  void SetPosition(int32_t index, Vector3 position);

  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

 private:
  std::vector<Vector3> positions_;
};

// A trail left behind a moving object: how long its points live and how wide it is.
class TrailRenderer final : public Renderer {
 public:
  const char* TypeName() const override { return "TrailRenderer"; }
  float time = 5;
  float startWidth = 1;
  float endWidth = 1;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;
  // Removes the points left so far (counted for tests).
  void Clear() { ++clearCount_; }
  int32_t clearCount() const { return clearCount_; }

 private:
  int32_t clearCount_ = 0;
};

// A sprite: a rectangle of a texture with its pivot and pixels-per-unit.
class Sprite final : public Object {
 public:
  Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f)
      : Object(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  const char* TypeName() const override { return "Sprite"; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

class SpriteRenderer final : public Renderer {
 public:
  const char* TypeName() const override { return "SpriteRenderer"; }

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
