// The hierarchy, lookup, activity and coordinate helpers: parents and children, components by the scripts'
// type objects, copies and removal, own active flags and enabled states, and screen and UI points.

#include <stdexcept>
#include <string>
#include <typeindex>

#include "client/resources/manager/reference_count_tools.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "luabind/class_registry.h"
#include "luabind/lua_state.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::Transform;
using hx::script_helpers::IsOn;
using hx::script_helpers::Require;
using hx::script_helpers::Resolve;
using hx::script_helpers::Truth;
using TemplatePlugins::Utility::SceneHelperFunc;

// The scene object of an id that names a scene object or a transform; null when missing; an object of any
// other kind is a null-object error for the script.
std::shared_ptr<SceneObject> ObjectNamed(int32_t id, const char* helper) {
  // The id is resolved as the common base type first, which lets the casts below tell a missing
  // object from one of the wrong kind.
  const auto object = Resolve<engine::Object>(id);
  if (!object) return nullptr;
  if (auto go = std::dynamic_pointer_cast<SceneObject>(object)) return go;
  if (auto transform = std::dynamic_pointer_cast<Transform>(object)) return transform->gameObject();
  throw std::runtime_error(std::string(helper) + ": the object under id " + std::to_string(id) +
                           " is neither a scene object nor a transform");
}

// A missing object stays null, and the wrong-kind error of ObjectNamed passes through under the
// caller's helper name.
std::shared_ptr<Transform> TransformNamed(int32_t id, const char* helper) {
  const auto go = ObjectNamed(id, helper);
  return go ? go->transform() : nullptr;
}

// The scene object whose own flag SetObjectActive and GetObjectActive mean: the object, or a component's
// object; null for a missing object and for any other kind (an asset).
std::shared_ptr<SceneObject> ActivityTarget(int32_t id) {
  const auto object = Resolve<engine::Object>(id);
  // No null check is needed here, because casting a null pointer gives null and a missing object
  // falls through to the last return.
  if (auto go = std::dynamic_pointer_cast<SceneObject>(object)) return go;
  if (auto component = std::dynamic_pointer_cast<Component>(object)) return component->gameObject();
  return nullptr;
}

// Whether the component is of the script class (or one derived from it). A component whose own class the
// scripts do not know counts by its type name.
bool IsOfClass(const Component& component, const luabind::ClassInfo& cls) {
  if (cls.state != nullptr) {
    // typeid on the reference gives the component's actual class, and the walk goes from there up
    // through its bases. If B derives from A and A is asked for, the first step compares B, the
    // second finds A. When nothing is registered for the class the loop does not run at all.
    for (const luabind::ClassInfo* k = cls.state->Classes().Find(std::type_index(typeid(component))); k != nullptr;
         k = k->base) {
      // Classes are compared by address, so cls has to be the registry's own entry and not a copy
      // of it.
      if (k == &cls) return true;
    }
  }
  return cls.name == component.TypeName();
}

// The first match in component order wins. Destroyed components still in the list are skipped, and
// a type object without a class finds nothing.
std::shared_ptr<Component> FirstOfClass(const SceneObject& go, const luabind::TypeObject& type) {
  if (type.cls == nullptr) return nullptr;
  for (const auto& c : go.components()) {
    if (!c->destroyed() && IsOfClass(*c, *type.cls)) return c;
  }
  return nullptr;
}

void CollectOfClass(const SceneObject& go, const luabind::ClassInfo& cls, bool includeInactive,
                    std::vector<std::shared_ptr<Component>>& out) {
  // Returning here cuts off the whole branch, which loses nothing: below an object that is
  // inactive in the hierarchy, no descendant is active either.
  if (!includeInactive && !go.activeInHierarchy()) return;
  for (const auto& c : go.components()) {
    if (!c->destroyed() && IsOfClass(*c, cls)) out.push_back(c);
  }
  // The walk is depth first, so an object's own components come before those of its children, and
  // each child's branch is finished before the next one starts.
  for (const auto& child : go.children()) CollectOfClass(*child, cls, includeInactive, out);
}

}  // namespace

void LuaUtilityFunction::SetParent(int32_t transformID, int32_t parent) {
  const auto transform = Resolve<Transform>(transformID);
  if (!transform) return;
  // Only a missing child stops the call; a missing parent is handed on as null.
  transform->SetParent(Resolve<Transform>(parent), true);
}

