/*
 * Describes the label behaviours to the engine's type registry, tying field names to the members
 * that hold them. The number behaviours and the countdown label are described from their own
 * members alone. The sprite label comes last, because its field list starts as that of the
 * toolkit's label, which is looked up in the same registry.
 */
#include "client/ui/labels/label_types.h"

#include <stdexcept>

#include "client/ui/labels/number_tick.h"
#include "client/ui/labels/number_tick3.h"
#include "client/ui/labels/ui_label_cd.h"
#include "client/ui/labels/ui_label_ex.h"
#include "engine/core/type_registry.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/atlas_field.h"

void RegisterLabelTypes() {
  using engine::TypeRegistry;
  using engine::ValueField;
  auto& registry = TypeRegistry::Instance();
  registry.Register(TypeRegistry::Describe<NumberTick>(
      "NumberTick", {ValueField("from", &NumberTick::from), ValueField("to", &NumberTick::to),
                     ValueField("duration", &NumberTick::duration), ValueField("startTick", &NumberTick::startTick),
                     ValueField("containX", &NumberTick::containX), ValueField("containWenzi", &NumberTick::containWenzi),
                     ValueField("randomNumber", &NumberTick::randomNumber),
                     ValueField("randomMin", &NumberTick::randomMin), ValueField("randomMax", &NumberTick::randomMax),
                     ValueField("_SuffWenZi", &NumberTick::_SuffWenZi)}));
  registry.Register(TypeRegistry::Describe<NumberTick2>(
      "NumberTick2", {ValueField("from", &NumberTick2::from), ValueField("to", &NumberTick2::to),
                      ValueField("duration", &NumberTick2::duration), ValueField("startTick", &NumberTick2::startTick),
                      ValueField("randomNumber", &NumberTick2::randomNumber),
                      ValueField("randomMin", &NumberTick2::randomMin),
                      ValueField("randomMax", &NumberTick2::randomMax)}));
  // Registered without fields: its target and times come from StartTick, and until then its Update
  // returns at once on the empty targetChars.
  registry.Register(TypeRegistry::Describe<NumberTick3>("NumberTick3"));
  registry.Register(TypeRegistry::Describe<UILabelCD>("UILabelCD", {ValueField("leftTime", &UILabelCD::leftTime)}));

  const engine::ComponentType* label = registry.Find("GlivLabel");
  // Reached after the registrations above, so those stay in place when this throws.
  if (label == nullptr) throw std::logic_error("RegisterLabelTypes: the toolkit's label is not registered");
  // A copy, so adding the atlas leaves the toolkit label's own field list unchanged.
  auto labelEx = label->fields;
  // The accessors receive a plain Component and cast it without a check, so this field may be used
  // only on a UILabelEx.
  labelEx.push_back(widgets::AtlasField(
      "atlas_bb", [](const engine::Component& c) { return static_cast<const UILabelEx&>(c).atlas_bb; },
      [](engine::Component& c, std::shared_ptr<widgets::Atlas> atlas) {
        static_cast<UILabelEx&>(c).atlas_bb = std::move(atlas);
      }));
  registry.Register(TypeRegistry::Describe<UILabelEx>("UILabelEx", std::move(labelEx)));
}
