#pragma once
// Editor-set arrays of numbers, texts and engine objects for the scripts, which read them and may replace
// them; no native code looks inside. The arrays cross to the scripts as live lists.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

class LuaSerializeField final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override;

  std::shared_ptr<std::vector<double>> SerializeFiled_Double = std::make_shared<std::vector<double>>();
  std::shared_ptr<std::vector<std::string>> SerializeFiled_String = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::vector<std::shared_ptr<engine::Object>>> SerializeFiled_Object =
      std::make_shared<std::vector<std::shared_ptr<engine::Object>>>();
};
