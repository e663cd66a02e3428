// The sprite families' entries in the type registry: atlas sprites, textures, their flip-book, and the 2D
// sprite toolkit's sprites and animators (whose clip library is made in code: bundles carry no clips).

#include "engine/assets/texture.h"
#include "widgets/core/type_fields.h"
#include "widgets/core/widget_type_fields.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/atlas_field.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/sprite_animation.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/sprites2d/base_sprite.h"
#include "widgets/sprites2d/sprite_animator.h"

namespace widgets {

using engine::PropertyField;
using engine::TypeRegistry;
using engine::ValueField;

namespace {

// Builds the fields that both widget types share: those of WidgetFields first, then the fill and
// flip settings. The accessors belong to BasicSprite, so T has to be named for each property to be
// bound to the concrete widget type.
template <typename T>
std::vector<engine::FieldInfo> BasicSpriteFields() {
  auto fields = WidgetFields<T>();
  fields.push_back(PropertyField<T>("type", &BasicSprite::type, &BasicSprite::set_type));
  fields.push_back(PropertyField<T>("flip", &BasicSprite::flip, &BasicSprite::set_flip));
  fields.push_back(PropertyField<T>("fillCenter", &BasicSprite::fillCenter, &BasicSprite::set_fillCenter));
  fields.push_back(PropertyField<T>("fillDirection", &BasicSprite::fillDirection, &BasicSprite::set_fillDirection));
  // Writing through the setter keeps a loaded amount within 0 to 1 and marks the widget as
  // changed; a direct write to the member would do neither.
  fields.push_back(PropertyField<T>("fillAmount", &BasicSprite::fillAmount, &BasicSprite::set_fillAmount));
  fields.push_back(PropertyField<T>("invert", &BasicSprite::invert, &BasicSprite::set_invert));
  return fields;
}

}  // namespace

// Describes five component types to the registry. The names given here equal what each type's
// TypeName returns, so a rename has to be made in both places. Types with setters are written
// through them, so their side effects run; plain public members are written directly.
void RegisterSpriteTypeFields() {
  auto& registry = TypeRegistry::Instance();
  auto sprite = BasicSpriteFields<Sprite>();
  // The accessors get a plain Component, and the static casts check nothing: they hold only
  // because this field is registered for Sprite alone.
  sprite.push_back(AtlasField(
      "atlas", [](const engine::Component& c) { return static_cast<const Sprite&>(c).atlas(); },
      [](engine::Component& c, std::shared_ptr<Atlas> a) { static_cast<Sprite&>(c).set_atlas(std::move(a)); }));
  sprite.push_back(PropertyField<Sprite>("spriteName", &Sprite::spriteName, &Sprite::set_spriteName));
  registry.Register(TypeRegistry::Describe<Sprite>("GlivSprite", std::move(sprite)));

  auto texture = BasicSpriteFields<TextureWidget>();
  // The setter also marks the panel's order dirty, which a plain value write would miss.
  texture.push_back(engine::ReferenceProperty<TextureWidget>("mainTexture", &TextureWidget::mainTexture,
                                                             &TextureWidget::set_mainTexture));
  texture.push_back(PropertyField<TextureWidget>("uvRect", &TextureWidget::uvRect, &TextureWidget::set_uvRect));
  // The getter returns one array but the setter takes four floats, so the lambda unpacks it in the
  // shared order: left, bottom, right, top.
  texture.push_back(PropertyField<TextureWidget>("border", &TextureWidget::border,
                                                 [](TextureWidget& t, std::array<float, 4> b) { t.set_border(b[0], b[1], b[2], b[3]); }));
  registry.Register(TypeRegistry::Describe<TextureWidget>("GlivTexture", std::move(texture)));

  // These are plain members, so writing them triggers nothing. A namePrefix set before Start is
  // picked up there, because Start builds the frame list.
  registry.Register(TypeRegistry::Describe<SpriteAnimation>(
      "GlivSpriteAnimation",
      {ValueField("framesPerSecond", &SpriteAnimation::framesPerSecond), ValueField("namePrefix", &SpriteAnimation::namePrefix),
       ValueField("loop", &SpriteAnimation::loop), ValueField("pixelPerfect", &SpriteAnimation::pixelPerfect)}));

  using sprites2d::BaseSprite;
  // The accessors cast to BaseSprite, where the state lives, while the entry is for the concrete
  // Sprite2D. Setting spriteId to a new value calls SpriteChanged; setting the collection does
  // not.
  registry.Register(TypeRegistry::Describe<sprites2d::Sprite2D>(
      "ZeltSprite",
      {AtlasField(
           "collection", [](const engine::Component& c) { return static_cast<const BaseSprite&>(c).collection(); },
           [](engine::Component& c, std::shared_ptr<Atlas> a) { static_cast<BaseSprite&>(c).set_collection(std::move(a)); }),
       PropertyField<BaseSprite>("spriteId", &BaseSprite::spriteId, &BaseSprite::set_spriteId),
       PropertyField<BaseSprite>("color", &BaseSprite::color, &BaseSprite::set_color),
       PropertyField<BaseSprite>("scale", &BaseSprite::scale, &BaseSprite::set_scale)}));
  using sprites2d::SpriteAnimator;
  // Only the start settings are fields. The defaultClipId is an index into the library, which
  // therefore has to be filled before Start for automatic playing to find its clip.
  registry.Register(TypeRegistry::Describe<SpriteAnimator>(
      "ZeltSpriteAnimator", {ValueField("defaultClipId", &SpriteAnimator::defaultClipId),
                             ValueField("playAutomatically", &SpriteAnimator::playAutomatically)}));
}

}  // namespace widgets
