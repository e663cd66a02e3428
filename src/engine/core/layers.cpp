/*
 * Translates between layer numbers 0 to 31 and names by linear search, starting from five preset
 * names that SetName() can replace.
 */
#include "engine/core/layers.h"

namespace engine {

LayerTable::LayerTable() {
  // The engine's built-in layers; the game names the rest.
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int32_t LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this check an empty name would match layer 3 of
  // a fresh table.
  if (name.empty()) return -1;
  for (int32_t i = 0; i < kCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::LayerToName(int32_t layer) const {
  // Static because the caller receives a reference that must outlive the call.
  static const std::string kEmpty;
  if (layer < 0 || layer >= kCount) return kEmpty;
  return names_[layer];
}

void LayerTable::SetName(int32_t layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names_[layer] = std::move(name);
}

}  // namespace engine
