#pragma once
// A plain data record: a JSON value shipped in a bundle (settings, tables in JSON form).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class DataRecord final : public Object {
 public:
  DataRecord(std::string name, nlohmann::json data) : Object(std::move(name)), data_(std::move(data)) {}

  const char* TypeName() const override { return "DataRecord"; }
  const nlohmann::json& data() const { return data_; }

 private:
  nlohmann::json data_;
};

}  // namespace engine
