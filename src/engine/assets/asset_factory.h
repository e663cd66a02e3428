#pragma once
// Turns a bundle entry (type, name, payload bytes, manifest metadata) into an asset object.
//
// Metadata per type (all optional unless noted):
//   texture  — none; the size is read from the PNG/JPEG payload
//   audio    — "frequency" (required, Hz), "channels" (required), "samples" (required)
//   shader   — "shader": the shader's name (default: the asset's name)
//   material — "shader" (required), "renderQueue" (default 2000), "properties": {name: number | [4 numbers] | text}
//   font     — "fontSize" (default 16), "lineHeight" (default fontSize)
//   atlas    — payload JSON {"texture": name, "sprites": [{"name", "x", "y", "width", "height", "border": [l,b,r,t]}]}
//   template — payload JSON, see template_model.h
//   data     — payload JSON, or the metadata itself when there is no payload
//   animation — "length" (seconds, default 1), "frameRate" (default 60), "wrapMode" (the engine's number, default 0)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_type.h"
#include "engine/core/object.h"

namespace engine {

// Throws AssetError when the payload or metadata does not make a valid asset of that type.
std::shared_ptr<Object> CreateAsset(AssetType type, std::string name, std::vector<uint8_t> payload,
                                    const nlohmann::json& metadata);

}  // namespace engine
