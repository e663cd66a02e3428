// The tweens' entries in the type registry: the timing every tween shares, then its two ends. A tween
// that should wait to be played is a disabled component of the template.

#include "widgets/tweens/tween_type_fields.h"

#include "engine/core/type_registry.h"
#include "widgets/core/type_fields.h"
#include "widgets/tweens/value_tweens.h"

namespace widgets {

using engine::TypeRegistry;
using engine::ValueField;

// Returns a fresh list on each call, so a caller can append its own fields and move the result
// away. The pointers are to Tweener members, which makes the entries usable for types derived from
// it.
std::vector<engine::FieldInfo> TweenerFields() {
  return {ValueField<Tweener>("method", &Tweener::method),         ValueField<Tweener>("style", &Tweener::style),
          ValueField<Tweener>("steeperCurves", &Tweener::steeperCurves), ValueField<Tweener>("ignoreTimeScale", &Tweener::ignoreTimeScale),
          ValueField<Tweener>("delay", &Tweener::delay),           ValueField<Tweener>("duration", &Tweener::duration),
          ValueField<Tweener>("tweenGroup", &Tweener::tweenGroup)};
}

namespace {

// Puts the shared timing before the fields given in `ends`, then registers T under `name`. The
// list is taken by value because its entries are moved out.
template <typename T>
void RegisterTween(const char* name, std::vector<engine::FieldInfo> ends) {
  std::vector<engine::FieldInfo> fields = TweenerFields();
  for (auto& end : ends) fields.push_back(std::move(end));
  TypeRegistry::Instance().Register(TypeRegistry::Describe<T>(name, std::move(fields)));
}

// Works for a tween type with accessible members `from` and `to`; their value type is deduced, so
// positions, colours and plain numbers share this one template.
template <typename T>
std::vector<engine::FieldInfo> Ends() {
  return {ValueField("from", &T::from), ValueField("to", &T::to)};
}

}  // namespace

void RegisterTweenTypeFields() {
  auto position = Ends<TweenPosition>();
  // The position tween has a setting beyond its two ends, so its list is extended before
  // registration.
  position.push_back(ValueField("worldSpace", &TweenPosition::worldSpace));
  RegisterTween<TweenPosition>("GlivTweenPosition", std::move(position));
  RegisterTween<TweenScale>("GlivTweenScale", Ends<TweenScale>());
  RegisterTween<TweenRotation>("GlivTweenRotation", Ends<TweenRotation>());
  RegisterTween<TweenAlpha>("GlivTweenAlpha", Ends<TweenAlpha>());
  RegisterTween<TweenColor>("GlivTweenColor", Ends<TweenColor>());
  RegisterTween<TweenWidth>("GlivTweenWidth", Ends<TweenWidth>());
  RegisterTween<TweenHeight>("GlivTweenHeight", Ends<TweenHeight>());
}

}  // namespace widgets
