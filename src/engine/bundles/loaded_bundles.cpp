/*
 * Keeps one record per process of which bundle names and source paths are taken. A load first
 * claims its name and path, then attaches its bundle object so others can find it, and releases
 * both when it is done with them. One mutex guards every access, so the calls may come from
 * different threads.
 */
#include "engine/bundles/loaded_bundles.h"

#include <map>
#include <mutex>
#include <set>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::set<std::string> paths;
  std::set<std::string> names;
  // Weak pointers, so the record keeps no bundle alive. Each key here is also in names.
  std::map<std::string, std::weak_ptr<AssetBundle>> bundles;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool LoadedBundles::Claim(const std::string& pathKey, const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Test and insertion share one lock, so of two loads claiming the same name exactly one
  // succeeds; a refused claim records nothing.
  if (s.names.count(name) || (!pathKey.empty() && s.paths.count(pathKey))) return false;
  s.names.insert(name);
  if (!pathKey.empty()) s.paths.insert(pathKey);
  return true;
}

void LoadedBundles::Release(const std::string& pathKey, const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.names.erase(name);
  s.bundles.erase(name);
  if (!pathKey.empty()) s.paths.erase(pathKey);
}

bool LoadedBundles::IsLoaded(const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.names.count(name) != 0;
}

void LoadedBundles::Reset() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.paths.clear();
  s.names.clear();
  s.bundles.clear();
}

void LoadedBundles::Attach(const std::string& name, std::weak_ptr<AssetBundle> bundle) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // A name that is not claimed is ignored, so a late call cannot bring back a released bundle.
  if (s.names.count(name)) s.bundles[name] = std::move(bundle);
}

std::shared_ptr<AssetBundle> LoadedBundles::Find(const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.bundles.find(name);
  // Also null when the bundle object is already gone but its name has not been released.
  return it == s.bundles.end() ? nullptr : it->second.lock();
}

std::vector<std::shared_ptr<AssetBundle>> LoadedBundles::All() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::shared_ptr<AssetBundle>> all;
  for (const auto& [name, weak] : s.bundles) {
    if (auto bundle = weak.lock()) all.push_back(std::move(bundle));
  }
  return all;
}

}  // namespace engine
