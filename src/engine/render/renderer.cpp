/*
 * Handles a renderer's first material and a line's points. material() puts a copy in the first
 * slot and sets ownsFirst_, so later calls return that same copy; set_sharedMaterial() fills the
 * slot again and clears the flag.
 */
#include "engine/render/renderer.h"

#include <stdexcept>

namespace engine {

// A name never set and a name set to null both give null.
std::shared_ptr<Object> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
  // The next material() call has to copy again, or it would hand out the shared material for
  // editing.
  ownsFirst_ = false;
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_.front()) return nullptr;
  if (!ownsFirst_) {
    const auto& shared = *materials_.front();
    auto copy = std::make_shared<Material>(shared.name() + " (Instance)", shared.shader(), shared.renderQueue());
    for (const auto& [name, value] : shared.properties()) copy->SetProperty(name, value);
    // The copy takes the slot, so sharedMaterial() returns it from now on too.
    materials_.front() = std::move(copy);
    ownsFirst_ = true;
  }
  return materials_.front();
}

void LineRenderer::set_positionCount(int32_t count) {
  if (count > kMaxPositions) {
    throw std::length_error("a line has at most " + std::to_string(kMaxPositions) + " points");
  }
  // Points below the new count keep their values: going from 5 to 3 drops the last two.
  positions_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
  if (index < 0 || index >= positionCount()) throw std::out_of_range("position index out of range");
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
  if (index < 0 || index >= positionCount()) throw std::out_of_range("position index out of range");
  positions_[static_cast<size_t>(index)] = position;
}

}  // namespace engine
