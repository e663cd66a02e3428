/*
 * Keeps the scene tree's links and component lists, and turns changes of active state into
 * behaviour callbacks. Attach and RefreshActiveInHierarchy are the two places that wake or enable
 * behaviours, and both stay silent unless the object is in a scene with a world, so a template can
 * be built and edited without running its callbacks. SetParent relinks the child lists or the
 * world's root list, then the transform, and refreshes active state last. Loops that call into
 * behaviours walk a copy of the list, because a callback may change the original.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_hierarchyRevision{1};
}  // namespace

uint64_t SceneObject::hierarchyRevision() { return g_hierarchyRevision.load(std::memory_order_relaxed); }

SceneObject::SceneObject(Token, World* world, std::string name, bool inScene)
    : Object(std::move(name)), world_(world), inScene_(inScene) {}

SceneObject::~SceneObject() = default;

// The owner is set and the component listed before a callback can run, so a waking behaviour can
// already find its siblings. On an inactive object a behaviour is registered but not woken;
// RefreshActiveInHierarchy does that once the object becomes active.
void SceneObject::Attach(const std::shared_ptr<Component>& component) {
  component->owner_ = SharedAs<SceneObject>();
  components_.push_back(component);
  auto behaviour = std::dynamic_pointer_cast<WenkBehaviour>(component);
  if (!behaviour || !inScene_ || world_ == nullptr || destroyed()) return;
  world_->RegisterBehaviour(behaviour);
  if (activeInHierarchy_) {
    if (behaviour->enabled()) {
      behaviour->DispatchEnable();
    } else {
      behaviour->DoAwake();
    }
  }
}

std::shared_ptr<Component> SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = TypeRegistry::Instance().Find(typeName);
  auto component = type == nullptr ? nullptr : type->Create();
  if (!component) return nullptr;
  Attach(component);
  return component;
}

std::shared_ptr<Component> SceneObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    // Compares the component's own type name exactly, so a base type's name finds nothing here,
    // unlike the template form, which casts.
    if (!c->destroyed() && typeName == c->TypeName()) return c;
  }
  return nullptr;
}

bool SceneObject::SendMessage(std::string_view name, const std::any& argument) {
  bool handled = false;
  // A copy: a handler may add or remove components.
  const auto components = components_;
  for (const auto& c : components) {
    // Tested inside the loop because an earlier handler may have destroyed a component that is
    // still in the copy.
    if (c->destroyed()) continue;
    if (auto* behaviour = dynamic_cast<WenkBehaviour*>(c.get())) handled |= behaviour->ReceiveMessage(name, argument);
  }
  return handled;
}

void SceneObject::SetActive(bool active) {
  // Under an inactive parent the flag still changes, but the refresh below finds the same
  // effective state and runs no callback.
  if (activeSelf_ == active || destroyed()) return;
  activeSelf_ = active;
  auto p = parent();
  RefreshActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool nowActive = parentActive && activeSelf_;
  // Stopping here is enough for the whole subtree: the children depend on this object only through
  // this value.
  if (nowActive == activeInHierarchy_) return;
  // Stored before the callbacks, so they read the new state.
  activeInHierarchy_ = nowActive;
  if (inScene_ && world_ != nullptr) {
    const auto components = components_;
    for (const auto& c : components) {
      auto* behaviour = dynamic_cast<WenkBehaviour*>(c.get());
      if (behaviour == nullptr || behaviour->destroyed()) continue;
      if (nowActive) {
        if (behaviour->enabled()) {
          behaviour->DispatchEnable();
        } else {
          behaviour->DoAwake();
        }
      } else {
        behaviour->DispatchDisable();
        behaviour->StopAllCoroutines();
      }
    }
  }
  const auto children = children_;
  // Passes the member rather than nowActive: if a callback switched this object again, the
  // children follow the latest state.
  for (const auto& child : children) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::SetParent(const std::shared_ptr<SceneObject>& newParent, bool worldPositionStays) {
  if (destroyed()) return;
  auto oldParent = parent();
  if (oldParent == newParent) return;
  // A parent inside this object's own subtree would make a cycle.
  for (auto p = newParent; p; p = p->parent()) {
    if (p.get() == this) return;
  }
  // Read before relinking, since these values are computed through the parent chain.
  const Vector3 worldPosition = transform_->position();
  const Quaternion worldRotation = transform_->rotation();
  const Vector3 worldScale = transform_->lossyScale();

  // Holds the object while it is in neither list; the old parent's entry may be the last other
  // reference.
  auto self = SharedAs<SceneObject>();
  if (oldParent) {
    oldParent->RemoveChild(this);
  } else if (inScene_ && world_ != nullptr) {
    world_->RemoveRoot(this);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(self);
  } else if (inScene_ && world_ != nullptr) {
    world_->AddRoot(self);
  }

  if (worldPositionStays) {
    transform_->set_position(worldPosition);
    transform_->set_rotation(worldRotation);
    // World scale divided by the parent's gives the local one: 2 under a parent of 4 becomes 0.5.
    // An axis where the parent is 0 gets 0.
    const Vector3 parentScale = newParent ? newParent->transform_->lossyScale() : Vector3::one();
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    transform_->set_localScale(
        {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z)});
  }
  g_hierarchyRevision.fetch_add(1, std::memory_order_relaxed);
  // Needed even when no local value was set: the new parent changes the world pose, and the cached
  // one is dropped only when the change epoch moves.
  transform_->MarkChanged();
  RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

// Empty segments are skipped, so "a//b" equals "a/b"; an empty path gives null. The first live
// child of a matching name is taken without going back: if two are called "a" and only the second
// has "b", "a/b" gives null.
std::shared_ptr<SceneObject> SceneObject::FindChild(std::string_view path) const {
  std::shared_ptr<SceneObject> current;
  const SceneObject* node = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    std::shared_ptr<SceneObject> next;
    for (const auto& child : node->children_) {
      if (!child->destroyed() && child->name() == segment) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    node = current.get();
  }
  return current;
}

int32_t SceneObject::siblingIndex() const {
  auto p = parent();
  const auto& siblings = p ? p->children_ : (world_ != nullptr && inScene_ ? world_->rootObjects() : children_);
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int32_t>(i);
  }
  return 0;
}

// Does nothing for an object without a parent, so roots keep their order.
void SceneObject::SetSiblingIndex(int32_t index) {
  auto p = parent();
  if (!p) return;
  auto& siblings = p->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  auto self = *it;
  siblings.erase(it);
  // Clamped to the size after removal: of 4 siblings, index 9 becomes 3, which is the end.
  const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

std::string SceneObject::path() const {
  std::string result = name();
  for (auto p = parent(); p; p = p->parent()) result = p->name() + "/" + result;
  return result;
}

void SceneObject::RemoveChild(const SceneObject* child) {
  std::erase_if(children_, [child](const auto& c) { return c.get() == child; });
}

void SceneObject::RemoveComponent(const Component* component) {
  std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
}

// World::DestroyObjectNow unlinks children, components and parent before marking the object, so
// nothing is left to detach here.
void SceneObject::OnMarkedDestroyed() {}

}  // namespace engine
