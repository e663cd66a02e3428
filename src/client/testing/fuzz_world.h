#pragma once
// Test-only: what the system's fuzz targets start from, made once per process: every static reset, the
// test build settings loaded, and one world.

#include <filesystem>
#include <memory>

#include "client/core/common_variable.h"
#include "client/core/config/build_settings.h"
#include "client/process_state.h"
#include "engine/core/world.h"

namespace hx::testing {

inline engine::World& FuzzWorld() {
  static const std::unique_ptr<engine::World> world = [] {
    hx::ResetProcessState();
    hx::BuildSettings::Load(std::filesystem::path(HX_SOURCE_DIR) / "src/client/testing/testdata/build_settings.json");
    CommonVariable::ResetStatics();
    return std::make_unique<engine::World>();
  }();
  return *world;
}

}  // namespace hx::testing
