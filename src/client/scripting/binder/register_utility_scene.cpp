// The helper library's families for scene objects and transforms and for UI widgets and event listeners,
// added to the "LuaUtilityFunction" table that RegisterLuaUtilityFunction opens.

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "luabind/native_containers.h"
#include "luabind/registrar.h"

namespace binder {

// Gives scripts one flat set of functions for moving, finding, copying and destroying scene
// objects, and for driving labels, sprites, buttons and event listeners, so that each call names
// its target as an argument and not through ":". The registrar deduces the argument and result
// types from each function pointer, so changing a helper's C++ signature changes what scripts must
// pass without any edit here. The script name is a separate string, which means a C++ rename can
// leave scripts working as long as that string stays the same.
void RegisterLuaUtilitySceneHelpers(luabind::Registrar& r) {
  using U = LuaUtilityFunction;
  // Continues the table shared with the other helper families, so the name has to be identical in
  // each. Every entry in this chain is bound without a cast, which works while its name has a
  // single C++ overload; adding a second one makes the address ambiguous, and the entry then needs
  // a static_cast like those for PlayAudio. No argument here is marked with NilAt. Spelling and
  // case are part of what scripts depend on: the drag-end listener is AddEventLister_onDragEnd
  // with a small "o", unlike AddEventLister_OnDragStart beside it, and a lookup under the other
  // case would not find it.
  r.BeginStaticClass("LuaUtilityFunction")
      // Transforms.
      .Function<&U::SetWorldPosition>("SetWorldPosition")
      .Function<&U::SetLocalPosition>("SetLocalPosition")
      .Function<&U::SetLocalScale>("SetLocalScale")
      .Function<&U::SetLocalEulerAngles>("SetLocalEulerAngles")
      .Function<&U::SetWorldEulerAngles>("SetWorldEulerAngles")
      .Function<&U::SetLocalRotation>("SetLocalRotation")
      .Function<&U::SetWorldRotation>("SetWorldRotation")
      .Function<&U::Rotate>("Rotate")
      .Function<&U::SetTransformRight>("SetTransformRight")
      .Function<&U::SetTransformUp>("SetTransformUp")
      .Function<&U::SetTransformForward>("SetTransformForward")
      .Function<&U::GetWorldPosition>("GetWorldPosition")
      .Function<&U::GetLocalPosition>("GetLocalPosition")
      .Function<&U::GetLocalScale>("GetLocalScale")
      .Function<&U::GetLossyScale>("GetLossyScale")
      .Function<&U::GetLocalEulerAngles>("GetLocalEulerAngles")
      .Function<&U::GetWorldEulerAngles>("GetWorldEulerAngles")
      .Function<&U::GetLocalRotation>("GetLocalRotation")
      .Function<&U::GetWorldRotation>("GetWorldRotation")
      .Function<&U::GetTransformRight>("GetTransformRight")
      .Function<&U::GetTransformUp>("GetTransformUp")
      .Function<&U::GetTransformForward>("GetTransformForward")
      .Function<&U::SetLocalPositionAndRotation>("SetLocalPositionAndRotation")
      .Function<&U::SetWorldPositionAndRotation>("SetWorldPositionAndRotation")
      .Function<&U::GetLocalPositionAndRotation>("GetLocalPositionAndRotation")
      .Function<&U::GetWorldPositionAndRotation>("GetWorldPositionAndRotation")
      // Hierarchy and lookup.
      .Function<&U::SetParent>("SetParent")
      .Function<&U::AddChild>("AddChild")
      .Function<&U::FindChild>("FindChild")
      .Function<&U::FindChildAndGetComponent>("FindChildAndGetComponent")
      .Function<&U::FindChildAndGetGameObject>("FindChildAndGetGameObject")
      .Function<&U::GetComponent>("GetComponent")
      .Function<&U::GetComponentsInChildren>("GetComponentsInChildren")
      .Function<&U::GetChildByIndex>("GetChildByIndex")
      .Function<&U::GetChildCount>("GetChildCount")
      .Function<&U::CopyObject>("CopyObject")
      .Function<&U::FindChildToInstantiate>("FindChildToInstantiate")
      .Function<&U::DestroyChildrenExcept>("DestroyChildrenExcept")
      .Function<&U::Destroy>("Destroy")
      // Activity and enabled state.
      .Function<&U::SetObjectActive>("SetObjectActive")
      .Function<&U::GetObjectActive>("GetObjectActive")
      .Function<&U::SetActiveRecursively>("SetActiveRecursively")
      .Function<&U::SetEnabled>("SetEnabled")
      .Function<&U::GetEnabled>("GetEnabled")
      .Function<&U::SetColliderEnabled>("SetColliderEnabled")
      .Function<&U::GetColliderEnabled>("GetColliderEnabled")
      // Ids and script data.
      .Function<&U::IsOstavObjectNull>("IsOstavObjectNull")
      .Function<&U::InitTable>("InitTable")
      // Coordinates.
      .Function<&U::ScreenToWorldPoint>("ScreenToWorldPoint")
      .Function<&U::WorldToGlivPoint>("WorldToGlivPoint")
      // Event listeners.
      .Function<&U::AddEventLister_OnSubmit>("AddEventLister_OnSubmit")
      .Function<&U::AddEventLister_OnClick>("AddEventLister_OnClick")
      .Function<&U::AddEventLister_OnDoubleClick>("AddEventLister_OnDoubleClick")
      .Function<&U::AddEventLister_OnHover>("AddEventLister_OnHover")
      .Function<&U::AddEventLister_OnPress>("AddEventLister_OnPress")
      .Function<&U::AddEventLister_OnSelect>("AddEventLister_OnSelect")
      .Function<&U::AddEventLister_OnScroll>("AddEventLister_OnScroll")
      .Function<&U::AddEventLister_OnDragStart>("AddEventLister_OnDragStart")
      .Function<&U::AddEventLister_OnDragOver>("AddEventLister_OnDragOver")
      .Function<&U::AddEventLister_OnDragOut>("AddEventLister_OnDragOut")
      .Function<&U::AddEventLister_onDragEnd>("AddEventLister_onDragEnd")
      .Function<&U::AddEventLister_OnDrag>("AddEventLister_OnDrag")
      .Function<&U::AddEventLister_OnDrop>("AddEventLister_OnDrop")
      .Function<&U::AddEventLister_OnTooltip>("AddEventLister_OnTooltip")
      // Labels.
      .Function<&U::SetLabelValue>("SetLabelValue")
      .Function<&U::SetLabelColor>("SetLabelColor")
      .Function<&U::SetLabelEffectColor>("SetLabelEffectColor")
      .Function<&U::SetLabelEffectStyle>("SetLabelEffectStyle")
      .Function<&U::SetLabelGradientActive>("SetLabelGradientActive")
      .Function<&U::SetLabelGradientColor>("SetLabelGradientColor")
      .Function<&U::ChangeLotteryLabel>("ChangeLotteryLabel")
      .Function<&U::ChangeNumsTypes>("ChangeNumsTypes")
      // Sprites and widgets.
      .Function<&U::SetSpriteColor>("SetSpriteColor")
      .Function<&U::SetGrey>("SetGrey")
      .Function<&U::SetSprite>("SetSprite")
      .Function<&U::LoadWebTexture>("LoadWebTexture")
      // Buttons and the current touch.
      .Function<&U::SetButtonState>("SetButtonState")
      .Function<&U::GetButtonState>("GetButtonState")
      .Function<&U::SetButtonEnabled>("SetButtonEnabled")
      .Function<&U::IsButtonEnabled>("IsButtonEnabled")
      .Function<&U::SetButtonColors>("SetButtonColors")
      .Function<&U::GetCurrentTouchPos>("GetCurrentTouchPos")
      .EndClass();
}

}  // namespace binder
