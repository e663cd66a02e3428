/*
 * Maps class names to definitions in one process-wide, mutex-guarded table, from which the handles
 * get their constructors and static members. Definitions go in and come out by value, so objects
 * are constructed outside the lock.
 */
#include "engine/java/java_registry.h"

#include "engine/java/java_exception.h"

namespace engine::java {

ClassDefinition ClassDefinition::NoArgs(std::string name, std::function<std::shared_ptr<JavaPeer>()> make,
                                        std::shared_ptr<JavaPeer> statics) {
  ClassDefinition definition;
  // The name is copied into the closure because the parameter itself is moved into the definition
  // further down.
  definition.construct = [name, make = std::move(make)](std::string_view signature,
                                                        std::span<const JavaValue>) -> std::shared_ptr<JavaPeer> {
    if (signature != "()V") throw JavaException::NoSuchMethod(name, "<init>", signature, false);
    return make();
  };
  definition.name = std::move(name);
  definition.statics = std::move(statics);
  return definition;
}

Registry& Registry::Current() {
  static Registry registry;
  return registry;
}

void Registry::ResetStatics() { Current().Clear(); }

void Registry::Register(ClassDefinition definition) {
  std::lock_guard lock(mutex_);
  // The key is copied out first, since the definition that holds it is moved in the same call.
  std::string name = definition.name;
  classes_.insert_or_assign(std::move(name), std::move(definition));
}

void Registry::Unregister(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(name);
  if (it != classes_.end()) classes_.erase(it);
}

bool Registry::Has(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return classes_.find(name) != classes_.end();
}

ClassDefinition Registry::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(name);
  if (it == classes_.end()) throw JavaException::ClassNotFound(name);
  // Returning a copy means a constructor may use the registry itself without deadlock, and a
  // caller's definition survives Unregister.
  return it->second;
}

void Registry::Clear() {
  std::lock_guard lock(mutex_);
  classes_.clear();
}

}  // namespace engine::java
