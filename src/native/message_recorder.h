#pragma once
// A component that records the named messages reaching its scene object: what the host's answers look
// like from the game's side ("OnOk", "_Callback({...})"), for tests and diagnosis.

#include <any>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace native {

class MessageRecorder : public engine::WenkBehaviour {
 public:
  // Records `name`, with its text argument in parentheses when it has one.
  void Listen(const std::string& name) {
    RegisterMessage(name, [this, name](const std::any& argument) {
      const auto* text = std::any_cast<std::string>(&argument);
      received.push_back(text ? name + "(" + *text + ")" : name);
    });
  }
  std::vector<std::string> received;
};

}  // namespace native
