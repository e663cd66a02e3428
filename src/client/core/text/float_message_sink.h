#pragma once
// Where the input validators show their floating notice. The UI layer sets the handler to its
// floating-message manager (ordinary kind); until then a notice goes nowhere.

#include <functional>
#include <string>

namespace hx {

class FloatMessageSink {
 public:
  static void Show(const std::string& text) {
    if (handler) handler(text);
  }
  static inline std::function<void(const std::string&)> handler;
  static void ResetStatics() { handler = nullptr; }
};

}  // namespace hx
