#pragma once
// The calling conventions every helper of the scripts' helper library follows, in one place:
// - an object is named by its id in the object-id registry and resolved as the kind the helper needs; -1, an
//   empty slot, an object of another kind and a destroyed object all count as missing (an id outside the
//   registry's table raises the registry's index error);
// - an int switch means true exactly when it is 1 (0, 2, -1 and every other value mean false);
// - a truth value goes back to the scripts as the int 1 or 0.
// int parameters arrive already cut toward zero to 32 bits by the binding layer.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/core/object.h"

namespace hx::script_helpers {

// The object registered under id when it is a live T; null when missing.
template <typename T>
std::shared_ptr<T> Resolve(int32_t id) {
  std::shared_ptr<T> object = ObjectIDManager::Isntance().GetObject<T>(id);
  return engine::Alive(object) ? object : nullptr;
}

// The same for the helpers without a missing-object test: a missing object is an error for the script.
template <typename T>
std::shared_ptr<T> Require(int32_t id, const char* helper) {
  std::shared_ptr<T> object = Resolve<T>(id);
  if (!object) throw std::runtime_error(std::string(helper) + ": no object under id " + std::to_string(id));
  return object;
}

constexpr bool IsOn(int32_t flag) { return flag == 1; }

constexpr int32_t Truth(bool value) { return value ? 1 : 0; }

}  // namespace hx::script_helpers
