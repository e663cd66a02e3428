/*
 * Keeps method bodies in a map under one string, the name followed directly by the signature, so a
 * lookup needs an exact match of both.
 */
#include "engine/java/java_method_table.h"

namespace engine::java {

namespace {
std::string Key(std::string_view name, std::string_view signature) {
  std::string key(name);
  key += signature;
  return key;
}
}  // namespace

void MethodTable::Add(std::string_view name, std::string_view signature, Body body) {
  bodies_.insert_or_assign(Key(name, signature), std::move(body));
}

const MethodTable::Body* MethodTable::Find(std::string_view name, std::string_view signature) const {
  auto it = bodies_.find(Key(name, signature));
  // Map entries do not move, so the pointer stays valid while other methods are added.
  return it == bodies_.end() ? nullptr : &it->second;
}

std::vector<std::string> MethodTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(bodies_.size());
  for (const auto& [key, body] : bodies_) keys.push_back(key);
  return keys;
}

}  // namespace engine::java
