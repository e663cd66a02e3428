/*
 * Fills the engine's type registry with the toolkit's component types. RegisterTypeFields calls
 * one function per family; the core family below describes the root, the panel and the plain
 * widget by pairing field names with members or with a getter and setter. The clip region codec
 * has to stand before any code that would instantiate it.
 */
#include "widgets/core/type_fields.h"

#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/core/widget_type_fields.h"

namespace engine {
// A panel's clip rectangle as [x, y, width, height] (centre and size).
template <>
struct FieldCodec<widgets::ClipRegion> {
  static nlohmann::json ToJson(const widgets::ClipRegion& r) { return {r.x, r.y, r.width, r.height}; }
  // Borrows the rectangle codec, so a clip region is read in whatever form a Rect is. The four
  // numbers are copied unchanged: x and y remain a centre, not a corner.
  static widgets::ClipRegion FromJson(const nlohmann::json& j) {
    const Rect r = FieldCodec<Rect>::FromJson(j);
    return {r.x, r.y, r.width, r.height};
  }
};
}  // namespace engine

namespace widgets {

using engine::PropertyField;
using engine::TypeRegistry;
using engine::ValueField;

void RegisterTypeFields() {
  RegisterCoreTypeFields();
  RegisterSpriteTypeFields();
  RegisterTextTypeFields();
  RegisterControlTypeFields();
  RegisterScrollTypeFields();
  RegisterLayoutTypeFields();
  RegisterTweenTypeFields();
  RegisterInputTypeFields();
}

void RegisterCoreTypeFields() {
  auto& registry = TypeRegistry::Instance();
  registry.Register(TypeRegistry::Describe<Root>(
      "GlivRoot", {ValueField("manualWidth", &Root::manualWidth), ValueField("manualHeight", &Root::manualHeight)}));
  auto panel = AnchorFields<Panel>();
  // Property entries go through the setter, so a loaded value has the same side effects as one set
  // in code; the ValueField entries name the member itself.
  panel.push_back(PropertyField<Panel>("depth", &Panel::depth, &Panel::set_depth));
  panel.push_back(PropertyField<Panel>("alpha", &Panel::alpha, &Panel::set_alpha));
  panel.push_back(ValueField("sortingOrder", &Panel::sortingOrder));
  panel.push_back(PropertyField<Panel>("clipping", &Panel::clipping, &Panel::set_clipping));
  panel.push_back(PropertyField<Panel>("clipRegion", &Panel::baseClipRegion, &Panel::set_baseClipRegion));
  panel.push_back(PropertyField<Panel>("clipOffset", &Panel::clipOffset, &Panel::set_clipOffset));
  panel.push_back(ValueField("clipSoftness", &Panel::clipSoftness));
  panel.push_back(ValueField("renderQueue", &Panel::renderQueue));
  panel.push_back(ValueField("startingRenderQueue", &Panel::startingRenderQueue));
  registry.Register(TypeRegistry::Describe<Panel>("GlivPanel", std::move(panel)));
  registry.Register(TypeRegistry::Describe<Widget>("GlivWidget", WidgetFields<Widget>()));
}

}  // namespace widgets
