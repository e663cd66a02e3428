#pragma once
// The layer name table: 32 layers, named by the game's settings ("Hide", "GalleryCell", ...).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int32_t kCount = 32;
  LayerTable();

  // -1 when no layer has that name.
  int32_t NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int32_t layer) const;  // empty for unnamed or out-of-range layers
  void SetName(int32_t layer, std::string name);

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
