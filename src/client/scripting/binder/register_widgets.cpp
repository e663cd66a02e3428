// The widget toolkit, the 2D sprite toolkit and the engine's render, physics, particle and animation types
// as the scripts see them. The toolkit's classes sit in the root module under the toolkit's own names.

#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/text/utf8.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include <lua.hpp>

#include "client/scripting/binder/toolkit_crossing.h"
#include "luabind/registrar.h"
#include "widgets/controls/button.h"
#include "widgets/controls/play_tween.h"
#include "widgets/controls/scroll_bar.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/event_delegate.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/input/event_listener.h"
#include "widgets/layout/anchor.h"
#include "widgets/layout/grid.h"
#include "widgets/layout/table.h"
#include "widgets/scroll/center_on_child.h"
#include "widgets/scroll/drag_scroll_view.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/scroll/wrap_content.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/sprite_animation.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/sprites2d/base_sprite.h"
#include "widgets/sprites2d/sprite_animator.h"
#include "widgets/text/font_face.h"
#include "widgets/text/input_field.h"
#include "widgets/text/label.h"
#include "widgets/text/text_list.h"
#include "widgets/text/typewriter.h"
#include "widgets/tools/widget_tools.h"
#include "widgets/tweens/value_tweens.h"

namespace binder {
namespace {

using namespace widgets;
using GameObjectPtr = std::shared_ptr<engine::SceneObject>;

// Call-back fields where nil means "not set", so the toolkit falls back to its own behaviour.
template <auto P>
void SetHook(std::remove_cvref_t<decltype(*P)> fn) {
  *P = luabind::NilAsEmpty(std::move(fn));
}
// The per-object counterpart of SetHook. FieldTraits splits the member pointer M into its owning
// class and its value type, so one template serves any bindable field. The function arrives by
// value, goes through NilAsEmpty, and the result is moved into that one object's field, so other
// instances keep their own hook.
template <auto M>
void SetMemberHook(typename luabind::FieldTraits<decltype(M)>::Class* self,
                   typename luabind::FieldTraits<decltype(M)>::Value fn) {
  self->*M = luabind::NilAsEmpty(std::move(fn));
}
// Expands to the template part of a Variable call and leaves the script name to the use site, so
// it can sit in the middle of a chain. HX_HOOK(EventCamera::GetKey)("GetKey") becomes
// .Variable<&EventCamera::GetKey, &SetHook<&EventCamera::GetKey>>("GetKey"). Reads go straight to
// the variable; only writes pass through the nil conversion. SetHook dereferences the pointer
// itself, so the argument must be a static member.
#define HX_HOOK(member) .Variable<&member, &SetHook<&member>>
// The same expansion for a non-static member. Here &member is a pointer to member, which needs an
// object to be applied to, so the setter is SetMemberHook with its self argument. The two macros
// are not interchangeable: using the wrong one for a field fails to compile.
#define HX_MEMBER_HOOK(member) .Variable<&member, &SetMemberHook<&member>>
EventCamera::ControlScheme CameraScheme() { return EventCamera::currentScheme(); }
// Does the nil conversion by hand because customModifier is written through a setter.
// SetMemberHook assigns to the field directly and would bypass set_customModifier.
void LabelSetModifier(Label* label, Label::Modifier modifier) { label->set_customModifier(luabind::NilAsEmpty(std::move(modifier))); }

// Wrappers where the toolkit's members are overloaded, templated or take defaults.
void TweenerPlay(Tweener* t, bool forward) { t->Play(forward); }
// The unqualified Add, like Set below it, is a free function working on the delegate list and not
// a member of Tweener. The script's function is taken by value and moved on, so it is not copied a
// second time here.
void TweenerAddOnFinished(Tweener* t, std::function<void()> fn) { Add(t->onFinished, std::move(fn)); }
void TweenerSetOnFinished(Tweener* t, std::function<void()> fn) { Set(t->onFinished, std::move(fn)); }
// Empties the list in place, so functions added from C++ go along with those added by scripts.
void TweenerClearOnFinished(Tweener* t) { t->onFinished.clear(); }
EaseMethod TweenerMethod(const Tweener* t) { return t->method; }
void TweenerSetMethod(Tweener* t, EaseMethod m) { t->method = m; }
Tweener::Style TweenerStyle(const Tweener* t) { return t->style; }
void TweenerSetStyle(Tweener* t, Tweener::Style s) { t->style = s; }
// A function pointer carries no default arguments, and an overloaded name is ambiguous as a
// template argument. Each argument count therefore gets its own wrapper with a fixed signature,
// and both wrappers are registered under the one script name "Begin". This one leaves the choice
// of space to the toolkit.
std::shared_ptr<TweenPosition> PositionBegin(const GameObjectPtr& go, float d, engine::Vector3 p) { return TweenPosition::Begin(go, d, p); }
std::shared_ptr<TweenPosition> PositionBeginWorld(const GameObjectPtr& go, float d, engine::Vector3 p, bool world) {
  return TweenPosition::Begin(go, d, p, world);
}
// Passes no delay, leaving that to the toolkit; AlphaBeginDelayed is the form that takes one. The
// split follows the same reasoning as for PositionBegin.
std::shared_ptr<TweenAlpha> AlphaBegin(const GameObjectPtr& go, float d, float a) { return TweenAlpha::Begin(go, d, a); }
std::shared_ptr<TweenAlpha> AlphaBeginDelayed(const GameObjectPtr& go, float d, float a, float delay) {
  return TweenAlpha::Begin(go, d, a, delay);
}
// Scripts get an "add" operation here and not the onClick list itself, so through this binding
// they can append a callback but cannot replace or remove those already there. BarAddOnChange and
// ToggleAddOnChange work the same way.
void ButtonAddOnClick(Button* b, std::function<void()> fn) { Add(b->onClick, std::move(fn)); }
void BarAddOnChange(ProgressBar* b, std::function<void()> fn) { Add(b->onChange, std::move(fn)); }
void ToggleAddOnChange(Toggle* t, std::function<void()> fn) { Add(t->onChange, std::move(fn)); }
// The "current" accessors take no object: they read static toolkit state, so the answer is the
// same whichever instance a script asks through. They return raw pointers, which give no ownership
// and must not be treated as keeping the component alive.
Tweener* TweenerCurrent() { return Tweener::current(); }
ProgressBar* BarCurrent() { return ProgressBar::current(); }
Toggle* ToggleCurrent() { return Toggle::current(); }
Button* ButtonCurrent() { return Button::current(); }
GameObjectPtr ToolsAddChild(const GameObjectPtr& parent) { return WidgetTools::AddChild(parent); }
// The toolkit takes the prefab by reference, so a null one has to be caught before it is
// dereferenced. The script then gets nil back and no child is created. The parent is handed on as
// it is.
GameObjectPtr ToolsAddChildOf(const GameObjectPtr& parent, const GameObjectPtr& prefab) {
  return prefab ? WidgetTools::AddChild(parent, *prefab) : nullptr;
}
// A null object gives depth 0 and never reaches the toolkit, which takes a reference. The caller
// cannot tell this 0 from a computed one.
int32_t ToolsNextDepth(const GameObjectPtr& go) { return go ? WidgetTools::CalculateNextDepth(*go) : 0; }
std::shared_ptr<engine::Camera> CurrentCamera() { return EventCamera::currentCamera(); }
// There may be no current touch, in which case the pointer is null and a default Vector2 is
// returned. Scripts therefore always get a vector and need no nil check, but cannot tell "no
// touch" from a touch at that same position.
engine::Vector2 CurrentTouchPos() {
  const MouseOrTouch* t = EventCamera::currentTouch();
  return t != nullptr ? t->pos : engine::Vector2{};
}
int32_t CurrentTouchId() { return EventCamera::currentTouchID(); }
float RootAdjustment(const Root* r) { return r->pixelSizeAdjustment(); }
// Fixes the script-side type to a 32-bit integer. If the height has a fraction, the cast drops it
// and does not round: 719.9 would read as 719.
int32_t RootActiveHeight(const Root* r) { return static_cast<int32_t>(r->activeHeight()); }
engine::Vector2 PanelViewSize(const Panel* p) { return p->GetViewSize(); }
// Together with PanelSetClipOffset this forms one script property. Writes go through
// set_clipOffset and not into a field, so whatever the panel does on a change still happens.
engine::Vector2 PanelClipOffset(const Panel* p) { return p->clipOffset(); }
void PanelSetClipOffset(Panel* p, engine::Vector2 o) { p->set_clipOffset(o); }
// Exposes only the number of draw calls, converted from the container's unsigned size to the
// signed integer handed to scripts. The list itself stays out of their reach.
int32_t PanelDrawCallCount(const Panel* p) { return static_cast<int32_t>(p->drawCalls().size()); }
// A widget that has no draw call reports -1, so scripts can read renderQueue at any time without
// checking first. Callers should test for -1 before doing arithmetic on the value.
int32_t WidgetRenderQueue(const Widget* w) { return w->drawCall() ? w->drawCall()->renderQueue() : -1; }
bool SpriteValid(const Sprite* s) { return s->isValid(); }
// Builds a new vector on each call and shares its ownership with the script. A script may keep or
// change the list without touching the atlas, but it will not see later atlas changes, and calling
// this every frame allocates every frame.
std::shared_ptr<std::vector<std::string>> AtlasSprites(const Atlas* a, const std::string& match) {
  return std::make_shared<std::vector<std::string>>(a->GetListOfSprites(match));
}
// Returns the text by value, so a script's string does not depend on the label staying alive or
// unchanged.
std::string LabelText(const Label* l) { return l->text(); }
void LabelSetText(Label* l, const std::string& s) { l->set_text(s); }
engine::Vector2 LabelPrinted(Label* l) { return l->printedSize(); }
// Paired with TextureSet as one nullable property. The texture travels as a shared pointer both
// ways, so a script holding the result keeps the texture alive even after the widget has been
// given another.
std::shared_ptr<engine::Texture2D> TextureGet(const TextureWidget* t) { return t->mainTexture(); }
void TextureSet(TextureWidget* t, std::shared_ptr<engine::Texture2D> tex) { t->set_mainTexture(std::move(tex)); }
std::shared_ptr<SpringPanel> SpringBegin(const GameObjectPtr& go, engine::Vector3 pos, float strength) {
  return SpringPanel::Begin(go, pos, strength);
}
SpringPanel* SpringCurrent() { return SpringPanel::current(); }
// Takes the scene object and not a listener, so scripts can call it before they have a listener in
// hand.
std::shared_ptr<EventListener> ListenerGet(const GameObjectPtr& go) { return EventListener::Get(go); }
void ScrollViewMove(ScrollView* s, engine::Vector3 o) { s->MoveRelative(o); }
std::string FontName(const FontFace* f) { return f->name(); }
// Measures text by adding the font's advance for each decoded code point, not for each byte: "añ"
// is three bytes in UTF-8 but leads to two Advance calls. With advances of 10 and 12.5 the result
// is 22.5. Empty text gives 0. No kerning, wrapping or markup is considered, so a label's printed
// size can differ from this sum.
float FontAdvance(FontFace* f, const std::string& text, int32_t size) {
  float total = 0;
  // Decode runs the lambda while FontAdvance is still active, so capturing total and f by
  // reference is enough.
  engine::utf8::Decode(text, [&](char32_t cp) { total += f->Advance(cp, size); });
  return total;
}
// Fixes the form of Play that takes only a clip name and passes its success flag back.
// AnimatorIsPlaying does the same for the query by name.
bool AnimatorPlayName(sprites2d::SpriteAnimator* a, const std::string& name) { return a->Play(name); }
bool AnimatorIsPlaying(const sprites2d::SpriteAnimator* a, const std::string& name) { return a->IsPlaying(name); }
bool ZeltSetSprite(sprites2d::BaseSprite* s, const std::string& name) { return s->SetSprite(name); }
std::shared_ptr<sprites2d::SpriteAnimationClip> AnimatorClip(const sprites2d::SpriteAnimator* a, const std::string& name) {
  return a->GetClipByName(name);
}
int32_t ClipFrameCount(const sprites2d::SpriteAnimationClip* c) { return static_cast<int32_t>(c->frames.size()); }

}  // namespace

// Each block opens a class with its C++ type and base, adds members, and closes with EndClass. The
// string is the name scripts use, so renaming one breaks scripts while the C++ build stays green.
// Bases such as Widget, BasicSprite, ProgressBar and ButtonColor are registered in
// RegisterToolkitBases, so this function alone does not give scripts the complete types.
void RegisterToolkitClasses(luabind::Registrar& r) {
  // The manual sizes are bound as bare fields, so assigning one runs no toolkit code. The two
  // read-only values come from wrappers and are fetched from the root on each read.
  r.BeginClass<Root, engine::WenkBehaviour>("GlivRoot")
      .Variable<&Root::manualWidth>("manualWidth")
      .Variable<&Root::manualHeight>("manualHeight")
      .ReadOnly<&RootAdjustment>("pixelSizeAdjustment")
      .ReadOnly<&RootActiveHeight>("activeHeight")
      .Function<&Root::UpdateScale>("UpdateScale")
      .EndClass();
  // The hooks in this block are static members, as SetHook's plain dereference requires. They are
  // shared by all event cameras: a script that assigns one replaces what any other script had put
  // there, and assigning nil hands control back to the toolkit. Code that needs an event for a
  // single object should use GlivEventListener instead.
  r.BeginClass<EventCamera, engine::WenkBehaviour>("GlivCamera")
      .Variable<&EventCamera::eventReceiverMask>("eventReceiverMask")
      .Variable<&EventCamera::useMouse>("useMouse")
      .Variable<&EventCamera::useTouch>("useTouch")
      .Variable<&EventCamera::mouseDragThreshold>("mouseDragThreshold")
      .Variable<&EventCamera::mouseClickThreshold>("mouseClickThreshold")
      .Variable<&EventCamera::touchDragThreshold>("touchDragThreshold")
      .Variable<&EventCamera::touchClickThreshold>("touchClickThreshold")
      .NullableVariable<&CurrentCamera, &EventCamera::set_currentCamera>("currentCamera")
      .ReadOnly<&CurrentTouchPos>("currentTouchPosition")
      .ReadOnly<&CurrentTouchId>("currentTouchID")
      .ReadOnly<&EventCamera::hoveredObject>("hoveredObject")
      .ReadOnly<&EventCamera::selectedObject>("selectedObject")
      .ReadOnly<&CameraScheme>("currentScheme")
      HX_HOOK(EventCamera::GetKeyDown)("GetKeyDown")
      HX_HOOK(EventCamera::GetKeyUp)("GetKeyUp")
      HX_HOOK(EventCamera::GetKey)("GetKey")
      HX_HOOK(EventCamera::GetAxis)("GetAxis")
      HX_HOOK(EventCamera::GetAnyKeyDown)("GetAnyKeyDown")
      HX_HOOK(EventCamera::GetMouse)("GetMouse")
      HX_HOOK(EventCamera::GetTouch)("GetTouch")
      HX_HOOK(EventCamera::RemoveTouch)("RemoveTouch")
      HX_HOOK(EventCamera::GetInputTouchCount)("GetInputTouchCount")
      HX_HOOK(EventCamera::GetInputTouch)("GetInputTouch")
      HX_HOOK(EventCamera::onScreenResize)("onScreenResize")
      HX_HOOK(EventCamera::onCustomInput)("onCustomInput")
      HX_HOOK(EventCamera::onSchemeChange)("onSchemeChange")
      HX_HOOK(EventCamera::onClick)("onClick")
      HX_HOOK(EventCamera::onDoubleClick)("onDoubleClick")
      HX_HOOK(EventCamera::onHover)("onHover")
      HX_HOOK(EventCamera::onPress)("onPress")
      HX_HOOK(EventCamera::onSelect)("onSelect")
      HX_HOOK(EventCamera::onScroll)("onScroll")
      HX_HOOK(EventCamera::onDrag)("onDrag")
      HX_HOOK(EventCamera::onDragStart)("onDragStart")
      HX_HOOK(EventCamera::onDragOver)("onDragOver")
      HX_HOOK(EventCamera::onDragOut)("onDragOut")
      HX_HOOK(EventCamera::onDragEnd)("onDragEnd")
      HX_HOOK(EventCamera::onDrop)("onDrop")
      HX_HOOK(EventCamera::onKey)("onKey")
      HX_HOOK(EventCamera::onTooltip)("onTooltip")
      HX_HOOK(EventCamera::onSubmit)("onSubmit")
      HX_HOOK(EventCamera::onMouseMove)("onMouseMove")
      .EndClass();
  // Unlike the event camera's hooks, these four belong to one panel, so each panel can carry its
  // own functions. Depth goes through set_depth, whereas sortingOrder, startingRenderQueue and
  // clipSoftness are written straight into their fields.
  r.BeginClass<Panel, LayoutRect>("GlivPanel")
      .Variable<&Panel::depth, &Panel::set_depth>("depth")
      .Variable<&Panel::sortingOrder>("sortingOrder")
      .Variable<&Panel::startingRenderQueue>("startingRenderQueue")
      .Variable<&PanelClipOffset, &PanelSetClipOffset>("clipOffset")
      .Variable<&Panel::clipSoftness>("clipSoftness")
      .ReadOnly<&Panel::hasClipping>("hasClipping")
      .ReadOnly<&PanelDrawCallCount>("drawCallCount")
      HX_MEMBER_HOOK(Panel::onGeometryUpdated)("onGeometryUpdated")
      HX_MEMBER_HOOK(Panel::onClipMove)("onClipMove")
      HX_MEMBER_HOOK(Panel::onCreateMaterial)("onCreateMaterial")
      HX_MEMBER_HOOK(Panel::onCreateDrawCall)("onCreateDrawCall")
      .Function<&PanelViewSize>("GetViewSize")
      .EndClass();
  // Apart from the read-only entries, the properties here write through set_ functions or wrappers
  // around them, never into the field. Keep that when adding one, because a bare field binding
  // would skip the label's own handling of a change. Color, size and depth are not repeated, since
  // they come with the Widget base.
  r.BeginClass<Label, Widget>("GlivLabel")
      .Variable<&LabelText, &LabelSetText>("text")
      .Variable<&Label::fontSize, &Label::set_fontSize>("fontSize")
      .Variable<&Label::applyGradient, &Label::set_applyGradient>("applyGradient")
      .Variable<&Label::gradientTop, &Label::set_gradientTop>("gradientTop")
      .Variable<&Label::gradientBottom, &Label::set_gradientBottom>("gradientBottom")
      .Variable<&Label::effectStyle, &Label::set_effectStyle>("effectStyle")
      .Variable<&Label::effectColor, &Label::set_effectColor>("effectColor")
      .Variable<&Label::effectDistance, &Label::set_effectDistance>("effectDistance")
      .Variable<&Label::spacingX, &Label::set_spacingX>("spacingX")
      .Variable<&Label::spacingY, &Label::set_spacingY>("spacingY")
      .Variable<&Label::overflowMethod, &Label::set_overflowMethod>("overflowMethod")
      .Variable<&Label::alignment, &Label::set_alignment>("alignment")
      .Variable<&Label::supportEncoding, &Label::set_supportEncoding>("supportEncoding")
      .Variable<&Label::maxLineCount, &Label::set_maxLineCount>("maxLineCount")
      .Variable<&Label::customModifier, &LabelSetModifier>("customModifier")
      .ReadOnly<&Label::processedText>("processedText")
      .ReadOnly<&LabelPrinted>("printedSize")
      .EndClass();
  // All the settings are bare fields, so changing side or an offset runs no code by itself.
  // UpdatePosition is bound so that a script can ask for the placement explicitly.
  r.BeginClass<Anchor, engine::WenkBehaviour>("GlivAnchor")
      .Variable<&Anchor::uiCamera>("uiCamera")
      .Variable<&Anchor::container>("container")
      .Variable<&Anchor::side>("side")
      .Variable<&Anchor::runOnlyOnce>("runOnlyOnce")
      .Variable<&Anchor::relativeOffset>("relativeOffset")
      .Variable<&Anchor::pixelOffset>("pixelOffset")
      .Function<&Anchor::UpdatePosition>("UpdatePosition")
      .EndClass();
  // Scripts can change pixelSize but can only read the texture, and they see sprites as a list of
  // names, not as the atlas's own entries.
  r.BeginClass<Atlas, engine::Object>("GlivAtlas")
      .Variable<&Atlas::pixelSize>("pixelSize")
      .ReadOnly<&Atlas::texture>("texture")
      .Function<&AtlasSprites>("GetListOfSprites")
      .EndClass();
  // Registered without a base, so none of the engine object members are available on it. Nothing
  // here is writable.
  r.BeginClass<FontFace>("GlivFont")
      .ReadOnly<&FontName>("name")
      .Function<&FontAdvance>("CalculateWidth")
      .EndClass();
  // Adds only the texture. The rest of what a script can do with it comes through the chain
  // BasicSprite, Widget, LayoutRect, so a member added to one of those registrations appears here
  // as well.
  r.BeginClass<TextureWidget, BasicSprite>("GlivTexture")
      .NullableVariable<&TextureGet, &TextureSet>("mainTexture")
      .EndClass();
  // Atlas and sprite name are separate properties, each with its own setter. A script that
  // switches both makes two calls, and isValid can be read afterwards to check the combination.
  r.BeginClass<Sprite, BasicSprite>("GlivSprite")
      .NullableVariable<&Sprite::atlas, &Sprite::set_atlas>("atlas")
      .Variable<&Sprite::spriteName, &Sprite::set_spriteName>("spriteName")
      .ReadOnly<&SpriteValid>("isValid")
      .EndClass();
  // onReposition is a plain Variable and not a hook macro, so nothing in this file converts a nil
  // written to it into an empty value. The same holds for the callback fields of Table,
  // WrapContent, ScrollView and EventListener.
  r.BeginClass<Grid, WidgetContainer>("GlivGrid")
      .Variable<&Grid::maxPerLine>("maxPerLine")
      .Variable<&Grid::cellWidth>("cellWidth")
      .Variable<&Grid::cellHeight>("cellHeight")
      .Variable<&Grid::hideInactive>("hideInactive")
      .Variable<&Grid::repositionNow>("repositionNow")
      .Variable<&Grid::onReposition>("onReposition")
      .Function<&Grid::Reposition>("Reposition")
      .EndClass();
  r.BeginClass<Table, WidgetContainer>("GlivTable")
      .Variable<&Table::columns>("columns")
      .Variable<&Table::padding>("padding")
      .Variable<&Table::hideInactive>("hideInactive")
      .Variable<&Table::repositionNow>("repositionNow")
      .Variable<&Table::onReposition>("onReposition")
      .Function<&Table::Reposition>("Reposition")
      .EndClass();
  // The script name differs from the C++ one here. A C++ member function cannot share its class's
  // name, so the method is WrapContentNow in C++ while scripts call WrapContent.
  r.BeginClass<WrapContent, WidgetContainer>("GlivWrapContent")
      .Variable<&WrapContent::itemSize>("itemSize")
      .Variable<&WrapContent::minIndex>("minIndex")
      .Variable<&WrapContent::maxIndex>("maxIndex")
      .Variable<&WrapContent::onInitializeItem>("onInitializeItem")
      .Function<&WrapContent::SortBasedOnScrollMovement>("SortBasedOnScrollMovement")
      .Function<&WrapContent::WrapContentNow>("WrapContent")
      .EndClass();
  // Only value goes through a setter. The default text and the character limit are bare fields, so
  // lowering the limit does not by itself shorten text already entered.
  r.BeginClass<InputField, engine::WenkBehaviour>("GlivInput")
      .Variable<&InputField::value, &InputField::set_value>("value")
      .NullableVariable<&InputField::label>("label")
      .Variable<&InputField::defaultText>("defaultText")
      .Variable<&InputField::characterLimit>("characterLimit")
      .ReadOnly<&InputField::isSelected>("isSelected")
      .Function<&InputField::Insert>("Insert")
      .Function<&InputField::Submit>("Submit")
      .EndClass();
  // MoveRelative goes through a wrapper that fixes its signature, while the other methods are
  // bound directly. isDragging is read-only, so scripts influence dragging by calling Press and
  // Drag and not by setting the flag.
  r.BeginClass<ScrollView, engine::WenkBehaviour>("GlivScrollView")
      .Variable<&ScrollView::restrictWithinPanel>("restrictWithinPanel")
      .Variable<&ScrollView::disableDragIfFits>("disableDragIfFits")
      .Variable<&ScrollView::momentumAmount>("momentumAmount")
      .Variable<&ScrollView::scrollWheelFactor>("scrollWheelFactor")
      .NullableVariable<&ScrollView::horizontalScrollBar>("horizontalScrollBar")
      .NullableVariable<&ScrollView::verticalScrollBar>("verticalScrollBar")
      .Variable<&ScrollView::onDragStarted>("onDragStarted")
      .Variable<&ScrollView::onDragFinished>("onDragFinished")
      .Variable<&ScrollView::onStoppedMoving>("onStoppedMoving")
      .ReadOnly<&ScrollView::isDragging>("isDragging")
      .Function<&ScrollView::Press>("Press")
      .Function<&ScrollView::Drag>("Drag")
      .Function<&ScrollView::Scroll>("Scroll")
      .Function<&ScrollViewMove>("MoveRelative")
      .Function<&ScrollView::RestrictWithinBounds>("RestrictWithinBounds")
      .Function<&ScrollView::SetDragAmount>("SetDragAmount")
      .Function<&ScrollView::ResetPosition>("ResetPosition")
      .Function<&ScrollView::UpdateScrollbars>("UpdateScrollbars")
      .EndClass();
  // Offers per-object versions of many events that GlivCamera exposes as shared static hooks. The
  // callbacks are fields holding one value each, so a second assignment replaces the first; there
  // is no add operation as there is on buttons and toggles.
  r.BeginClass<EventListener, engine::WenkBehaviour>("GlivEventListener")
      .Variable<&EventListener::onSubmit>("onSubmit")
      .Variable<&EventListener::onClick>("onClick")
      .Variable<&EventListener::onDoubleClick>("onDoubleClick")
      .Variable<&EventListener::onHover>("onHover")
      .Variable<&EventListener::onPress>("onPress")
      .Variable<&EventListener::onSelect>("onSelect")
      .Variable<&EventListener::onScroll>("onScroll")
      .Variable<&EventListener::onDragStart>("onDragStart")
      .Variable<&EventListener::onDrag>("onDrag")
      .Variable<&EventListener::onDragOver>("onDragOver")
      .Variable<&EventListener::onDragOut>("onDragOut")
      .Variable<&EventListener::onDragEnd>("onDragEnd")
      .Variable<&EventListener::onDrop>("onDrop")
      .Variable<&EventListener::onKey>("onKey")
      .Variable<&EventListener::onTooltip>("onTooltip")
      .Function<&ListenerGet>("Get")
      .EndClass();
  // Adds only the bar size; value, alpha, step count and AddOnChange come from the ProgressBar
  // base.
  r.BeginClass<ScrollBar, ProgressBar>("GlivScrollBar")
      .Variable<&ScrollBar::barSize, &ScrollBar::set_barSize>("barSize")
      .EndClass();
  r.BeginClass<CenterOnChild, engine::WenkBehaviour>("GlivCenterOnChild")
      .Variable<&CenterOnChild::springStrength>("springStrength")
      .Variable<&CenterOnChild::onCenter>("onCenter")
      .ReadOnly<&CenterOnChild::centeredObject>("centeredObject")
      .Function<&CenterOnChild::Recenter>("Recenter")
      .EndClass();
  // Colors, state and tween target come from ButtonColor. "current" is a static read, so it does
  // not depend on the button it is read through.
  r.BeginClass<Button, ButtonColor>("GlivButton")
      .Variable<&Button::isEnabled, &Button::set_isEnabled>("isEnabled")
      .ReadOnly<&ButtonCurrent>("current")
      .Function<&ButtonAddOnClick>("AddOnClick")
      .EndClass();
  r.BeginClass<TextList, engine::WenkBehaviour>("GlivTextList")
      .NullableVariable<&TextList::textLabel>("textLabel")
      .Variable<&TextList::paragraphHistory>("paragraphHistory")
      .Function<&TextList::Add>("Add")
      .Function<&TextList::Clear>("Clear")
      .EndClass();
  r.BeginClass<PlayTween, engine::WenkBehaviour>("GlivPlayTween")
      .NullableVariable<&PlayTween::tweenTarget>("tweenTarget")
      .Variable<&PlayTween::tweenGroup>("tweenGroup")
      .Variable<&PlayTween::resetOnPlay>("resetOnPlay")
      .Variable<&PlayTween::includeChildren>("includeChildren")
      .Function<&PlayTween::Play>("Play")
      .EndClass();
  r.BeginClass<DragScrollView, engine::WenkBehaviour>("GlivDragScrollView")
      .NullableVariable<&DragScrollView::scrollView>("scrollView")
      .EndClass();
  r.BeginClass<SpriteAnimation, engine::WenkBehaviour>("GlivSpriteAnimation")
      .Variable<&SpriteAnimation::framesPerSecond>("framesPerSecond")
      .Variable<&SpriteAnimation::namePrefix>("namePrefix")
      .Variable<&SpriteAnimation::loop>("loop")
      .ReadOnly<&SpriteAnimation::isPlaying>("isPlaying")
      .Function<&SpriteAnimation::Play>("Play")
      .Function<&SpriteAnimation::Pause>("Pause")
      .Function<&SpriteAnimation::ResetToBeginning>("ResetToBeginning")
      .EndClass();

}

// The tween types share one shape: from, to, a value with a setter, and Begin. Playing, duration,
// delay, easing and the finish callbacks are registered once on Tweener in RegisterToolkitBases,
// so a control that all tweens need belongs there and not in these blocks.
void RegisterToolkitTweens(luabind::Registrar& r) {
  // Begin is bound directly here because its address names a single function. Adding an overload
  // to the toolkit class would make this ambiguous and call for wrappers like those of TweenAlpha.
  r.BeginClass<TweenWidth, Tweener>("GlivTweenWidth")
      .Variable<&TweenWidth::from>("from").Variable<&TweenWidth::to>("to")
      .Variable<&TweenWidth::value, &TweenWidth::set_value>("value")
      .Function<&TweenWidth::Begin>("Begin")
      .EndClass();
  // Two functions share the name Begin and differ in argument count: Begin(go, 0.5, 1) reaches
  // AlphaBegin, and Begin(go, 0.5, 1, 0.2) reaches AlphaBeginDelayed with a delay of 0.2.
  r.BeginClass<TweenAlpha, Tweener>("GlivTweenAlpha")
      .Variable<&TweenAlpha::from>("from").Variable<&TweenAlpha::to>("to")
      .Variable<&TweenAlpha::value, &TweenAlpha::set_value>("value")
      .Function<&AlphaBegin>("Begin").Function<&AlphaBeginDelayed>("Begin")
      .EndClass();
  r.BeginClass<TweenColor, Tweener>("GlivTweenColor")
      .Variable<&TweenColor::from>("from").Variable<&TweenColor::to>("to")
      .Variable<&TweenColor::value, &TweenColor::set_value>("value")
      .Function<&TweenColor::Begin>("Begin")
      .EndClass();
  r.BeginClass<TweenRotation, Tweener>("GlivTweenRotation")
      .Variable<&TweenRotation::from>("from").Variable<&TweenRotation::to>("to")
      .Variable<&TweenRotation::value, &TweenRotation::set_value>("value")
      .Function<&TweenRotation::Begin>("Begin")
      .EndClass();
  // Begin has two forms here too, but the fourth argument is a boolean choosing world space, not a
  // delay as in TweenAlpha. Scripts cannot swap one tween type for the other without changing that
  // argument.
  r.BeginClass<TweenPosition, Tweener>("GlivTweenPosition")
      .Variable<&TweenPosition::from>("from").Variable<&TweenPosition::to>("to")
      .Variable<&TweenPosition::worldSpace>("worldSpace")
      .Variable<&TweenPosition::value, &TweenPosition::set_value>("value")
      .Function<&PositionBegin>("Begin").Function<&PositionBeginWorld>("Begin")
      .EndClass();
  r.BeginClass<TweenScale, Tweener>("GlivTweenScale")
      .Variable<&TweenScale::from>("from").Variable<&TweenScale::to>("to")
      .Variable<&TweenScale::value, &TweenScale::set_value>("value")
      .Function<&TweenScale::Begin>("Begin")
      .EndClass();
  r.BeginClass<TweenHeight, Tweener>("GlivTweenHeight")
      .Variable<&TweenHeight::from>("from").Variable<&TweenHeight::to>("to")
      .Variable<&TweenHeight::value, &TweenHeight::set_value>("value")
      .Function<&TweenHeight::Begin>("Begin")
      .EndClass();

}

void RegisterTypewriterAndToggle(luabind::Registrar& r) {
  r.BeginClass<Typewriter, engine::WenkBehaviour>("GlivTypewriter")
      .Variable<&Typewriter::charsPerSecond>("charsPerSecond")
      .ReadOnly<&Typewriter::isActive>("isActive")
      .Function<&Typewriter::ResetToBeginning>("ResetToBeginning")
      .Function<&Typewriter::Finish>("Finish")
      .EndClass();
  // The state can be changed through the value property or through Set, which are separate entry
  // points into the toolkit. Change callbacks can only be appended, by way of AddOnChange.
  r.BeginClass<Toggle, engine::WenkBehaviour>("GlivToggle")
      .Variable<&Toggle::value, &Toggle::set_value>("value")
      .Variable<&Toggle::group>("group")
      .NullableVariable<&Toggle::activeSprite>("activeSprite")
      .Variable<&Toggle::startsActive>("startsActive")
      .Variable<&Toggle::optionCanBeNone>("optionCanBeNone")
      .Variable<&Toggle::validator>("validator")
      .ReadOnly<&ToggleCurrent>("current")
      .Function<&Toggle::Set>("Set")
      .Function<&ToggleAddOnChange>("AddOnChange")
      .EndClass();
}

void RegisterEventDelegate(luabind::Registrar& r) {
  // Has no base and binds only the function and the one-shot flag. Both are bare fields, so a
  // script can change either on a delegate it already holds.
  r.BeginClass<EventDelegate>("GlivEventDelegate")
      .Variable<&EventDelegate::callback>("callback")
      .Variable<&EventDelegate::oneShot>("oneShot")
      .EndClass();
}

void RegisterToolkitTools(luabind::Registrar& r) {
  // A static class has no instances; scripts call these functions on the table itself. NilAt marks
  // the argument position that may be nil, counted from 1: position 2 is the prefab in
  // ToolsAddChildOf, position 1 the object in ToolsNextDepth. Those two wrappers have the matching
  // null checks, so the marker and the check need to be kept together.
  r.BeginStaticClass("GlivTools")
      .Function<&ToolsAddChild>("AddChild")
      .Function<&ToolsAddChildOf, luabind::NilAt<2>>("AddChild")
      .Function<&ToolsNextDepth, luabind::NilAt<1>>("CalculateNextDepth")
      .Function<&WidgetTools::SetActive, luabind::NilAt<1>>("SetActive")
      .Function<&WidgetTools::MarkAsChanged, luabind::NilAt<1>>("MarkParentAsChanged")
      .Function<&WidgetTools::GetRoot, luabind::NilAt<1>>("GetRoot")
      .EndClass();

}

void RegisterSpriteToolkitClasses(luabind::Registrar& r) {
  // Play, IsPlaying and GetClipByName are bound through wrappers that look clips up by name; the
  // remaining methods are bound directly. The two callbacks are member hooks, so they are set per
  // animator and nil clears them.
  r.BeginClass<sprites2d::SpriteAnimator, engine::WenkBehaviour>("ZeltSpriteAnimator")
      .Variable<&sprites2d::SpriteAnimator::defaultClipId>("defaultClipId")
      .Variable<&sprites2d::SpriteAnimator::playAutomatically>("playAutomatically")
      .ReadOnly<&sprites2d::SpriteAnimator::CurrentClip>("CurrentClip")
      .ReadOnly<&sprites2d::SpriteAnimator::CurrentFrame>("CurrentFrame")
      .ReadOnly<&sprites2d::SpriteAnimator::ClipFps>("ClipFps")
      .ReadOnly<&sprites2d::SpriteAnimator::Playing>("Playing")
      HX_MEMBER_HOOK(sprites2d::SpriteAnimator::AnimationCompleted)("AnimationCompleted")
      HX_MEMBER_HOOK(sprites2d::SpriteAnimator::AnimationEventTriggered)("AnimationEventTriggered")
      .Function<&AnimatorPlayName>("Play")
      .Function<&AnimatorIsPlaying>("IsPlaying")
      .Function<&sprites2d::SpriteAnimator::Stop>("Stop")
      .Function<&sprites2d::SpriteAnimator::Pause>("Pause")
      .Function<&sprites2d::SpriteAnimator::Resume>("Resume")
      .Function<&AnimatorClip>("GetClipByName")
      .EndClass();
  // Frame rate is writable on the clip object itself, so a change is seen by whoever shares that
  // clip, not just by one animator. The frames are visible only as a count.
  r.BeginClass<sprites2d::SpriteAnimationClip, engine::Object>("ZeltSpriteAnimationClip")
      .Variable<&sprites2d::SpriteAnimationClip::fps>("fps")
      .ReadOnly<&ClipFrameCount>("frameCount")
      .EndClass();
  // Adds no members of its own but must still be registered so that the type has a script name.
  // Everything usable on it comes from BaseSprite, registered in RegisterBaseSprite.
  r.BeginClass<sprites2d::Sprite2D, sprites2d::BaseSprite>("ZeltSprite").EndClass();

}

void RegisterSpringPanel(luabind::Registrar& r) {
  // Begin takes a scene object, a target position and a strength and returns the spring, so a
  // script can set onFinished on the result. Target and strength remain writable as bare fields
  // afterwards.
  r.BeginClass<SpringPanel, engine::WenkBehaviour>("GlivSpringPanel")
      .Variable<&SpringPanel::target>("target")
      .Variable<&SpringPanel::strength>("strength")
      .Variable<&SpringPanel::onFinished>("onFinished")
      .ReadOnly<&SpringCurrent>("current")
      .Function<&SpringBegin>("Begin")
      .EndClass();

}

// Holds the classes that the other registration functions name as bases. A member added here shows
// up on each script class derived from it, so check the derived blocks for a member of the same
// name first.
void RegisterToolkitBases(luabind::Registrar& r) {
  r.BeginClass<LayoutRect, engine::WenkBehaviour>("GlivRect")
      .Variable<&LayoutRect::alpha, &LayoutRect::set_alpha>("alpha")
      .ReadOnly<&LayoutRect::isAnchored>("isAnchored")
      .Function<&LayoutRect::UpdateAnchors>("UpdateAnchors")
      .EndClass();
  // Appearance and size go through setters. onPostFill and hitCheck are hooks where nil restores
  // the toolkit's behaviour, whereas onChange is a plain field. renderQueue uses the wrapper that
  // answers -1 when the widget has no draw call.
  r.BeginClass<Widget, LayoutRect>("GlivWidget")
      .Variable<&Widget::color, &Widget::set_color>("color")
      .Variable<&Widget::pivot, &Widget::set_pivot>("pivot")
      .Variable<&Widget::width, &Widget::set_width>("width")
      .Variable<&Widget::height, &Widget::set_height>("height")
      .Variable<&Widget::depth, &Widget::set_depth>("depth")
      .Variable<&Widget::onChange>("onChange")
      HX_MEMBER_HOOK(Widget::onPostFill)("onPostFill")
      HX_MEMBER_HOOK(Widget::hitCheck)("hitCheck")
      .ReadOnly<&Widget::raycastDepth>("raycastDepth")
      .ReadOnly<&Widget::isVisible>("isVisible")
      .ReadOnly<&WidgetRenderQueue>("renderQueue")
      .Function<&Widget::SetDimensions>("SetDimensions")
      .Function<&Widget::MakePixelPerfect>("MakePixelPerfect")
      .Function<&Widget::MarkAsChanged>("MarkAsChanged")
      .EndClass();
  r.BeginClass<BasicSprite, Widget>("GlivBasicSprite")
      .Variable<&BasicSprite::flip, &BasicSprite::set_flip>("flip")
      .Variable<&BasicSprite::fillCenter, &BasicSprite::set_fillCenter>("fillCenter")
      .Variable<&BasicSprite::fillAmount, &BasicSprite::set_fillAmount>("fillAmount")
      .Variable<&BasicSprite::invert, &BasicSprite::set_invert>("invert")
      .EndClass();
  // Empty on purpose of its role as a base: Grid, Table and WrapContent name it, and the
  // registration gives that shared type a script name.
  r.BeginClass<WidgetContainer, engine::WenkBehaviour>("GlivWidgetContainer").EndClass();
  // Adds nothing to ProgressBar, whose block follows directly, so blocks in this function are not
  // ordered base first.
  r.BeginClass<Slider, ProgressBar>("GlivSlider").EndClass();
  // value and alpha write through setters, while the widgets, the thumb and numberOfSteps are
  // fields. Changing numberOfSteps therefore runs no code at that moment; ForceUpdate is bound for
  // scripts that want the bar refreshed.
  r.BeginClass<ProgressBar, engine::WenkBehaviour>("GlivProgressBar")
      .Variable<&ProgressBar::value, &ProgressBar::set_value>("value")
      .Variable<&ProgressBar::alpha, &ProgressBar::set_alpha>("alpha")
      .NullableVariable<&ProgressBar::foregroundWidget>("foregroundWidget")
      .NullableVariable<&ProgressBar::backgroundWidget>("backgroundWidget")
      .NullableVariable<&ProgressBar::thumb>("thumb")
      .Variable<&ProgressBar::numberOfSteps>("numberOfSteps")
      .Variable<&ProgressBar::onDragFinished>("onDragFinished")
      .ReadOnly<&BarCurrent>("current")
      .Function<&BarAddOnChange>("AddOnChange")
      .Function<&ProgressBar::ForceUpdate>("ForceUpdate")
      .EndClass();
  // State can be set in two ways: as a property through set_state, or by calling SetState. The
  // hover, pressed and disabled colors are bare fields, while defaultColor has a setter.
  r.BeginClass<ButtonColor, engine::WenkBehaviour>("GlivButtonColor")
      .NullableVariable<&ButtonColor::tweenTarget>("tweenTarget")
      .Variable<&ButtonColor::hover>("hover")
      .Variable<&ButtonColor::pressed>("pressed")
      .Variable<&ButtonColor::disabledColor>("disabledColor")
      .Variable<&ButtonColor::duration>("duration")
      .Variable<&ButtonColor::defaultColor, &ButtonColor::set_defaultColor>("defaultColor")
      .Variable<&ButtonColor::state, &ButtonColor::set_state>("state")
      .Function<&ButtonColor::SetState>("SetState")
      .EndClass();
  // method and style are read and written through small accessor functions that copy the enum
  // value; their script-side names come from RegisterMethod and RegisterStyle. AddOnFinished,
  // SetOnFinished and ClearOnFinished are the only access to the finish list, which is not itself
  // exposed.
  r.BeginClass<Tweener, engine::WenkBehaviour>("GlivTweener")
      .Variable<&TweenerMethod, &TweenerSetMethod>("method")
      .Variable<&TweenerStyle, &TweenerSetStyle>("style")
      .Variable<&Tweener::steeperCurves>("steeperCurves")
      .Variable<&Tweener::ignoreTimeScale>("ignoreTimeScale")
      .Variable<&Tweener::delay>("delay")
      .Variable<&Tweener::duration>("duration")
      .Variable<&Tweener::tweenGroup>("tweenGroup")
      .Variable<&Tweener::tweenFactor, &Tweener::set_tweenFactor>("tweenFactor")
      .ReadOnly<&TweenerCurrent>("current")
      .Function<&TweenerPlay>("Play")
      .Function<&Tweener::PlayForward>("PlayForward")
      .Function<&Tweener::PlayReverse>("PlayReverse")
      .Function<&Tweener::Toggle>("Toggle")
      .Function<&Tweener::ResetToBeginning>("ResetToBeginning")
      .Function<&Tweener::Sample>("Sample")
      .Function<&TweenerAddOnFinished>("AddOnFinished")
      .Function<&TweenerSetOnFinished>("SetOnFinished")
      .Function<&TweenerClearOnFinished>("ClearOnFinished")
      .EndClass();
}

void RegisterBaseSprite(luabind::Registrar& r) {
  // A sprite can be chosen by number through spriteId or by name through SetSprite, whose boolean
  // result is passed back to the script. spriteName is read-only, so assigning a name is not a way
  // to switch sprites. SpriteChanged is a hook per sprite.
  r.BeginClass<sprites2d::BaseSprite, engine::WenkBehaviour>("ZeltBaseSprite")
      .Variable<&sprites2d::BaseSprite::color, &sprites2d::BaseSprite::set_color>("color")
      .Variable<&sprites2d::BaseSprite::scale, &sprites2d::BaseSprite::set_scale>("scale")
      .Variable<&sprites2d::BaseSprite::spriteId, &sprites2d::BaseSprite::set_spriteId>("spriteId")
      .NullableVariable<&sprites2d::BaseSprite::collection, &sprites2d::BaseSprite::set_collection>("collection")
      .ReadOnly<&sprites2d::BaseSprite::spriteName>("spriteName")
      HX_MEMBER_HOOK(sprites2d::BaseSprite::SpriteChanged)("SpriteChanged")
      .Function<&ZeltSetSprite>("SetSprite")
      .EndClass();
}

// The toolkit's nested types, bound lazily by their openers (register_preloads.cpp).
void RegisterMethod(luabind::Registrar& r) {
  // The entries are written out by hand, so an enumerator added to EaseMethod stays invisible to
  // scripts until it gets a line here. The string and the C++ value on a line must agree, since
  // nothing checks one against the other.
  r.BeginEnum<EaseMethod>("Method")
      .EnumValue("Linear", EaseMethod::Linear)
      .EnumValue("EaseIn", EaseMethod::EaseIn)
      .EnumValue("EaseOut", EaseMethod::EaseOut)
      .EnumValue("EaseInOut", EaseMethod::EaseInOut)
      .EnumValue("BounceIn", EaseMethod::BounceIn)
      .EnumValue("BounceOut", EaseMethod::BounceOut)
      .EndEnum();
}
void RegisterStyle(luabind::Registrar& r) {
  // Registered under the short name "Style", without the owning class in the string. This is the
  // type behind the style property of GlivTweener.
  r.BeginEnum<Tweener::Style>("Style")
      .EnumValue("Once", Tweener::Style::Once)
      .EnumValue("Loop", Tweener::Style::Loop)
      .EnumValue("PingPong", Tweener::Style::PingPong)
      .EndEnum();
}
void RegisterPivot(luabind::Registrar& r) {
  // The nine values form a three by three grid, listed row by row from the top left. Widget's
  // pivot property uses this type.
  r.BeginEnum<Pivot>("Pivot")
      .EnumValue("TopLeft", Pivot::TopLeft)
      .EnumValue("Top", Pivot::Top)
      .EnumValue("TopRight", Pivot::TopRight)
      .EnumValue("Left", Pivot::Left)
      .EnumValue("Center", Pivot::Center)
      .EnumValue("Right", Pivot::Right)
      .EnumValue("BottomLeft", Pivot::BottomLeft)
      .EnumValue("Bottom", Pivot::Bottom)
      .EnumValue("BottomRight", Pivot::BottomRight)
      .EndEnum();
}
void RegisterFlip(luabind::Registrar& r) {
  r.BeginEnum<BasicSprite::Flip>("Flip")
      .EnumValue("Nothing", BasicSprite::Flip::Nothing)
      .EnumValue("Horizontally", BasicSprite::Flip::Horizontally)
      .EnumValue("Vertically", BasicSprite::Flip::Vertically)
      .EnumValue("Both", BasicSprite::Flip::Both)
      .EndEnum();
}
void RegisterOverflow(luabind::Registrar& r) {
  // The type of GlivLabel's overflowMethod property.
  r.BeginEnum<Label::Overflow>("Overflow")
      .EnumValue("ShrinkContent", Label::Overflow::ShrinkContent)
      .EnumValue("ClampContent", Label::Overflow::ClampContent)
      .EnumValue("ResizeFreely", Label::Overflow::ResizeFreely)
      .EnumValue("ResizeHeight", Label::Overflow::ResizeHeight)
      .EndEnum();
}
void RegisterAlignment(luabind::Registrar& r) {
  r.BeginEnum<Label::Alignment>("Alignment")
      .EnumValue("Automatic", Label::Alignment::Automatic)
      .EnumValue("Left", Label::Alignment::Left)
      .EnumValue("Center", Label::Alignment::Center)
      .EnumValue("Right", Label::Alignment::Right)
      .EnumValue("Justified", Label::Alignment::Justified)
      .EndEnum();
}
void RegisterMouseOrTouch(luabind::Registrar& r) {
  // Scripts may write the positions, but the identifier is read-only and appears as touchId
  // although the C++ member is called id. Fields are bound directly, so a write changes the touch
  // object itself.
  r.BeginClass<MouseOrTouch>("MouseOrTouch")
      .Variable<&MouseOrTouch::pos>("pos")
      .Variable<&MouseOrTouch::delta>("delta")
      .Variable<&MouseOrTouch::totalDelta>("totalDelta")
      .ReadOnly<&MouseOrTouch::id>("touchId")
      .EndClass();
}

#undef HX_HOOK
#undef HX_MEMBER_HOOK

}  // namespace binder
