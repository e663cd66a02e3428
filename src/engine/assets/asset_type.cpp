/*
 * Maps asset types to their manifest names and back by searching one table, so both directions
 * agree.
 */
#include "engine/assets/asset_type.h"

#include <array>
#include <utility>

namespace engine {
namespace {
// A size above the number of rows would add value-initialised ones, pairing Text with an empty
// name that ParseAssetType would accept.
constexpr std::array<std::pair<AssetType, std::string_view>, 10> kNames{{
    {AssetType::Text, "text"},
    {AssetType::Texture, "texture"},
    {AssetType::AudioClip, "audio"},
    {AssetType::Shader, "shader"},
    {AssetType::Material, "material"},
    {AssetType::Font, "font"},
    {AssetType::Atlas, "atlas"},
    {AssetType::Template, "template"},
    {AssetType::Data, "data"},
    {AssetType::AnimationClip, "animation"},
}};
}  // namespace

std::string_view AssetTypeName(AssetType type) {
  for (const auto& [t, name] : kNames) {
    if (t == type) return name;
  }
  // Not in the table, so ParseAssetType does not read it back.
  return "unknown";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
  for (const auto& [t, n] : kNames) {
    if (n == name) return t;
  }
  return std::nullopt;
}

}  // namespace engine
