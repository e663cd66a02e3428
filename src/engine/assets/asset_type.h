#pragma once
// The kinds of asset a bundle can hold, with the names used in bundle manifests.

#include <optional>
#include <string_view>

namespace engine {

enum class AssetType { Text, Texture, AudioClip, Shader, Material, Font, Atlas, Template, Data, AnimationClip };

std::string_view AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);

}  // namespace engine
