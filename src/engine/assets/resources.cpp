/*
 * Keeps assets in one process-wide map from path to object, which lasts across worlds until Reset;
 * Load answers at once and LoadAsync defers the same lookup.
 */
#include "engine/assets/resources.h"

#include <map>

#include "engine/core/world.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Object>, std::less<>>& Known() {
  static std::map<std::string, std::shared_ptr<Object>, std::less<>> known;
  return known;
}
}  // namespace

void Resources::Add(std::string path, std::shared_ptr<Object> asset) { Known()[std::move(path)] = std::move(asset); }

std::shared_ptr<Object> Resources::Load(std::string_view path) {
  auto it = Known().find(path);
  // An entry that is no longer alive stays in the map but reads as missing.
  return it != Known().end() && Alive(it->second) ? it->second : nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string path) {
  auto request = std::make_shared<ResourceRequest>();
  // The lookup runs with the posted work, so an asset added before then is found.
  World::Current().PostToMainThread([request, path = std::move(path)] { request->Complete(Load(path)); });
  return request;
}

void Resources::Reset() { Known().clear(); }

}  // namespace engine
