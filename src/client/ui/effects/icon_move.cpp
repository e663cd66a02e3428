/*
 * Sends icons on a delayed hop to a target and parks them out of the way. The handler's `Init`
 * collects its children once, then passes each live icon the same target and arc peak. From there
 * each icon runs on its own in `Update`: it counts the wait down by frame time, spends one frame
 * recording its start, hops by the time since start-up, then parks and disables itself. The home
 * saved by `Start` is what a later `Init` returns the icon to.
 */
#include "client/ui/effects/icon_move.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace CS {

namespace {

// Registers both types during static initialization. The private members go through their
// accessors, the public ones are bound directly.
const bool kIconMoveRegistered = [] {
  using engine::PropertyField;
  using engine::ValueField;
  auto& registry = engine::TypeRegistry::Instance();
  registry.Register(engine::TypeRegistry::Describe<MoveEffect>(
      "MoveEffect",
      {ValueField("targetPosition", &MoveEffect::targetPosition), ValueField("startPosition", &MoveEffect::startPosition),
       ValueField("positionRecord", &MoveEffect::positionRecord), ValueField("outPosition", &MoveEffect::outPosition),
       ValueField("delayTime", &MoveEffect::delayTime), ValueField("jumpDistance", &MoveEffect::jumpDistance),
       ValueField("moveSpeed", &MoveEffect::moveSpeed), ValueField("moveStartTime", &MoveEffect::moveStartTime),
       ValueField("offsetY", &MoveEffect::offsetY), ValueField("offsetYFactor", &MoveEffect::offsetYFactor),
       PropertyField<MoveEffect>("startMove", &MoveEffect::startMove, &MoveEffect::set_startMove),
       PropertyField<MoveEffect>("moveTime", &MoveEffect::moveTime, &MoveEffect::set_moveTime),
       PropertyField<MoveEffect>("cValue", &MoveEffect::cValue, &MoveEffect::set_cValue)}));
  registry.Register(engine::TypeRegistry::Describe<IconMoveHandler>(
      "IconMoveHandler", {ValueField("targetPosition", &IconMoveHandler::targetPosition)}));
  return true;
}();

constexpr float kWait = 1.2f;
// Must equal the default x of `positionRecord` in the header, because `Init` tells by it whether a
// home is known.
constexpr float kNotRecorded = -10000;

}  // namespace

// --- One icon.

const char* MoveEffect::TypeName() const { return "MoveEffect"; }

// Until this has run, `Init` leaves the icon where it stands.
void MoveEffect::Start() { positionRecord = transform()->localPosition(); }

float MoveEffect::Init(engine::Vector3 targetPos, float cValue) {
  auto t = transform();
  // Must precede the distance below: measured from the parking place, far above, the hop would
  // come out too long.
  if (positionRecord.x != kNotRecorded) t->set_localPosition(positionRecord);
  targetPosition = targetPos;
  cValue_ = cValue;
  // At speed 3, 1.5 units give 0.5 s and a return of 1.7; 3 units give 1 s, cut to 0.6.
  // `std::clamp` would let NaN through, and the end test in `Update` would then never be true.
  const float time = (t->position() - targetPos).magnitude() / moveSpeed;
  // A distance that is not a number (a target of NaN) takes the shortest hop.
  moveTime_ = std::isnan(time) ? 0.45f : std::clamp(time, 0.45f, 0.6f);
  delayTime = kWait;
  startMove_ = false;
  set_enabled(true);
  return moveTime_ + kWait;
}

void MoveEffect::Update() {
  engine::World* w = world();
  delayTime -= w->time().deltaTime;
  // Once the wait is over the value only falls further, so this stays passed during the hop.
  if (delayTime > 0) return;
  auto t = transform();
  if (!startMove_) {
    moveStartTime = static_cast<float>(w->realtimeSinceStartup());
    startPosition = t->position();
    startMove_ = true;
    return;
  }
  const float elapsed = static_cast<float>(w->realtimeSinceStartup()) - moveStartTime;
  // Tested before the division below: an icon that was never sent has a hop time of 0 and parks
  // here.
  if (elapsed >= moveTime_) {
    t->set_localPosition(outPosition);
    set_enabled(false);
    return;
  }
  const float along = std::min(elapsed / moveTime_, 1.0f);
  // Rises from 0 to 1 at `cValue_` and falls back to 0 at the end. With a peak at 0.4, a share of
  // 0.2 gives 0.5, and sin(pi / 4) * 0.38 lifts the icon about 0.27. A peak of 0 takes the second
  // branch and so never divides by zero.
  const float arc = along < cValue_ ? along / cValue_ : (1 - along) / (1 - cValue_);
  offsetY = arc * std::numbers::pi_v<float> / 2;
  const engine::Vector3 straight = startPosition + (targetPosition - startPosition) * along;
  t->set_position(straight + engine::Vector3{0, 1, 0} * (std::sin(offsetY) * offsetYFactor));
}

// --- The handler.

const char* IconMoveHandler::TypeName() const { return "IconMoveHandler"; }

float IconMoveHandler::Init(float x, float y, float z, int64_t /*timestamp*/) {
  targetPosition = {x, y, z};
  std::mt19937 random(std::random_device{}());
  const float c = std::uniform_real_distribution<float>(0.2f, 0.6f)(random);
  // Children added after the first send are not picked up, and icons destroyed since are skipped
  // below.
  if (!listMade_) {
    for (const auto& child : gameObject()->children()) {
      auto icon = child->GetComponent<MoveEffect>();
      meList.push_back(icon ? icon : child->AddComponent<MoveEffect>());
    }
    listMade_ = true;
  }
  float earliest = 1000000;
  for (const auto& icon : meList) {
    if (engine::Alive(icon)) earliest = std::min(earliest, icon->Init(targetPosition, c));
  }
  return earliest;
}

}  // namespace CS
