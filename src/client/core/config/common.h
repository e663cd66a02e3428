#pragma once
// The channel-based token id and the scene helper to empty an object of its children.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class Common {
 public:
  static constexpr uint32_t kTokeIdNotRequested = 4294967295u;
  static inline uint32_t tokeId = kTokeIdNotRequested;

  // The channel id of the channel configuration (ChannelBridge's ChannelID), installed by the system's
  // wiring: the configuration lives in a subsystem above the foundation.
  static inline std::function<uint32_t()> channelID;
  // Takes the channel id of the channel configuration. Throws std::logic_error when none is installed.
  static void RequestTokeId();
  static bool IsTokeIdInit() { return tokeId != kTokeIdNotRequested; }
  // Throws std::runtime_error "GetTokeId ----- is not inited yet!!!" before RequestTokeId.
  static uint32_t GetTokeId();

  // Destroys every child (at the end of the frame) and detaches them all at once, so the object has
  // no children right away. Nothing for an absent object.
  static void ClearChildren(const std::shared_ptr<engine::SceneObject>& obj);
  static void ClearChildren(const std::shared_ptr<engine::Transform>& transform);

  static void ResetStatics() {
    tokeId = kTokeIdNotRequested;
    channelID = nullptr;
  }
};

class CurrencyMax {
 public:
  static constexpr int64_t MAX_GOLD = 999999999;
  static constexpr int64_t MAX_LOTTERY = 999999999;
};
