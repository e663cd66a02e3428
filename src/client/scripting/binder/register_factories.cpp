// The platform's delegate factories, each in the table of the type that takes its call-backs: the
// engine's (events, camera, application, audio clip), the widget base's and the widget toolkit's. A factory
// turns a script function (with an optional self table) into a call-back of exactly the type the toolkit's
// field or the engine's function takes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/toolkit_crossing.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/assets/material.h"
#include "engine/core/transform.h"
#include "engine/log/engine_log.h"
#include "engine/render/camera.h"
#include "luabind/registrar.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/event_delegate.h"
#include "widgets/core/panel.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/input/event_listener.h"
#include "widgets/layout/grid.h"
#include "widgets/layout/table.h"
#include "widgets/scroll/center_on_child.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/scroll/wrap_content.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/controls/toggle.h"
#include "widgets/text/input_field.h"
#include "widgets/text/label.h"

namespace binder {
namespace {

// The signature of a field, so a factory makes exactly what the field takes.
template <auto M>
using FieldSig = typename luabind::FieldTraits<decltype(M)>::Value;
// Declared but not defined, so using it with anything other than a std::function stops the build
// instead of producing a factory with a wrong signature.
template <typename F>
struct SigOf;
// Matches a std::function and takes out its call signature: std::function<void(int32_t)> gives
// void(int32_t), the form that DelegateFactory expects.
template <typename Sig>
struct SigOf<std::function<Sig>> {
  using Type = Sig;
};
// Goes from a pointer to a member to its call signature. FieldSig finds the member's type, and
// remove_cvref_t strips const and references, without which the SigOf specialisation would not
// match. For a field of type std::function<void()> the result is void(), and if the field's type
// changes, the factory follows.
template <auto M>
using CallbackOf = typename SigOf<std::remove_cvref_t<FieldSig<M>>>::Type;
// The shortcut for callback types that have a name of their own, where there is no need to go
// through a field.
template <typename Fn>
using Sig = typename SigOf<Fn>::Type;

}  // namespace

void RegisterEngineEventFactories(luabind::Registrar& r) { r.DelegateFactory<void()>("EventCall"); }

// The camera is passed as a shared_ptr, so a script that stores it shares ownership and keeps the
// camera object alive.
void RegisterCameraFactories(luabind::Registrar& r) {
  r.DelegateFactory<void(std::shared_ptr<engine::Camera>)>("CameraCallback");
}

// These signatures are written out by hand, not derived from a field, so a change to the engine's
// callback types has to be repeated here. Parameter order matters most where types repeat, as with
// the two strings of LogCallback.
void RegisterApplicationFactories(luabind::Registrar& r) {
  r.DelegateFactory<void()>("LowMemoryCallback");
  r.DelegateFactory<void(std::string, bool, std::string)>("AdvertisingIdentifierCallback");
  r.DelegateFactory<void(std::string, std::string, engine::LogType)>("LogCallback");
}

// The sample buffer travels as a shared_ptr, so the callback fills the same vector that its caller
// holds. Passed by value, the script would write into a copy and the samples would be lost.
void RegisterAudioClipFactories(luabind::Registrar& r) {
  r.DelegateFactory<void(std::shared_ptr<std::vector<float>>)>("PCMReaderCallback");
  r.DelegateFactory<void(int32_t)>("PCMSetPositionCallback");
}

// The script names are not always the field names: onChange is served by OnDimensionsChanged and
// onPostFill by OnPostFillCallback. The signature comes from the field, so only the string is free
// text.
void RegisterWidgetFactories(luabind::Registrar& r) {
  using widgets::Widget;
  r.DelegateFactory<CallbackOf<&Widget::onChange>>("OnDimensionsChanged");
  r.DelegateFactory<CallbackOf<&Widget::onPostFill>>("OnPostFillCallback");
  r.DelegateFactory<CallbackOf<&Widget::hitCheck>>("HitCheck");
}

// Signatures come from the camera's own type names. OnScreenResize, OnCustomInput and
// OnSchemeChange all use Notification, so their callbacks have one and the same C++ type and only
// the script name tells them apart.
void RegisterEventCameraFactories(luabind::Registrar& r) {
  using C = widgets::EventCamera;
  r.DelegateFactory<Sig<C::KeyStateFunc>>("GetKeyStateFunc");
  r.DelegateFactory<Sig<C::AxisFunc>>("GetAxisFunc");
  r.DelegateFactory<Sig<C::AnyKeyFunc>>("GetAnyKeyFunc");
  r.DelegateFactory<Sig<C::GetMouseFunc>>("GetMouseDelegate");
  r.DelegateFactory<Sig<C::GetTouchFunc>>("GetTouchDelegate");
  r.DelegateFactory<Sig<C::RemoveTouchFunc>>("RemoveTouchDelegate");
  r.DelegateFactory<Sig<C::Notification>>("OnScreenResize");
  r.DelegateFactory<Sig<C::Notification>>("OnCustomInput");
  r.DelegateFactory<Sig<C::Notification>>("OnSchemeChange");
  r.DelegateFactory<Sig<C::VoidDelegate>>("VoidDelegate");
  r.DelegateFactory<Sig<C::BoolDelegate>>("BoolDelegate");
  r.DelegateFactory<Sig<C::FloatDelegate>>("FloatDelegate");
  r.DelegateFactory<Sig<C::VectorDelegate>>("VectorDelegate");
  r.DelegateFactory<Sig<C::ObjectDelegate>>("ObjectDelegate");
  r.DelegateFactory<Sig<C::KeyCodeDelegate>>("KeyCodeDelegate");
  r.DelegateFactory<Sig<C::MoveDelegate>>("MoveDelegate");
  r.DelegateFactory<Sig<C::TouchCountFunc>>("GetTouchCountCallback");
  r.DelegateFactory<Sig<C::InputTouchFunc>>("GetTouchCallback");
}

void RegisterLabelFactories(luabind::Registrar& r) {
  r.DelegateFactory<Sig<widgets::Label::Modifier>>("ModifierFunc");
}

void RegisterPanelFactories(luabind::Registrar& r) {
  using widgets::Panel;
  r.DelegateFactory<CallbackOf<&Panel::onGeometryUpdated>>("OnGeometryUpdated");
  r.DelegateFactory<CallbackOf<&Panel::onClipMove>>("OnClippingMoved");
  r.DelegateFactory<CallbackOf<&Panel::onCreateMaterial>>("OnCreateMaterial");
}

// OnCreateDrawCall takes its signature from a field of Panel, although it is registered here
// beside the draw call's own OnRenderCallback. A change to Panel::onCreateDrawCall therefore
// affects this factory and not only those in RegisterPanelFactories.
void RegisterDrawCallFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::Panel::onCreateDrawCall>>("OnCreateDrawCall");
  r.DelegateFactory<CallbackOf<&widgets::DrawCall::onRender>>("OnRenderCallback");
}

void RegisterGridFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::Grid::onReposition>>("OnReposition");
}

// Uses the same script name as the grid's factory but reads Table's own field, so the two
// signatures may change independently.
void RegisterTableFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::Table::onReposition>>("OnReposition");
}

void RegisterWrapContentFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::WrapContent::onInitializeItem>>("OnInitializeItem");
}

void RegisterInputFieldFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::InputField::onValidate>>("OnValidate");
}

// The name scripts use is OnDragNotification, while the field is onDragFinished. The progress bar
// has a field of that name too, but its factory is called OnDragFinished.
void RegisterScrollViewFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::ScrollView::onDragFinished>>("OnDragNotification");
}

// Six of these names also occur in RegisterEventCameraFactories. Here each signature is taken from
// EventListener's own types, so the two sets need not agree, and a callback should be made by the
// factory of the type that will receive it.
void RegisterEventListenerFactories(luabind::Registrar& r) {
  using L = widgets::EventListener;
  r.DelegateFactory<Sig<L::VoidDelegate>>("VoidDelegate");
  r.DelegateFactory<Sig<L::BoolDelegate>>("BoolDelegate");
  r.DelegateFactory<Sig<L::FloatDelegate>>("FloatDelegate");
  r.DelegateFactory<Sig<L::VectorDelegate>>("VectorDelegate");
  r.DelegateFactory<Sig<L::ObjectDelegate>>("ObjectDelegate");
  r.DelegateFactory<Sig<L::KeyCodeDelegate>>("KeyCodeDelegate");
}

void RegisterProgressBarFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::ProgressBar::onDragFinished>>("OnDragFinished");
}

void RegisterSpringPanelFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::SpringPanel::onFinished>>("OnFinished");
}

// The signature follows the onCenter field, so a script function given to OnCenterCallback
// receives exactly the arguments that field is called with.
void RegisterCenterOnChildFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::CenterOnChild::onCenter>>("OnCenterCallback");
}

// The list's cell filler: the cell's index and its transform.
void RegisterSimpleScrollViewFactories(luabind::Registrar& r) {
  r.DelegateFactory<Sig<UISimpleScrollView::UpdateIndexInfo>>("UpdateIndexInfo");
}

void RegisterEventDelegateFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::EventDelegate::callback>>("Callback");
}

// The script name is Validate and the field is validator. InputField has a separate factory,
// OnValidate, built from its own onValidate field, so the two are not interchangeable by name.
void RegisterToggleFactories(luabind::Registrar& r) {
  r.DelegateFactory<CallbackOf<&widgets::Toggle::validator>>("Validate");
}

}  // namespace binder
