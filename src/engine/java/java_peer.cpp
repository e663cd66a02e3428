/*
 * Stores and reads a peer's fields under one mutex, which does not cover the method table.
 */
#include "engine/java/java_peer.h"

namespace engine::java {

void JavaPeer::SetField(std::string_view name, JavaValue value) {
  std::lock_guard lock(fieldsMutex_);
  fields_.insert_or_assign(std::string(name), std::move(value));
}

std::optional<JavaValue> JavaPeer::Field(std::string_view name) const {
  std::lock_guard lock(fieldsMutex_);
  auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  // The copy is made while the lock is held, so a later SetField cannot change what the reader
  // got.
  return it->second;
}

}  // namespace engine::java
