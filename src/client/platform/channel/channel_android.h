#pragma once
// The channel configuration on the Android host, from the host's Java class "varlin.utils.DeviceUtil"
// (the class of the device services). The Java object is made once, here; when that fails its stack
// trace goes to the engine log, `bridge` stays absent and every operation answers its default.

#include <memory>

#include "client/platform/channel/channel_interface.h"
#include "engine/java/java_object.h"

class ChannelAndroid final : public ChannelInterface {
 public:
  static constexpr const char* kJavaClass = "varlin.utils.DeviceUtil";

  ChannelAndroid();

  std::shared_ptr<engine::java::JavaObject> bridge;

  // "" without the Java object.
  std::string InitFromNative() override;
  // 1 without the Java object.
  int32_t GetPayType(int32_t platformType) override;
  void DoAction(int32_t actionID, const std::string& param) override;
};
