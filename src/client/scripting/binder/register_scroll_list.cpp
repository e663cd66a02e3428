// What the scripts reach of the recycling list: set-up, refill, presses, the wheel and the bars, the
// fields the screens set, and the cell filler's factory (also in the class table the registry fills later).

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "luabind/native_containers.h"
#include "luabind/registrar.h"
#include "widgets/controls/slider.h"

namespace binder {

namespace {

using List = UISimpleScrollView;
// What the cell filler's factory makes, here and in the class table the registry fills later.
using FillSignature = void(int32_t, std::shared_ptr<engine::Transform>);
static_assert(std::is_same_v<std::function<FillSignature>, List::UpdateIndexInfo>);

// The optional last arguments of set-up and refill.
void InitScrollViewDateInfo(List* list, int32_t max_cell, List::UpdateIndexInfo func) {
  list->InitScrollViewDateInfo(max_cell, std::move(func));
}
void UpdateAllContentInfo(List* list, int32_t max_index, int32_t indx) { list->UpdateAllContentInfo(max_index, indx); }

void SetCellSizes(List* list, std::shared_ptr<std::vector<engine::Vector2>> sizes) {
  list->set_All_Cell_Size_List(sizes ? *sizes : std::vector<engine::Vector2>{});
}

}  // namespace

void RegisterSimpleScrollView(luabind::Registrar& r) {
  r.BeginClass<List, engine::WenkBehaviour>("UISimpleScrollView")
      .Function<&List::AddCell>("AddCell")
      .Function<&InitScrollViewDateInfo>("InitScrollViewDateInfo")
      .Function<&List::InitScrollViewDateInfo>("InitScrollViewDateInfo")
      .Function<&List::Scroll>("Scroll")
      .Function<&List::Press>("Press")
      .Function<&List::GetCurGameobject_byIndex>("GetCurGameobject_byIndex")
      .Function<&UpdateAllContentInfo>("UpdateAllContentInfo")
      .Function<&List::UpdateAllContentInfo>("UpdateAllContentInfo")
      .Function<&List::OnScrollBar>("OnScrollBar")
      .Variable<&List::movement>("movement")
      .NullableVariable<&List::horizontalScrollBar>("horizontalScrollBar")
      .NullableVariable<&List::verticalScrollBar>("verticalScrollBar")
      .Variable<&List::showScrollBars>("showScrollBars")
      .Variable<&List::scrollWheelFactor>("scrollWheelFactor")
      .Variable<&List::Cell_Size>("Cell_Size")
      .Variable<&List::UpdateNextNum>("UpdateNextNum")
      .NullableVariable<&List::GameObject_Cell>("GameObject_Cell")
      .Variable<&List::IsSizeEquel>("IsSizeEquel")
      .Variable<&List::Speed>("Speed")
      .Variable<&List::MaxDragTime>("MaxDragTime")
      .WriteOnly<&SetCellSizes>("All_Cell_Size_List")
      .ReadOnly<&List::Cur_Index>("Cur_Index")
      .DelegateFactory<FillSignature>("UpdateIndexInfo")
      .EndClass();
}

}  // namespace binder
