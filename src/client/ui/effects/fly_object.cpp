/*
 * Moves a scene object to a target over a set time, x evenly and y along a three-key curve. The
 * static FlyTo finds or adds the component and hands over to _FlyTo, which stores the flight and
 * enables it; Update then moves the object each time it runs until the time is up, disables the
 * component and calls the callback. Being enabled is thus the mark of a flight in progress.
 */
#include "client/ui/effects/fly_object.h"

#include <algorithm>

#include "client/ui/curves/curve_json.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace CS {

namespace {

// The initialiser runs for its side effect of registering the type. _onComplete isn't among the
// fields, so a callback isn't carried by them.
const bool kFlyObjectRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<FlyObject>(
      "FlyObject",
      {ValueField("_startPosition", &FlyObject::_startPosition), ValueField("_endPosition", &FlyObject::_endPosition),
       ValueField("_currentPosition", &FlyObject::_currentPosition), ValueField("_useTime", &FlyObject::_useTime),
       ValueField("_duration", &FlyObject::_duration), ValueField("_worldPosition", &FlyObject::_worldPosition),
       engine::RecordField<FlyObject>(
           "curve", [](const FlyObject& c, engine::TemplateReferenceWriter&) { return curves::CurveToJson(c.curve); },
           [](FlyObject& c, const nlohmann::json& json, engine::TemplateReferenceReader&) {
             c.curve = curves::CurveFromJson(json);
           },
           [](FlyObject& to, const FlyObject& from, const engine::ObjectRemap&) { to.curve = from.curve; })}));
  return true;
}();

}  // namespace

const char* FlyObject::TypeName() const { return "FlyObject"; }

void FlyObject::Awake() {
  CachedWenkBehaviour::Awake();
  // Stays idle until _FlyTo enables it, so a newly added component doesn't run Update without a
  // flight.
  set_enabled(false);
}

void FlyObject::FlyTo(const std::shared_ptr<engine::SceneObject>& go, engine::Vector3 endPosition, float inflectionTime,
                      float inflectionValue, float duration, bool worldPosition, std::function<void()> onComplete) {
  // Returns without calling onComplete when the object is gone or inactive.
  if (!engine::Alive(go) || !go->activeSelf()) return;
  // Reusing the component means a second call replaces a flight in progress, whose callback is
  // then dropped uncalled.
  auto flyer = go->GetComponent<FlyObject>();
  if (!flyer) flyer = go->AddComponent<FlyObject>();
  flyer->_FlyTo(endPosition, inflectionTime, inflectionValue, duration, worldPosition, std::move(onComplete));
}

void FlyObject::_FlyTo(engine::Vector3 endPosition, float inflectionTime, float inflectionValue, float duration,
                       bool worldPosition, std::function<void()> onComplete) {
  auto t = transform();
  if (!t) return;
  _startPosition = worldPosition ? t->position() : t->localPosition();
  _currentPosition = _startPosition;
  _endPosition = endPosition;
  _worldPosition = worldPosition;
  _duration = duration;
  _onComplete = std::move(onComplete);
  curve = engine::AnimationCurve();
  curve.AddKey(0, _startPosition.y);
  // Key times are fractions of the flight, not seconds, and inflectionValue is an offset from the
  // end height. From y = 0 to y = 2 with inflection (0.5, 1), the keys are 0, 3 and 2.
  curve.AddKey(inflectionTime, endPosition.y + inflectionValue);
  curve.AddKey(1, endPosition.y);
  set_enabled(true);
  _useTime = 0;
}

void FlyObject::Place(engine::Vector3 position) {
  auto t = transform();
  if (!t) return;
  if (_worldPosition) t->set_position(position);
  else t->set_localPosition(position);
}

void FlyObject::Update() {
  // No duration: the end of the flight at once.
  const float t = _duration > 0 ? _useTime / _duration : 1.0f;
  const float x = _startPosition.x + (_endPosition.x - _startPosition.x) * std::clamp(t, 0.0f, 1.0f);
  // z keeps its starting value until the final Place sets the whole end position.
  _currentPosition = {x, curve.Evaluate(t), _startPosition.z};
  Place(_currentPosition);
  // Time advances after placing, so the first Update shows the start. With duration 1 and frames
  // of 0.4, t is 0, 0.4 and 0.8; the third Update then reaches 1.2 and finishes at once.
  _useTime += world()->time().deltaTime;
  if (_duration > 0 && _useTime <= _duration) return;
  Place(_endPosition);
  set_enabled(false);
  // The callback may start a new flight on this object. Calling a copy keeps the running function
  // alive when _onComplete is overwritten, and disabling beforehand leaves the new flight enabled.
  if (auto done = _onComplete) done();
}

}  // namespace CS
