/*
 * Forwards the channel operations to one Java object held in `bridge`. Failure to create it is
 * caught in the constructor and leaves the pointer empty, which each operation tests first;
 * exceptions from later calls are not caught here and reach the caller.
 */
#include "client/platform/channel/channel_android.h"

#include <exception>

#include "client/platform/device/native_failure.h"
#include "engine/log/engine_log.h"

ChannelAndroid::ChannelAndroid() {
  try {
    bridge = engine::java::JavaObject::Create(kJavaClass);
  } catch (const std::exception& e) {
    engine::EngineLog::Write(engine::LogType::Log, e.what(), hx::NativeFailureTrace(&e));
    bridge.reset();
  }
}

std::string ChannelAndroid::InitFromNative() {
  return bridge ? bridge->Call<std::string>("GetPkgChannelConfig") : std::string();
}

int32_t ChannelAndroid::GetPayType(int32_t platformType) {
  return bridge ? bridge->Call<int32_t>("GetPayType", platformType) : 1;
}

void ChannelAndroid::DoAction(int32_t actionID, const std::string& param) {
  if (bridge) bridge->Call("DoAction", actionID, param);
}
