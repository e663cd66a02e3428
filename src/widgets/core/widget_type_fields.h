#pragma once
// Field lists that several toolkit types share: the anchors of every rectangle and a widget's look.

#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/type_registry.h"
#include "widgets/core/widget.h"

namespace widgets {

// Each side's target (a transform), its relative place and absolute offset, and when anchors update.
template <typename T>
std::vector<engine::FieldInfo> AnchorFields() {
  using engine::ReferenceFieldAt;
  using engine::ValueFieldAt;
  std::vector<engine::FieldInfo> fields;
  auto side = [&fields](const char* name, auto access) {
    const std::string prefix = name;
    fields.push_back(ReferenceFieldAt<T>(prefix + ".target", [access](auto& r) -> auto& { return access(r).target; }));
    fields.push_back(ValueFieldAt<T>(prefix + ".relative", [access](auto& r) -> auto& { return access(r).relative; }));
    fields.push_back(ValueFieldAt<T>(prefix + ".absolute", [access](auto& r) -> auto& { return access(r).absolute; }));
  };
  side("leftAnchor", [](auto& r) -> auto& { return r.leftAnchor; });
  side("rightAnchor", [](auto& r) -> auto& { return r.rightAnchor; });
  side("bottomAnchor", [](auto& r) -> auto& { return r.bottomAnchor; });
  side("topAnchor", [](auto& r) -> auto& { return r.topAnchor; });
  fields.push_back(engine::ValueField<LayoutRect>("updateAnchors", &LayoutRect::updateAnchors));
  return fields;
}

// A widget's anchors, size, pivot, depth, colour, aspect ratio, drawn region and material.
template <typename T>
std::vector<engine::FieldInfo> WidgetFields() {
  using engine::PropertyField;
  auto fields = AnchorFields<T>();
  fields.push_back(PropertyField<T>("width", &Widget::width, &Widget::set_width));
  fields.push_back(PropertyField<T>("height", &Widget::height, &Widget::set_height));
  fields.push_back(PropertyField<T>("keepAspectRatio", &Widget::keepAspectRatio, &Widget::set_keepAspectRatio));
  fields.push_back(PropertyField<T>("pivot", &Widget::pivot, &Widget::set_pivot));
  fields.push_back(PropertyField<T>("depth", &Widget::depth, &Widget::set_depth));
  fields.push_back(PropertyField<T>("color", &Widget::color, &Widget::set_color));
  fields.push_back(PropertyField<T>("drawRegion", &Widget::drawRegion, &Widget::set_drawRegion));
  fields.push_back(engine::ReferenceProperty<T>("material", &Widget::material, &Widget::set_material));
  return fields;
}

}  // namespace widgets
