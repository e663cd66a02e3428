/*
 * Carries out the taking, releasing and timed destruction of a pooled object. Using and UnUsing
 * set the use flag and the countdown, then either switch the whole object's active state or, when
 * NotSetActive is set, go through SetAnimationActive and its cached lists of parts. Between Awake
 * and OnDestroy the flag is on UpdateManager's one-second list, whose ticks reach update and run
 * the countdown down.
 */
#include "client/resources/pool/user_flag.h"

#include "client/core/scheduler/update_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "widgets/tweens/tweener.h"

using TemplatePlugins::Utility::SceneHelperFunc;

namespace {
// Initialising this constant runs the registration at program start, before a UserFlag has to be
// found by its type name.
const bool kUserFlagRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<UserFlag>(
      "UserFlag",
      {engine::ValueField("user", &UserFlag::user), engine::ValueField("NotSetActive", &UserFlag::NotSetActive)}));
  return true;
}();

// The parking place of a released object that stays active.
constexpr engine::Vector3 kParked{0, 10000, 0};
}  // namespace

// Binds the name to the method so that a release can be invoked by name. Using cancels by the same
// constant, so the two must stay in step.
UserFlag::UserFlag() { RegisterMessage(kUnUsing, [this](const std::any&) { UnUsing(); }); }

void UserFlag::Awake() {
  CachedWenkBehaviour::Awake();
  UpdateManager::Instance().AddUpdateComponent(std::static_pointer_cast<UpdateComponent>(SharedAs<UserFlag>()),
                                               UPDATE_SPACE::SECOND);
  registered_ = true;
  destroyOntime = -1;
}

void UserFlag::OnDestroy() {
  // HasInstance is asked first so that teardown does not call Instance when the manager is already
  // gone.
  if (registered_ && UpdateManager::HasInstance()) {
    UpdateManager::Instance().DelUpdateComponent(this, UPDATE_SPACE::SECOND);
  }
  registered_ = false;
}

std::shared_ptr<engine::SceneObject> UserFlag::Owner() const {
  return CachedGameObject ? CachedGameObject : gameObject();
}

void UserFlag::Using() {
  CancelInvoke(kUnUsing);
  user = true;
  // Each branch undoes only its own way of hiding, so NotSetActive must have the same value here
  // as at the release before. The position is not restored.
  if (NotSetActive) {
    SetAnimationActive(true);
  } else {
    SceneHelperFunc::SetActive(Owner(), true);
  }
  destroyOntime = -1;
}

void UserFlag::UnUsing() {
  user = false;
  // Each release starts again from the full count. The manager delivers the ticks, so a
  // deactivated object is still destroyed in the end.
  destroyOntime = kReleasedTicks;
  if (!NotSetActive) {
    SceneHelperFunc::SetActive(Owner(), false);
    return;
  }
  SetAnimationActive(false);
  if (auto owner = Owner()) owner->transform()->set_position(kParked);
}

void UserFlag::GatherAnimatedParts() {
  // Set before the owner is checked, so a flag whose owner is already dead does not search again.
  gathered_ = true;
  auto owner = Owner();
  if (!engine::Alive(owner)) return;
  auto weakly = [](const auto& parts, auto& out) { out.assign(parts.begin(), parts.end()); };
  weakly(owner->GetComponentsInChildren<engine::Animation>(true), animations_);
  weakly(owner->GetComponentsInChildren<engine::Animator>(true), animators_);
  weakly(owner->GetComponentsInChildren<widgets::Tweener>(true), tweeners_);
  for (const auto& system : owner->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // Only the last entry is compared, which relies on the systems of one object being next to
    // each other in the result.
    auto carrier = system->gameObject();
    // An object with several systems is switched once.
    if (particles_.empty() || particles_.back().lock() != carrier) particles_.push_back(carrier);
  }
}

void UserFlag::SetAnimationActive(bool active) {
  if (!gathered_) GatherAnimatedParts();
  // A destroyed part may still be held by someone else, so a successful lock is not enough and
  // destroyed() is checked too.
  auto live = [](const auto& weak) {
    auto part = weak.lock();
    return part && !part->destroyed() ? part : nullptr;
  };
  for (const auto& weak : animations_) {
    if (auto animation = live(weak)) {
      animation->set_enabled(active);
      if (active && animation->playAutomatically) {
        animation->Play();
      } else {
        animation->Stop();
      }
    }
  }
  for (const auto& weak : animators_) {
    if (auto animator = live(weak)) {
      animator->set_enabled(active);
      if (active && animator->runtimeAnimatorController()) {
        // Restarts the current state of layer 0 from time 0; without it the animator would go on
        // from where it was when released.
        animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0);
      }
    }
  }
  for (const auto& weak : tweeners_) {
    if (auto tweener = live(weak)) tweener->set_enabled(active);
  }
  for (const auto& weak : particles_) {
    if (auto carrier = live(weak)) SceneHelperFunc::SetActive(carrier, active);
  }
}

void UserFlag::update(float, float, float) {
  // Covers both -1, in use, and 0, already destroyed. The count goes by calls and ignores the
  // times passed in.
  if (destroyOntime <= 0) return;
  if (--destroyOntime > 0) return;
  auto owner = Owner();
  if (engine::Alive(owner)) owner->world()->DestroyImmediate(owner);
}
