#pragma once
// The in-app web-view plug-in's component: a native page drawn by the phone above the engine's picture.
// Here it keeps what the system asked of it (initialisation, margins, visibility, loads) in a call log,
// and a test plays the page's scripts with SendPageMessage. Page messages reach the call-back on the main
// thread, at the next frame, as the plug-in delivers them.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace native {

class WebViewObject final : public engine::WenkBehaviour {
 public:
  // Receives every message of the page's scripts (absent when the page posted a null message).
  using PageCallback = std::function<void(const std::optional<std::string>& message)>;

  const char* TypeName() const override { return "WebViewObject"; }

  void Init(PageCallback callback);
  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetVisibility(bool visible);
  void LoadURL(const std::string& url);

  // --- For tests and the player.
  // "Init", "SetMargins(l,t,r,b)", "SetVisibility(true)", "LoadURL(url)" in call order.
  const std::vector<std::string>& calls() const { return calls_; }
  bool visible() const { return visible_; }
  const std::optional<std::string>& url() const { return url_; }
  struct Margins {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
  };
  const Margins& margins() const { return margins_; }

  // The page posts a message (from any thread); false when there is no world to deliver it in.
  bool SendPageMessage(std::optional<std::string> message);

 private:
  void Deliver(const std::optional<std::string>& message);

  PageCallback callback_;
  std::vector<std::string> calls_;
  bool visible_ = false;
  std::optional<std::string> url_;
  Margins margins_;
};

}  // namespace native
