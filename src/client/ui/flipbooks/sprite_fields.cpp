/*
 * Turns lists of sprites and animator controllers into JSON arrays and builds new objects from
 * such arrays. Each pair of functions mirrors the other: what the writer puts under a key, the
 * reader takes from the same key, so a key changed on one side has to change on the other. Entries
 * keep their place, because an empty one is written as null and read back as an empty pointer
 * rather than skipped. A malformed entry throws out of the reader, and the half-built list is
 * dropped with it.
 */
#include "client/ui/flipbooks/sprite_fields.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/texture.h"
#include "engine/core/component_fields.h"
#include "engine/core/field_codec.h"
#include "engine/render/renderer.h"

namespace flipbooks {

namespace {

// Hands back the same reference it was given, so it can stand in a range-for header. The check
// matters because iterating a JSON object would otherwise visit its values as if they were list
// entries.
const nlohmann::json& Array(const nlohmann::json& json, const char* what) {
  if (!json.is_array()) throw engine::AssetError(std::string("a list of ") + what + " is an array");
  return json;
}

}  // namespace

nlohmann::json WriteSprites(const Sprites& sprites, engine::TemplateReferenceWriter& writer) {
  // Made an array from the start: a default JSON value is null, so an empty list would be written
  // as null and then rejected by Array on reading.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& sprite : sprites) {
    if (!sprite) {
      list.push_back(nullptr);
      continue;
    }
    list.push_back({{"name", sprite->name()},
                    {"texture", engine::WriteReference(writer, sprite->texture())},
                    {"rect", engine::FieldCodec<engine::Rect>::ToJson(sprite->rect())},
                    {"pivot", engine::FieldCodec<engine::Vector2>::ToJson(sprite->pivot())},
                    {"pixelsPerUnit", sprite->pixelsPerUnit()}});
  }
  return list;
}

Sprites ReadSprites(const nlohmann::json& json, engine::TemplateReferenceReader& reader) {
  Sprites sprites;
  for (const auto& entry : Array(json, "sprites")) {
    if (entry.is_null()) {
      sprites.push_back(nullptr);
      continue;
    }
    // Only these two keys are required. The others are tested with contains before use, since
    // operator[] on a const JSON object has no defined result for a missing key.
    if (!entry.is_object() || !entry.contains("texture") || !entry.contains("rect")) {
      throw engine::AssetError("a sprite names a \"texture\" and a \"rect\"");
    }
    auto texture = engine::ReadReference<engine::Texture2D>(reader, entry.at("texture"));
    // A reference that yields no texture leaves an empty entry instead of failing the whole list,
    // so later sprites keep their indexes.
    if (!texture) {
      sprites.push_back(nullptr);
      continue;
    }
    const engine::Vector2 pivot =
        entry.contains("pivot") ? engine::FieldCodec<engine::Vector2>::FromJson(entry["pivot"]) : engine::Vector2{0.5f, 0.5f};
    const float pixelsPerUnit = entry.contains("pixelsPerUnit") ? entry["pixelsPerUnit"].get<float>() : 100.0f;
    // Has to be settled before the texture is moved into the new sprite below, as the default name
    // is read from it.
    const std::string name = entry.contains("name") ? entry["name"].get<std::string>() : texture->name();
    sprites.push_back(std::make_shared<engine::Sprite>(
        name, std::move(texture), engine::FieldCodec<engine::Rect>::FromJson(entry["rect"]), pivot, pixelsPerUnit));
  }
  return sprites;
}

nlohmann::json WriteControllers(const Controllers& controllers) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& controller : controllers) {
    if (!controller) {
      list.push_back(nullptr);
      continue;
    }
    list.push_back({{"name", controller->name()}, {"layers", controller->layers()}});
  }
  return list;
}

Controllers ReadControllers(const nlohmann::json& json) {
  Controllers controllers;
  for (const auto& entry : Array(json, "controllers")) {
    if (entry.is_null()) {
      controllers.push_back(nullptr);
      continue;
    }
    // at() throws for a missing key, so unlike a sprite's name, a controller's name has no
    // default.
    controllers.push_back(std::make_shared<engine::RuntimeAnimatorController>(
        entry.at("name").get<std::string>(), entry.at("layers").get<std::vector<std::vector<std::string>>>()));
  }
  return controllers;
}

}  // namespace flipbooks
