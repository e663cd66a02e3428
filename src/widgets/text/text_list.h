#pragma once
// A text list: paragraphs added one by one to a label, keeping the last `paragraphHistory` of them.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace widgets {

class Label;

class TextList final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivTextList"; }

  std::shared_ptr<Label> textLabel;
  int32_t paragraphHistory = 100;

  void Add(const std::string& text);
  void Clear();
  size_t paragraphCount() const { return paragraphs_.size(); }

 private:
  void Show();
  std::deque<std::string> paragraphs_;
};

}  // namespace widgets
