#pragma once
// The channel's side of the native host: the configuration text, the pay-type query and free-form
// channel actions, in slot order. Implementations may throw; ChannelBridge decides what a failure means.

#include <cstdint>
#include <string>

class ChannelInterface {
 public:
  virtual ~ChannelInterface() = default;

  virtual std::string InitFromNative() = 0;                         // 0: the configuration JSON
  virtual int32_t GetPayType(int32_t platformType) = 0;             // 1
  virtual void DoAction(int32_t actionID, const std::string& param) = 0;  // 2
};
