#include "engine/bundles/loaded_bundles.h"

#include <mutex>
#include <set>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::set<std::string> paths;
  std::set<std::string> names;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool LoadedBundles::Claim(const std::string& pathKey, const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.names.count(name) || (!pathKey.empty() && s.paths.count(pathKey))) return false;
  s.names.insert(name);
  if (!pathKey.empty()) s.paths.insert(pathKey);
  return true;
}

void LoadedBundles::Release(const std::string& pathKey, const std::string& name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.names.erase(name);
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
}

}  // namespace engine
