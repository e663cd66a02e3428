/*
 * Turns a loaded bundle into the one object that is cached for it, and undoes that on unload.
 * Extract returns the first asset as it is, unless it is a template asset, which it builds into a
 * scene object.
 */
#include "client/resources/manager/bundle_resource.h"

#include <exception>

#include "client/core/log/log_manager.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_model.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

std::shared_ptr<engine::Object> BundleResource::Extract(engine::World& world, engine::AssetBundle& bundle) {
  auto assets = bundle.LoadAllAssets();
  if (assets.empty()) return nullptr;
  auto first = std::move(assets.front());
  auto model = std::dynamic_pointer_cast<engine::TemplateAsset>(first);
  if (!model) return first;
  try {
    auto root = engine::BuildTemplate(world, model->root());
    // A template is known by its asset's name, as the scripts and the name check expect.
    root->set_name(model->name());
    return root;
  } catch (const std::exception& e) {
    // A template that cannot be built is logged under its bundle's name and comes back as null, so
    // the exception does not reach the caller.
    TemplatePlugins::Log::LogManager::GetInstance().error("{0}: {1}", bundle.bundleName(), std::string(e.what()));
    return nullptr;
  }
}

void BundleResource::Unload(const std::shared_ptr<engine::AssetBundle>& bundle,
                            const std::shared_ptr<engine::Object>& resource) {
  if (!bundle) return;
  auto built = std::dynamic_pointer_cast<engine::SceneObject>(resource);
  // A built template outside the scene is destroyed before its bundle is unloaded. An object that
  // is in the scene is not touched here.
  if (engine::Alive(built) && !built->inScene() && built->world() != nullptr) built->world()->DestroyImmediate(built);
  bundle->Unload(true);
}
