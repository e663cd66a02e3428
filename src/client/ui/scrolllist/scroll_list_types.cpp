/*
 * Describes the recycling list, its spring and the press forwarder to the engine's type registry,
 * pairing each field name with the member it stands for, so that the fields can be stored, loaded
 * and copied. Plain values go through ValueField and links to other objects through
 * ReferenceField. The per-item size list is neither, so it gets an entry of its own built on the
 * vector codec.
 */
#include "client/ui/scrolllist/scroll_list_types.h"

#include "client/ui/scrolllist/ui_drag_simple_scroll_view.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"
#include "engine/core/component_fields.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "widgets/controls/slider.h"

namespace {

using List = UISimpleScrollView;

// The per-item sizes as an array of [x, y] pairs.
engine::FieldInfo CellSizesField() {
  using Codec = engine::FieldCodec<std::vector<engine::Vector2>>;
  // The three callbacks write, read and copy the whole vector. Sizes are plain numbers, so the
  // reference writer, reader and remap arguments stay unused.
  return engine::RecordField<List>(
      "all_cell_size_list",
      [](const List& list, engine::TemplateReferenceWriter&) { return Codec::ToJson(list.all_cell_size_list); },
      [](List& list, const nlohmann::json& json, engine::TemplateReferenceReader&) {
        list.all_cell_size_list = Codec::FromJson(json);
      },
      [](List& to, const List& from, const engine::ObjectRemap&) { to.all_cell_size_list = from.all_cell_size_list; });
}

}  // namespace

void RegisterScrollListTypes() {
  using engine::ReferenceField;
  using engine::TypeRegistry;
  using engine::ValueField;
  auto& registry = TypeRegistry::Instance();
  // The strings are the names that stored data uses, so renaming a member in the class must leave
  // them as they are.
  registry.Register(TypeRegistry::Describe<List>(
      "UISimpleScrollView",
      {ValueField("movement", &List::movement), ReferenceField("horizontalScrollBar", &List::horizontalScrollBar),
       ReferenceField("verticalScrollBar", &List::verticalScrollBar), ValueField("showScrollBars", &List::showScrollBars),
       ValueField("scrollWheelFactor", &List::scrollWheelFactor), ValueField("Cell_Size", &List::Cell_Size),
       ValueField("UpdateNextNum", &List::UpdateNextNum), ReferenceField("GameObject_Cell", &List::GameObject_Cell),
       ValueField("IsSizeEquel", &List::IsSizeEquel), CellSizesField(), ValueField("Speed", &List::Speed),
       ValueField("MaxDragTime", &List::MaxDragTime)}));
  registry.Register(TypeRegistry::Describe<UISpringSimpleScrollView>(
      "UISpringSimpleScrollView",
      {ValueField("target", &UISpringSimpleScrollView::target), ValueField("strength", &UISpringSimpleScrollView::strength)}));
  registry.Register(TypeRegistry::Describe<UIDragSimpleScrollView>(
      "UIDragSimpleScrollView", {ReferenceField("SimpleScrollView", &UIDragSimpleScrollView::SimpleScrollView)}));
}
