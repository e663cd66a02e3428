#pragma once
// Trigger and collision events between colliders. The engine simulates no physics: whoever decides that two
// colliders touch (a test, the player) raises the event, and the receivers on each collider's object hear
// of the other one, as the engine's physics step would tell them.

#include <memory>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"

namespace engine {

class SceneObject;
class Transform;

// What a receiver learns of a collision: the other collider and how fast the two met.
struct Collision {
  std::shared_ptr<Collider> collider;
  Vector3 relativeVelocity;

  std::shared_ptr<SceneObject> gameObject() const;
  std::shared_ptr<Transform> transform() const;
};

// Components that want the events derive from this as well.
class PhysicsEventReceiver {
 public:
  virtual ~PhysicsEventReceiver() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

enum class ContactPhase { Enter, Stay, Exit };

class PhysicsEvents {
 public:
  // Tells every receiver component of a's object about b and of b's object about a, disabled behaviours
  // included (the engine does the same, so a behaviour can enable itself on contact). Nothing happens when
  // either collider is missing, disabled or on an inactive object, or when the kind does not fit: a trigger
  // event needs at least one trigger, a collision event two solid colliders. An exception that escapes a
  // receiver is logged as the engine logs a callback's and the others still hear of it. Main thread.
  static void RaiseTrigger(ContactPhase phase, const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b);
  static void RaiseCollision(ContactPhase phase, const std::shared_ptr<Collider>& a, const std::shared_ptr<Collider>& b,
                             Vector3 relativeVelocity = {});
};

}  // namespace engine
