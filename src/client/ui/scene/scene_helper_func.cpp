/*
 * Changes the scene graph through transforms and objects, and forwards device, task and
 * stack-trace requests to their own modules. Destruction goes through DestroyObject to the current
 * world, which carries it out later, so callers that need an object out of the hierarchy at once
 * detach it first. Both layer functions share one recursive walk, and the notched-screen answer is
 * cached in a static.
 */
#include "client/ui/scene/scene_helper_func.h"

#include "client/core/log/stack_trace.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/scheduler/component_utilities.h"
#include "client/platform/device/device_interface.h"
#include "engine/core/world.h"

namespace TemplatePlugins::Utility {

namespace {

// Sets the layer on everything below node, not on node itself. A skipped child takes its whole
// subtree with it, so an active object under an inactive one keeps its layer.
void SetLayerBelow(const engine::SceneObject& node, int32_t layer, bool includeInactive) {
  for (const auto& child : node.children()) {
    if (child->destroyed() || (!includeInactive && !child->activeSelf())) continue;
    child->set_layer(layer);
    SetLayerBelow(*child, layer, includeInactive);
  }
}

}  // namespace

void SceneHelperFunc::DestroyObject(const std::shared_ptr<engine::Object>& object, float delay) {
  engine::World::Current().Destroy(object, delay);
}

void SceneHelperFunc::AddChild(const TransformPtr& parent, const TransformPtr& child) {
  if (!engine::Alive(child)) return;
  child->SetParent(parent, false);
  // The local values are set after the change of parent, so they are relative to the new one.
  child->set_localPosition(engine::Vector3::zero());
  child->set_localScale(engine::Vector3::one());
  child->set_localRotation(engine::Quaternion::identity());
}

void SceneHelperFunc::AddChildNoChangeScale(const TransformPtr& parent, const TransformPtr& child) {
  if (!engine::Alive(child)) return;
  child->SetParent(parent, false);
  child->set_localPosition(engine::Vector3::zero());
}

void SceneHelperFunc::Destroy(const GameObjectPtr& obj) { Destroy(obj, 0); }

void SceneHelperFunc::Destroy(const GameObjectPtr& obj, float time) {
  if (!engine::Alive(obj)) return;
  // Detached before the destruction is requested, so the old parent no longer counts it as a child
  // while it waits.
  obj->SetParent(nullptr);
  DestroyObject(obj, time);
}

void SceneHelperFunc::SetActive(const GameObjectPtr& go, bool active) {
  if (engine::Alive(go)) ExtendScript::SetActive2(go.get(), active);
}

// The rotation is left as it is, unlike in AddChild.
void SceneHelperFunc::InitTransform(const TransformPtr& trans_) {
  trans_->set_localPosition(engine::Vector3::zero());
  trans_->set_localScale(engine::Vector3::one());
}

bool SceneHelperFunc::DestroyChildren(const TransformPtr& obj) {
  // The index can simply count up because the children stay attached until the end of the frame.
  for (int32_t i = 0; i < obj->childCount(); ++i) DestroyObject(obj->GetChild(i)->gameObject());
  return true;
}

void SceneHelperFunc::DestroyChildren(const TransformPtr& t, const TransformPtr& except) {
  // With children A, B, C and except B: A goes at index 0, B moves there and is kept, then C goes
  // at index 1.
  for (int32_t i = 0; i < t->childCount(); ++i) {
    auto child = t->GetChild(i);
    if (child == except) continue;
    // Detached at once, so the next child moves into this index.
    child->SetParent(nullptr);
    DestroyObject(child->gameObject());
    --i;
  }
}

void SceneHelperFunc::SynchLayer2Child(const GameObjectPtr& parent) {
  if (engine::Alive(parent)) SetLayerBelow(*parent, parent->layer(), false);
}

void SceneHelperFunc::SynchLayer2ChildInActive(const GameObjectPtr& parent) {
  if (engine::Alive(parent)) SetLayerBelow(*parent, parent->layer(), true);
}

std::string SceneHelperFunc::GetHierarchyDir(const TransformPtr& _trans) {
  if (!engine::Alive(_trans)) return {};
  std::string dir;
  // Walks upwards and puts each name in front: "Child/" first, then "Root/Child/".
  for (auto node = _trans; node; node = node->parent()) dir.insert(0, node->gameObject()->name() + "/");
  return dir;
}

std::string SceneHelperFunc::GetFinalName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // "a/b" gives "b", a name without a slash gives itself, and "a/b/" comes back whole.
  return last.empty() ? path : last;
}

void SceneHelperFunc::LimitPaoRotation(const TransformPtr& myPao) {
  engine::Vector3 angles = myPao->eulerAngles();
  // With the limit at 90, an angle of 120 becomes 90 and one of 200 becomes 270, while 300 stays.
  // Angles above 180 stand for turns to the other side.
  if (angles.z < 180 && angles.z > angleLimit) {
    angles.z = angleLimit;
  } else if (angles.z > 180 && angles.z < 360 - angleLimit) {
    angles.z = 360 - angleLimit;
  }
  myPao->set_rotation(engine::Quaternion::Euler(angles));
}

bool SceneHelperFunc::isIphoneX() {
  // The bridge is asked while the cache holds -1; ResetStatics puts that value back.
  if (__isIphoneX == -1) __isIphoneX = CS::DeviceInterface::isIphoneX() ? 1 : 0;
  return __isIphoneX == 1;
}

void SceneHelperFunc::doGetForumUrl() { CS::DeviceInterface::doGetForumUrl(); }

void SceneHelperFunc::StopCommonsCoroutine() { CommonsTaskHosts::StopCoroutine(); }

std::string SceneHelperFunc::GetStackTrace() { return hx::CurrentStackTrace(1); }

}  // namespace TemplatePlugins::Utility
