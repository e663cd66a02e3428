#pragma once
// Test-only: a fresh world on the virtual clock in a fixed time zone (UTC+8, no daylight saving), the
// simulated host's classes registered, and every static of the device bridge reset around each case.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/device/local_date_time.h"
#include "client/platform/device/photo_handle.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/log/log_manager.h"
#include "client/testing/client_test_env.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/log/engine_log.h"
#include "native/host_classes.h"

namespace hx::testing {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
    ResetStatics();
    hx::BuildSettings::Load(TestSettingsFile());
    StartWorld(LocalDateTime(2026, 3, 10, 9, 0, 0));
  }
  void TearDown() override {
    ResetStatics();
    world_.reset();
    if (savedTz_) ::setenv("TZ", savedTz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

  static void ResetStatics() {
    CS::DeviceInterface::ResetStatics();
    hx::BuildSettings::ResetStatics();
    DeviceCallBackManager::ResetStatics();
    BaseConfig::ResetStatics();
    engine::java::Registry::ResetStatics();
    TemplatePlugins::Log::LogManager::ResetStatics();
    engine::EngineLog::Reset();
  }

  // A new world whose clock reads `now` (local time) before its first frame.
  void StartWorld(const LocalDateTime& now, double frameDelta = 1.0 / 60.0) {
    world_.reset();
    engine::WorldOptions options;
    options.clock = std::make_unique<engine::VirtualClock>(frameDelta, now.ToTimePoint());
    world_ = std::make_unique<engine::World>(std::move(options));
  }

  native::HostClasses RegisterHost(native::HostProfile profile = {}) {
    return native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  }

  static std::vector<engine::LogMessage> Logged(engine::LogType type) {
    std::vector<engine::LogMessage> found;
    for (auto& m : engine::EngineLog::Recent()) {
      if (m.type == type) found.push_back(m);
    }
    return found;
  }

  std::unique_ptr<engine::World> world_;
  std::optional<std::string> savedTz_;
};

}  // namespace hx::testing
