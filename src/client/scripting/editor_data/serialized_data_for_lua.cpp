/*
 * Turns the editor's record lists into hash maps in Awake and answers the scripts' lookups from
 * those maps. Until Awake has run the maps are empty, so every key counts as absent. An absent key
 * gives a default by kind: 0, no text, a null object or a new empty list.
 */
#include "client/scripting/editor_data/serialized_data_for_lua.h"

namespace {

// A later record with the same key replaces an earlier one.
template <typename V, typename M>
void IndexByKey(const std::vector<SerializedData<V>>& records, M& map) {
  // Cleared first, so that a repeated run keeps no keys of an earlier one.
  map.clear();
  for (const auto& record : records) map[record.dataKey] = record.value;
}

template <typename M>
auto Lookup(const M& map, const std::string& key) -> std::optional<typename M::mapped_type> {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// A key stored with a null list is treated like an absent one, so the result is never null. The
// fallback list is not put in the map: what a caller adds to it is not seen by later lookups.
template <typename List, typename M>
std::shared_ptr<List> LookupList(const M& map, const std::string& key) {
  auto found = Lookup(map, key);
  return found && *found ? *found : std::make_shared<List>();
}

}  // namespace

void SerializedDataForLua::Awake() {
  IndexByKey(data_double, dataSets_double);
  IndexByKey(data_string, dataSets_string);
  IndexByKey(data_object, dataSets_object);
  IndexByKey(data_double_list, dataSets_double_list);
  IndexByKey(data_string_list, dataSets_string_list);
  IndexByKey(data_object_list, dataSets_object_list);
}

double SerializedDataForLua::GetNumber(const std::string& key) const { return Lookup(dataSets_double, key).value_or(0.0); }

std::optional<std::string> SerializedDataForLua::GetString(const std::string& key) const {
  return Lookup(dataSets_string, key);
}

std::shared_ptr<engine::Object> SerializedDataForLua::GetObject(const std::string& key) const {
  return Lookup(dataSets_object, key).value_or(nullptr);
}

std::shared_ptr<std::vector<double>> SerializedDataForLua::GetNumberList(const std::string& key) const {
  return LookupList<std::vector<double>>(dataSets_double_list, key);
}

std::shared_ptr<std::vector<std::string>> SerializedDataForLua::GetStringList(const std::string& key) const {
  return LookupList<std::vector<std::string>>(dataSets_string_list, key);
}

std::shared_ptr<std::vector<std::shared_ptr<engine::Object>>> SerializedDataForLua::GetObjectList(
    const std::string& key) const {
  return LookupList<std::vector<std::shared_ptr<engine::Object>>>(dataSets_object_list, key);
}
