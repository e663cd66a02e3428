/*
 * Copies a target's position and rotation to its own object in each update, then turns the copy
 * over when its up axis points the wrong way. Awake sets both flags, and Start switches the
 * turning off for objects without the needed node. A missing target ends the component but leaves
 * its object in place.
 */
#include "client/ui/follow/follow_object.h"

#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

const bool kFollowObjectRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<FollowObject>(
      "FollowObject", {engine::ReferenceField("target", &FollowObject::target),
                       engine::ValueField("boatFishFollowRot", &FollowObject::boatFishFollowRot),
                       engine::ValueField("boatFishFollowBeRot", &FollowObject::boatFishFollowBeRot)}));
  return true;
}();

}  // namespace

const char* FollowObject::TypeName() const { return "FollowObject"; }

void FollowObject::Awake() {
  // The flags are set here whatever they held before, so values given before Awake don't last.
  CachedWenkBehaviour::Awake();
  boatFishFollowRot = false;
  boatFishFollowBeRot = true;
}

void FollowObject::Start() {
  if (!transform()->Find("fish/rot")) boatFishFollowBeRot = false;
}

void FollowObject::Update() {
  if (!engine::Alive(target)) {
    world()->Destroy(SharedAs<engine::Object>());
    return;
  }
  auto t = transform();
  t->set_position(target->position());
  // The rotation is copied afresh each frame, so the half turn below never adds up over frames.
  t->set_rotation(target->rotation());
  if (!boatFishFollowBeRot) return;
  const float upY = (t->rotation() * engine::Vector3{0, 1, 0}).y;
  // With a target rolled 180 degrees about x, upY is -1 and z gains 180, which brings the up axis
  // back to +1. An upY of exactly 0 is left as it is.
  if (boatFishFollowRot ? upY > 0 : upY < 0) {
    engine::Vector3 euler = t->localEulerAngles();
    euler.z += 180;
    t->set_localEulerAngles(euler);
  }
}
