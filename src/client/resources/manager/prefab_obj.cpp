/*
 * Loads a template through the resource loader in a coroutine and puts one copy of it, or of a
 * named child, under the component's own object. Load starts the task, which holds only a weak
 * reference to the component while it waits, and Del destroys the placed copy.
 */
#include "client/resources/manager/prefab_obj.h"

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/manager/reference_count_tools.h"
#include "client/resources/manager/resource_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {
const bool kPrefabObjRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<PrefabOBJ>(
      "PrefabOBJ",
      {engine::ValueField("res", &PrefabOBJ::res), engine::ValueField("res_child_name", &PrefabOBJ::res_child_name)}));
  return true;
}();
}  // namespace

void PrefabOBJ::Load() {
  if (prefabObj) return;
  CommonsTaskHosts::StartCoroutine(LoadAndPlace(SharedAs<PrefabOBJ>(), res, res_child_name));
}

void PrefabOBJ::Del() {
  if (engine::Alive(prefabObj)) prefabObj->world()->Destroy(prefabObj);
  // Clearing the pointer lets a later Load pass its early return.
  prefabObj.reset();
}

engine::Task PrefabOBJ::LoadAndPlace(std::weak_ptr<PrefabOBJ> owner, std::string res, std::string childName) {
  auto param = std::make_shared<CoroutineParam>();
  co_await ResourceManager::GetInstance().LoadResourceBrige(res, param, false, false, false, true, nullptr, true,
                                                            std::string());
  // The component may have gone while the load was pending, so it is locked and checked before
  // anything is placed.
  auto self = owner.lock();
  auto loaded = std::dynamic_pointer_cast<engine::SceneObject>(param->param);
  if (!loaded || !engine::Alive(self)) co_return;
  auto source = loaded;
  if (!childName.empty()) {
    // With dynamic loading on, this lookup also passes a counted template's path to the child, so
    // a copy of the child alone still counts for the bundle.
    auto child = ReferenceCountTools::FindChildToInstantiate(loaded->transform(), childName);
    if (!child) co_return;
    source = child->gameObject();
  }
  auto instance = self->world()->Instantiate(*source, self->gameObject());
  instance->transform()->set_localScale(engine::Vector3::one());
  instance->transform()->set_localPosition(engine::Vector3::zero());
  instance->set_layer(self->gameObject()->layer());
  TemplatePlugins::Utility::SceneHelperFunc::SynchLayer2Child(instance);
  self->prefabObj = instance;
}