void LuaUtilityFunction::AddChild(int32_t parentID, int32_t childID) {
  // Neither id is checked here; a missing one goes on to the scene helper as null.
  SceneHelperFunc::AddChild(Resolve<Transform>(parentID), Resolve<Transform>(childID));
}

void LuaUtilityFunction::FindChild(int32_t compID, const std::string& child, std::shared_ptr<Transform>& tchild) {
  // When the id names nothing, tchild keeps the value it came with; when the object exists but has
  // no such child, tchild is overwritten with the result of the failed search.
  if (const auto transform = TransformNamed(compID, "FindChild")) tchild = transform->Find(child);
}

void LuaUtilityFunction::FindChildAndGetComponent(int32_t compID, const std::string& child,
                                                  const luabind::TypeObject& type,
                                                  std::shared_ptr<Component>& component,
                                                  std::shared_ptr<Transform>& tchild) {
  const auto transform = TransformNamed(compID, "FindChildAndGetComponent");
  if (!transform) return;
  tchild = transform->Find(child);
  // The component is looked up only on a child that was found. The script can thus get a child
  // with a null component, but never a component newly set here without its child.
  if (tchild) component = FirstOfClass(*tchild->gameObject(), type);
}

void LuaUtilityFunction::FindChildAndGetGameObject(int32_t compID, const std::string& child,
                                                   std::shared_ptr<SceneObject>& goChild,
                                                   std::shared_ptr<Transform>& tChild) {
  const auto transform = TransformNamed(compID, "FindChildAndGetGameObject");
  if (!transform) return;
  tChild = transform->Find(child);
  // goChild is written only when the child was found; otherwise it keeps its incoming value, as
  // both outputs do when the id names nothing.
  if (tChild) goChild = tChild->gameObject();
}

std::shared_ptr<Component> LuaUtilityFunction::GetComponent(int32_t compID, const luabind::TypeObject& type,
                                                            int32_t autoAdd) {
  const auto go = ObjectNamed(compID, "GetComponent");
  if (!go) return nullptr;
  // The search comes before any adding, so autoAdd never adds a second component where a matching
  // one, even of a derived class, is already present.
  if (auto found = FirstOfClass(*go, type)) return found;
  if (!IsOn(autoAdd) || type.cls == nullptr) return nullptr;
  // Added by the engine's registry of component types, under the class's name.
  return go->AddComponent(type.cls->name);
}

std::shared_ptr<std::vector<std::shared_ptr<Component>>> LuaUtilityFunction::GetComponentsInChildren(
    int32_t compID, const luabind::TypeObject& type, int32_t includeInactive) {
  const auto go = ObjectNamed(compID, "GetComponentsInChildren");
  // A missing object gives null, while an object without matches, or a type object without a
  // class, gives an empty list; callers can tell the two apart.
  if (!go) return nullptr;
  auto found = std::make_shared<std::vector<std::shared_ptr<Component>>>();
  if (type.cls != nullptr) CollectOfClass(*go, *type.cls, IsOn(includeInactive), *found);
  return found;
}

std::shared_ptr<Transform> LuaUtilityFunction::GetChildByIndex(int32_t transformID, int32_t siblingIndex,
                                                               std::shared_ptr<SceneObject>& go) {
  // Require is used in place of Resolve because the transform is dereferenced at once, with no
  // null check.
  const auto transform = Require<Transform>(transformID, "GetChildByIndex");
  auto child = transform->GetChild(siblingIndex);
  // A null child becomes an error here, before go is written, so go changes only on success and
  // then belongs to the returned child.
  if (!child) throw std::out_of_range("Transform child out of bounds");
  go = child->gameObject();
  return child;
}

int32_t LuaUtilityFunction::GetChildCount(int32_t transformID) {
  return Require<Transform>(transformID, "GetChildCount")->childCount();
}

std::shared_ptr<SceneObject> LuaUtilityFunction::CopyObject(int32_t goID) {
  const auto source = Require<SceneObject>(goID, "CopyObject");
  // The source's parent is passed along, but the source's own offset, scale and rotation do not
  // carry over: the lines below reset them in local space, so the copy sits at its parent's origin
  // at scale one.
  auto copy = source->world()->Instantiate(*source, source->parent(), false);
  const auto& t = copy->transform();
  t->set_localPosition(engine::Vector3::zero());
  t->set_localScale(engine::Vector3::one());
  t->set_localRotation(engine::Quaternion::identity());
  return copy;
}

std::shared_ptr<Transform> LuaUtilityFunction::FindChildToInstantiate(int32_t transID, const std::string& child) {
  // A missing transform is handed on as null and not reported here.
  return ReferenceCountTools::FindChildToInstantiate(Resolve<Transform>(transID), child);
}

