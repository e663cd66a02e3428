#pragma once
// The class library's hash table as the scripts use it: text keys, each holding a JSON-shaped value (a
// number, text, truth value or a nested table).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Hashtable {
 public:
  // Throws std::invalid_argument when the key is there already.
  void Add(const std::string& key, nlohmann::json value);
  // Adds or replaces; a null value removes the key.
  void Set(const std::string& key, nlohmann::json value);
  // Null when absent.
  nlohmann::json Get(const std::string& key) const;
  bool ContainsKey(const std::string& key) const { return entries_.contains(key); }
  void Remove(const std::string& key) { entries_.erase(key); }
  void Clear() { entries_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // In key order.
  std::vector<std::string> Keys() const;
  const std::map<std::string, nlohmann::json>& entries() const { return entries_; }

 private:
  std::map<std::string, nlohmann::json> entries_;
};

}  // namespace engine
