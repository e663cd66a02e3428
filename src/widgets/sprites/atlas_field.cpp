/*
 * Builds the field description through which a component's atlas is saved, loaded and copied.
 * Saving prefers the asset an atlas was made from, and loading builds a new Atlas from such an
 * asset, so components loaded separately do not share one.
 */
#include "widgets/sprites/atlas_field.h"

#include "engine/assets/asset_error.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/texture.h"
#include "widgets/sprites/atlas.h"

namespace widgets {
namespace {

// An atlas asset, or a toolkit atlas that some bundle holds as it is.
const engine::ReferenceTarget& AtlasAssetTarget() {
  // Built once and kept for the program's life, which AtlasField relies on when it points to it.
  static const engine::ReferenceTarget target = [] {
    engine::ReferenceTarget t;
    t.typeName = "atlas";
    t.asset = true;
    // Atlases are not found on scene objects, so this gives null.
    t.onObject = [](const engine::SceneObject&) { return std::shared_ptr<engine::Object>(); };
    t.fit = [](const std::shared_ptr<engine::Object>& o) -> std::shared_ptr<engine::Object> {
      return std::dynamic_pointer_cast<engine::SpriteAtlas>(o) || std::dynamic_pointer_cast<Atlas>(o) ? o : nullptr;
    };
    return t;
  }();
  return target;
}

std::shared_ptr<Atlas> ReadAtlas(const nlohmann::json& json, engine::TemplateReferenceReader& reader) {
  auto asset = reader.Read(json, AtlasAssetTarget());
  if (!asset) return nullptr;
  if (auto atlas = std::dynamic_pointer_cast<Atlas>(asset)) return atlas;
  // fit lets through just the two atlas types and Atlas was handled above, so the static cast
  // holds.
  auto source = std::static_pointer_cast<engine::SpriteAtlas>(asset);
  const std::string bundle = json.at("bundle").get<std::string>();
  auto texture = std::dynamic_pointer_cast<engine::Texture2D>(reader.Asset(bundle, source->textureName()));
  // A missing texture fails the load with both names in the message, while an empty reference
  // simply loads as null.
  if (!texture) throw engine::AssetError("the atlas '" + source->name() + "' has no texture '" + source->textureName() + "'");
  return Atlas::FromAsset(std::move(source), std::move(texture));
}

}  // namespace

engine::FieldInfo AtlasField(std::string name, std::shared_ptr<Atlas> (*get)(const engine::Component&),
                             void (*set)(engine::Component&, std::shared_ptr<Atlas>)) {
  engine::FieldInfo field;
  field.name = std::move(name);
  field.kind = engine::FieldKind::Reference;
  // The empty owner makes this a non-owning pointer: nothing is counted or deleted, and the static
  // target outlives it.
  field.target = std::shared_ptr<const engine::ReferenceTarget>(std::shared_ptr<void>(), &AtlasAssetTarget());
  field.save = [get](const engine::Component& c, engine::TemplateReferenceWriter& writer) -> nlohmann::json {
    auto atlas = get(c);
    if (!atlas) return nullptr;
    // The asset is written in place of the atlas, because ReadAtlas can rebuild the atlas from it;
    // one made in code is written itself.
    if (atlas->asset()) return writer.Write(std::const_pointer_cast<engine::SpriteAtlas>(atlas->asset()));
    return writer.Write(atlas);
  };
  field.load = [set](engine::Component& c, const nlohmann::json& json, engine::TemplateReferenceReader& reader) {
    set(c, ReadAtlas(json, reader));
  };
  // The remap is not needed, as the atlas is a shared asset and not part of the copied objects.
  field.copy = [get, set](engine::Component& to, const engine::Component& from, const engine::ObjectRemap&) {
    set(to, get(from));
  };
  return field;
}

}  // namespace widgets