void LuaUtilityFunction::DestroyChildrenExcept(int32_t transfomID, int32_t childExceptID) {
  const auto parent = Require<Transform>(transfomID, "DestroyChildrenExcept");
  // The parent is required, but the exception is optional: an id that names nothing is passed as
  // null.
  SceneHelperFunc::DestroyChildren(parent, Resolve<Transform>(childExceptID));
}

void LuaUtilityFunction::Destroy(int32_t objID, float delay) {
  const auto object = Resolve<engine::Object>(objID);
  // A missing object is ignored, so destroying the same id again after it is gone does nothing.
  if (object) engine::World::Current().Destroy(object, delay);
}

void LuaUtilityFunction::SetObjectActive(int32_t objID, int32_t active) {
  // The target is found just as in GetObjectActive, so both accept a component's id and act on its
  // object; a missing object or an asset is ignored.
  if (const auto go = ActivityTarget(objID)) SetActive(go, active);
}

void LuaUtilityFunction::SetActive(const std::shared_ptr<SceneObject>& go, int32_t _active) {
  SceneHelperFunc::SetActive(go, IsOn(_active));
}

int32_t LuaUtilityFunction::GetObjectActive(int32_t objID) {
  const auto go = ActivityTarget(objID);
  // This reads the object's own flag, so an object switched on under an inactive parent still
  // counts as active. A missing object counts as inactive.
  return Truth(go && go->activeSelf());
}

void LuaUtilityFunction::SetActiveRecursively(int32_t goID, int32_t active) {
  const auto go = Resolve<SceneObject>(goID);
  if (!go) return;
  const auto& transform = go->transform();
  // The loop covers direct children only: the object itself is not switched, and deeper
  // descendants are not visited here. The count is taken once, before the first switch, and the
  // null check below covers an index that no longer has a child.
  const int32_t count = transform->childCount();
  for (int32_t i = 0; i < count; ++i) {
    if (const auto child = transform->GetChild(i)) SceneHelperFunc::SetActive(child->gameObject(), IsOn(active));
  }
}

void LuaUtilityFunction::SetEnabled(int32_t behaviourID, int32_t _enabled) {
  const auto behaviour = Resolve<engine::Behaviour>(behaviourID);
  // The setter is called only on a real change, so setting the same state again has no effect. A
  // missing behaviour is ignored.
  if (behaviour && behaviour->enabled() != IsOn(_enabled)) behaviour->set_enabled(IsOn(_enabled));
}

int32_t LuaUtilityFunction::GetEnabled(int32_t behaviourID) {
  const auto behaviour = Resolve<engine::Behaviour>(behaviourID);
  // A missing behaviour reads as disabled, not as an error.
  return Truth(behaviour && behaviour->enabled());
}

void LuaUtilityFunction::SetColliderEnabled(int32_t colliderID, int32_t _enabled) {
  // Colliders are resolved by their own type, which is why they have this pair of helpers beside
  // SetEnabled and GetEnabled. Here too the setter runs only when the state differs.
  const auto collider = Resolve<engine::Collider>(colliderID);
  if (collider && collider->enabled() != IsOn(_enabled)) collider->set_enabled(IsOn(_enabled));
}

int32_t LuaUtilityFunction::GetColliderEnabled(int32_t colliderID) {
  // Unlike GetEnabled, this dereferences the result straight away and therefore goes through
  // Require.
  return Truth(Require<engine::Collider>(colliderID, "GetColliderEnabled")->enabled());
}

void LuaUtilityFunction::ScreenToWorldPoint(int32_t cameraID, float x, float y, float z, float& rX, float& rY,
                                            float& rZ) {
  const auto camera = Resolve<engine::Camera>(cameraID);
  // Without a camera the point is the origin, so the three outputs are always written and the
  // script cannot tell a missing camera from a real point at zero.
  const engine::Vector3 world = camera ? camera->ScreenToWorldPoint({x, y, z}) : engine::Vector3::zero();
  rX = world.x;
  rY = world.y;
  rZ = world.z;
}

void LuaUtilityFunction::WorldToGlivPoint(float x, float y, float z, float& _x, float& _y, float& _z) {
  // No camera id is taken; the scene helper works from the point alone, and all three outputs are
  // overwritten on every call.
  const engine::Vector3 point = SceneHelperFunc::WorldToGlivPoint({x, y, z});
  _x = point.x;
  _y = point.y;
  _z = point.z;
}
