/*
 * Describes the flip-book components and the sprite list to the type registry, so that templates
 * can write, read and copy their fields by name. Plain settings use ValueField and links to other
 * components use ReferenceField. Sprite and controller lists need RecordField, which takes three
 * functions: one writes the list as JSON, one reads it back and one copies it from component to
 * component.
 */
#include "client/ui/flipbooks/flipbook_types.h"

#include "client/ui/flipbooks/frame_animation.h"
#include "client/ui/flipbooks/sprite_fields.h"
#include "client/ui/flipbooks/sprite_renderer_anima.h"
#include "client/ui/flipbooks/sprite_renderer_list.h"
#include "client/ui/flipbooks/ui_texture_animation.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"
#include "widgets/sprites/texture_widget.h"

void RegisterFlipBookTypes() {
  using engine::ReferenceField;
  using engine::TypeRegistry;
  using engine::ValueField;
  using engine::RecordField;
  auto& registry = TypeRegistry::Instance();
  // The sprite it drives is not a field here, because FrameAnimation looks it up on its own object
  // in Awake.
  registry.Register(TypeRegistry::Describe<FrameAnimation>(
      "FrameAnimation",
      {ValueField("FrameNumber", &FrameAnimation::FrameNumber), ValueField("PerFrameTime", &FrameAnimation::PerFrameTime),
       ValueField("FileName", &FrameAnimation::FileName), ValueField("loop", &FrameAnimation::loop),
       ValueField("playInterval", &FrameAnimation::playInterval), ValueField("delay", &FrameAnimation::delay),
       ValueField("disableWhenFinished", &FrameAnimation::disableWhenFinished)}));
  registry.Register(TypeRegistry::Describe<UITextureAnimation>(
      "UITextureAnimation",
      {ValueField("FPS", &UITextureAnimation::FPS), ValueField("PlayCount", &UITextureAnimation::PlayCount),
       ValueField("Delay", &UITextureAnimation::Delay), ReferenceField("sp", &UITextureAnimation::sp),
       ValueField("columnCount", &UITextureAnimation::columnCount),
       ValueField("totalPictureNumber", &UITextureAnimation::totalPictureNumber)}));

  using CS::SpriteRendererAnima;
  registry.Register(TypeRegistry::Describe<SpriteRendererAnima>(
      "SpriteRendererAnima",
      {ValueField("FPS", &SpriteRendererAnima::FPS),
       RecordField<SpriteRendererAnima>(
           "splist",
           [](const SpriteRendererAnima& c, engine::TemplateReferenceWriter& writer) {
             // A null list is written as an empty one, so reading it back gives an empty list and
             // not null.
             return flipbooks::WriteSprites(c.splist ? *c.splist : flipbooks::Sprites{}, writer);
           },
           [](SpriteRendererAnima& c, const nlohmann::json& json, engine::TemplateReferenceReader& reader) {
             // A new list replaces the pointer, so whatever else holds the old list keeps it
             // unchanged.
             c.splist = std::make_shared<flipbooks::Sprites>(flipbooks::ReadSprites(json, reader));
           },
           // The copy plays its own list of the same sprites.
           [](SpriteRendererAnima& to, const SpriteRendererAnima& from, const engine::ObjectRemap&) {
             // Copying the pointer alone would let a change to one component's list show up in the
             // other. The entries still point to the same sprites, so the remap has no use here.
             to.splist = std::make_shared<flipbooks::Sprites>(from.splist ? *from.splist : flipbooks::Sprites{});
           }),
       ValueField("PlayCount", &SpriteRendererAnima::PlayCount), ValueField("Delay", &SpriteRendererAnima::Delay),
       ReferenceField("sp", &SpriteRendererAnima::sp)}));

  registry.Register(TypeRegistry::Describe<SpriteRendererList>(
      "SpriteRendererList",
      {RecordField<SpriteRendererList>(
           "SpriteList",
           [](const SpriteRendererList& c, engine::TemplateReferenceWriter& writer) {
             return flipbooks::WriteSprites(c.SpriteList, writer);
           },
           [](SpriteRendererList& c, const nlohmann::json& json, engine::TemplateReferenceReader& reader) {
             c.SpriteList = flipbooks::ReadSprites(json, reader);
           },
           [](SpriteRendererList& to, const SpriteRendererList& from, const engine::ObjectRemap&) {
             // The list is a plain member here, so assignment already gives the copy a list of its
             // own, with no null case.
             to.SpriteList = from.SpriteList;
           }),
       RecordField<SpriteRendererList>(
           "AnimatorControllerList",
           [](const SpriteRendererList& c, engine::TemplateReferenceWriter&) {
             // Controllers are written without the reference writer: their JSON holds the name and
             // layers themselves, not a link to an asset.
             return flipbooks::WriteControllers(c.AnimatorControllerList);
           },
           [](SpriteRendererList& c, const nlohmann::json& json, engine::TemplateReferenceReader&) {
             c.AnimatorControllerList = flipbooks::ReadControllers(json);
           },
           [](SpriteRendererList& to, const SpriteRendererList& from, const engine::ObjectRemap&) {
             to.AnimatorControllerList = from.AnimatorControllerList;
           })}));
}
