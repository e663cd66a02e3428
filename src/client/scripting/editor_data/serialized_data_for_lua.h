#pragma once
// Editor-set values the scripts look up by key: numbers, texts, object references and lists of them.
// The lookup maps are built once, at creation; later changes to the lists are not seen.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

template <typename V>
struct SerializedData {
  std::string dataKey;
  V value;
};
using SerializedData_Double = SerializedData<double>;
using SerializedData_String = SerializedData<std::string>;
using SerializedData_Object = SerializedData<std::shared_ptr<engine::Object>>;
using SerializedData_DoubleList = SerializedData<std::shared_ptr<std::vector<double>>>;
using SerializedData_StringList = SerializedData<std::shared_ptr<std::vector<std::string>>>;
using SerializedData_ObjectList = SerializedData<std::shared_ptr<std::vector<std::shared_ptr<engine::Object>>>>;

class SerializedDataForLua final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "SerializedDataForLua"; }

  std::vector<SerializedData_Double> data_double;
  std::vector<SerializedData_String> data_string;
  std::vector<SerializedData_Object> data_object;
  std::vector<SerializedData_DoubleList> data_double_list;
  std::vector<SerializedData_StringList> data_string_list;
  std::vector<SerializedData_ObjectList> data_object_list;

  double GetNumber(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;
  std::shared_ptr<engine::Object> GetObject(const std::string& key) const;
  // Lists are handed out as stored; an absent key gives a new empty list.
  std::shared_ptr<std::vector<double>> GetNumberList(const std::string& key) const;
  std::shared_ptr<std::vector<std::string>> GetStringList(const std::string& key) const;
  std::shared_ptr<std::vector<std::shared_ptr<engine::Object>>> GetObjectList(const std::string& key) const;

 protected:
  void Awake() override;

 private:
  template <typename V>
  using Map = std::unordered_map<std::string, V>;
  Map<double> dataSets_double;
  Map<std::string> dataSets_string;
  Map<std::shared_ptr<engine::Object>> dataSets_object;
  Map<std::shared_ptr<std::vector<double>>> dataSets_double_list;
  Map<std::shared_ptr<std::vector<std::string>>> dataSets_string_list;
  Map<std::shared_ptr<std::vector<std::shared_ptr<engine::Object>>>> dataSets_object_list;
};
