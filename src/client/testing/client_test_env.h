#pragma once
// Test-only: a fresh world on a temporary root, the test build settings loaded, every shell static
// reset before and after each case.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/process_state.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/config/common.h"
#include "client/core/common_variable.h"
#include "client/core/config/platform.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/versions/commons.h"
#include "engine/app/application.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace hx::testing {

inline std::filesystem::path TestSettingsFile() {
  return std::filesystem::path(HX_SOURCE_DIR) / "src/client/testing/testdata/build_settings.json";
}

// Every static of the system, not only the shell's: a case must not see what the one before it left.
inline void ResetShellStatics() { hx::ResetProcessState(); }

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Logged(const std::string& fragment) {
  for (const auto& m : engine::EngineLog::Recent()) {
    if (m.condition.find(fragment) != std::string::npos) return true;
  }
  return false;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellStatics();
    BuildSettings::Load(TestSettingsFile());
    CommonVariable::ResetStatics();
    world_ = std::make_unique<engine::World>();
  }
  void TearDown() override {
    ResetShellStatics();
    world_.reset();
  }

  // A fresh world whose virtual frames are `seconds` long.
  void UseVirtualFrames(double seconds) {
    world_.reset();
    engine::WorldOptions options;
    options.clock = std::make_unique<engine::VirtualClock>(seconds);
    world_ = std::make_unique<engine::World>(std::move(options));
  }

  engine::World& world() { return *world_; }
  engine::Application& app() { return world_->application(); }
  // The data folder (created, owner-only) of the default Linux player.
  std::filesystem::path Data() { return CommonVariable::PersistentDataPath(); }

  std::unique_ptr<engine::World> world_;
};

}  // namespace hx::testing
