/*
 * Delivers contact events to the receivers on both colliders' objects. Each Raise method first
 * checks that the pair can touch and fits the kind of event, then builds a callable that picks the
 * handler for the phase. Notify runs that callable on the receivers of one side, first a's object
 * and then b's, and keeps a failing receiver from stopping the rest.
 */
#include "engine/physics/physics_events.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/engine_log.h"

namespace engine {

namespace {

// The null test comes first, so callers may pass an empty handle.
bool Touchable(const std::shared_ptr<Collider>& collider) {
  return collider && collider->isActiveAndEnabled();
}

// Receivers are gathered first, so one that adds or removes components does not disturb the walk.
void Notify(const Collider& self, const std::function<void(PhysicsEventReceiver&)>& event) {
  const auto object = self.gameObject();
  if (!object) return;
  std::vector<std::shared_ptr<Component>> receivers;
  for (const auto& component : object->components()) {
    // Storing the shared pointer keeps the component in memory until its turn, even if an earlier
    // receiver removes it from the object.
    if (dynamic_cast<PhysicsEventReceiver*>(component.get()) != nullptr) receivers.push_back(component);
  }
  for (const auto& component : receivers) {
    // An earlier receiver may have destroyed this one since the list was made.
    if (component->destroyed()) continue;
    try {
      // The same cast succeeded during gathering, so the pointer is not null here.
      event(*dynamic_cast<PhysicsEventReceiver*>(component.get()));
    } catch (const std::exception& e) {
      EngineLog::Exception(e.what());
    } catch (...) {
      EngineLog::Exception("unknown exception in a physics event");
    }
  }
}

}  // namespace

// A Collision without a collider answers with an empty handle.
std::shared_ptr<SceneObject> Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

std::shared_ptr<Transform> Collision::transform() const { return collider ? collider->transform() : nullptr; }

void PhysicsEvents::RaiseTrigger(ContactPhase phase, const std::shared_ptr<Collider>& a,
                                 const std::shared_ptr<Collider>& b) {
  // Checked once for the pair: if a receiver on the first side disables a collider, the second
  // side is still told.
  if (!Touchable(a) || !Touchable(b) || (!a->isTrigger && !b->isTrigger)) return;
  // The inner lambda keeps only a reference to the other collider, so that collider must outlive
  // the Notify call that uses it.
  auto tell = [phase](Collider& other) {
    return [phase, &other](PhysicsEventReceiver& receiver) {
      switch (phase) {
        case ContactPhase::Enter: receiver.OnTriggerEnter(other); break;
        case ContactPhase::Stay: receiver.OnTriggerStay(other); break;
        case ContactPhase::Exit: receiver.OnTriggerExit(other); break;
      }
    };
  };
  // Held here: a receiver may destroy either side.
  const auto first = a;
  const auto second = b;
  Notify(*first, tell(*second));
  Notify(*second, tell(*first));
}

void PhysicsEvents::RaiseCollision(ContactPhase phase, const std::shared_ptr<Collider>& a,
                                   const std::shared_ptr<Collider>& b, Vector3 relativeVelocity) {
  if (!Touchable(a) || !Touchable(b) || a->isTrigger || b->isTrigger) return;
  auto tell = [phase](const Collision& collision) {
    return [phase, &collision](PhysicsEventReceiver& receiver) {
      switch (phase) {
        case ContactPhase::Enter: receiver.OnCollisionEnter(collision); break;
        case ContactPhase::Stay: receiver.OnCollisionStay(collision); break;
        case ContactPhase::Exit: receiver.OnCollisionExit(collision); break;
      }
    };
  };
  // Each record names the opposite side and also holds its collider alive during delivery. Both
  // carry the same relativeVelocity, with no change of sign for the second side.
  const Collision withB{b, relativeVelocity};
  const Collision withA{a, relativeVelocity};
  Notify(*a, tell(withB));
  Notify(*b, tell(withA));
}

}  // namespace engine
