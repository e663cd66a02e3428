#pragma once
// A text or raw-bytes asset (scripts, tables, configuration). Bytes are shared so a holder never dangles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes)
      : Object(std::move(name)), bytes_(std::make_shared<std::vector<uint8_t>>(std::move(bytes))) {}

  const char* TypeName() const override { return "TextAsset"; }

  std::string text() const { return std::string(bytes_->begin(), bytes_->end()); }
  const std::shared_ptr<std::vector<uint8_t>>& bytes() const { return bytes_; }

 private:
  std::shared_ptr<std::vector<uint8_t>> bytes_;
};

}  // namespace engine
