/*
 * Stores what each request asks for and adds an entry to a call log. Page messages travel the
 * other way: SendPageMessage queues a task for the main thread, and that task calls Deliver, which
 * hands the text to the callback given to Init.
 */
#include "native/web_view_object.h"

#include <memory>

#include "engine/core/world.h"

namespace native {

void WebViewObject::Init(PageCallback callback) {
  callback_ = std::move(callback);
  calls_.push_back("Init");
}

void WebViewObject::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  margins_ = Margins{left, top, right, bottom};
  calls_.push_back("SetMargins(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) +
                   "," + std::to_string(bottom) + ")");
}

void WebViewObject::SetVisibility(bool visible) {
  visible_ = visible;
  calls_.push_back(visible ? "SetVisibility(true)" : "SetVisibility(false)");
}

void WebViewObject::LoadURL(const std::string& url) {
  url_ = url;
  calls_.push_back("LoadURL(" + url + ")");
}

bool WebViewObject::SendPageMessage(std::optional<std::string> message) {
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return false;
  // Weakly held: a page message that arrives after the view is gone goes nowhere.
  std::weak_ptr<WebViewObject> self = SharedAs<WebViewObject>();
  world->PostToMainThread([self, message = std::move(message)] {
    // lock() fails once the last shared owner is gone; Alive also turns away a component that is
    // still referenced but no longer alive to the engine.
    if (auto view = self.lock(); view && engine::Alive(view)) view->Deliver(message);
  });
  return true;
}

void WebViewObject::Deliver(const std::optional<std::string>& message) {
  // A message that arrives before Init has set a callback is dropped.
  if (callback_) callback_(message);
}

}  // namespace native
