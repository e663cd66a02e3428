// The event-listener helpers: one slot of a scene object's toolkit event listener set to a script function.

#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/core/scene_object.h"
#include "luabind/delegate_box.h"
#include "widgets/input/event_listener.h"

namespace {

using widgets::EventListener;

// The listener of the object under goID; a missing object is an error for the script.
EventListener& ListenerOf(int32_t goID, const char* helper) {
  return *EventListener::Get(hx::script_helpers::Require<engine::SceneObject>(goID, helper));
}

// The slot takes the function; a function made from nil empties it.
template <typename Slot, typename Fn>
void Assign(Slot& slot, Fn function) {
  slot = luabind::NilAsEmpty(std::move(function));
}

// The toolkit's drag-over and drag-out slots also pass the dragged object; the scripts' function takes the
// listener's object alone. Empty for a function made from nil.
EventListener::ObjectDelegate ObjectOnly(LuaUtilityFunction::ObjectListener function) {
  function = luabind::NilAsEmpty(std::move(function));
  if (!function) return nullptr;
  return [function](EventListener::GameObject go, EventListener::GameObject) { function(std::move(go)); };
}

}  // namespace

void LuaUtilityFunction::AddEventLister_OnSubmit(int32_t goID, ObjectListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnSubmit").onSubmit, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnClick(int32_t goID, ObjectListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnClick").onClick, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDoubleClick(int32_t goID, ObjectListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnDoubleClick").onDoubleClick, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnHover(int32_t goID, StateListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnHover").onHover, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnPress(int32_t goID, StateListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnPress").onPress, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnSelect(int32_t goID, StateListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnSelect").onSelect, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnScroll(int32_t goID, ScrollListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnScroll").onScroll, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDragStart(int32_t goID, ObjectListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnDragStart").onDragStart, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDragOver(int32_t goID, ObjectListener function) {
  ListenerOf(goID, "AddEventLister_OnDragOver").onDragOver = ObjectOnly(std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDragOut(int32_t goID, ObjectListener function) {
  ListenerOf(goID, "AddEventLister_OnDragOut").onDragOut = ObjectOnly(std::move(function));
}

void LuaUtilityFunction::AddEventLister_onDragEnd(int32_t goID, ObjectListener function) {
  Assign(ListenerOf(goID, "AddEventLister_onDragEnd").onDragEnd, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDrag(int32_t goID, DragListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnDrag").onDrag, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnDrop(int32_t goID, DropListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnDrop").onDrop, std::move(function));
}

void LuaUtilityFunction::AddEventLister_OnTooltip(int32_t goID, StateListener function) {
  Assign(ListenerOf(goID, "AddEventLister_OnTooltip").onTooltip, std::move(function));
}
