#include "client/resources/pool/user_flag.h"

#include "client/core/scheduler/update_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using TemplatePlugins::Utility::SceneHelperFunc;

namespace {
const bool kRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<UserFlag>(
      "UserFlag",
      {engine::ValueField("user", &UserFlag::user), engine::ValueField("NotSetActive", &UserFlag::NotSetActive)}));
  return true;
}();

// The parking place of a released object that stays active.
constexpr engine::Vector3 kParked{0, 10000, 0};
}  // namespace

UserFlag::UserFlag() { RegisterMessage(kUnUsing, [this](const std::any&) { UnUsing(); }); }

void UserFlag::Awake() {
  CachedWenkBehaviour::Awake();
  UpdateManager::Instance().AddUpdateComponent(std::static_pointer_cast<UpdateComponent>(SharedAs<UserFlag>()),
                                               UPDATE_SPACE::SECOND);
  registered_ = true;
  destroyOntime = -1;
}

void UserFlag::OnDestroy() {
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
  if (NotSetActive) {
    SetAnimationActive(true);
  } else {
    SceneHelperFunc::SetActive(Owner(), true);
  }
  destroyOntime = -1;
}

void UserFlag::UnUsing() {
  user = false;
  destroyOntime = kReleasedTicks;
  if (!NotSetActive) {
    SceneHelperFunc::SetActive(Owner(), false);
    return;
  }
  SetAnimationActive(false);
  if (auto owner = Owner()) owner->transform()->set_position(kParked);
}

void UserFlag::SetAnimationActive(bool /*active*/) {}

void UserFlag::update(float, float, float) {
  if (destroyOntime <= 0) return;
  if (--destroyOntime > 0) return;
  auto owner = Owner();
  if (engine::Alive(owner)) owner->world()->DestroyImmediate(owner);
}
