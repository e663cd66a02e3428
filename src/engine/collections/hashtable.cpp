/*
 * Keeps null values out of the table: both writers drop a null instead of storing it, so a null
 * from Get means that the key is absent.
 */
#include "engine/collections/hashtable.h"

#include <stdexcept>

namespace engine {

void Hashtable::Add(const std::string& key, nlohmann::json value) {
  // Tested before the null check, so adding null under a taken key still throws.
  if (entries_.contains(key)) throw std::invalid_argument("the key is in the table already: " + key);
  if (!value.is_null()) entries_.emplace(key, std::move(value));
}

void Hashtable::Set(const std::string& key, nlohmann::json value) {
  if (value.is_null()) entries_.erase(key);
  else entries_[key] = std::move(value);
}

nlohmann::json Hashtable::Get(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nlohmann::json() : it->second;
}

std::vector<std::string> Hashtable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace engine
