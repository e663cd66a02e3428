// Test driver: one start of the game's hot update in a process of its own, on a data folder that outlives
// it, so a test can kill it at any moment and start it again.
//
//   hx_update_driver ROOT CA_FILE PORT VERSION [KILL_AT]
//
// ROOT holds the app's folders; the update server is "update.hx.test" answered on 127.0.0.1:PORT. Exits 0
// once "CallBackLogin" arrived, 1 when it did not within 120 s. With KILL_AT the process kills itself in
// the pass that puts the update in place, once KILL_AT files have replaced their targets (0: right after
// the journal is written).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/scheduler/update_manager.h"
#include "client/core/versions/commons.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/process_state.h"
#include "client/testing/update_stand_ins.h"
#include "client/update/apply/staged_update.h"
#include "client/update/controller/dynamic_download.h"
#include "engine/core/world.h"
#include "engine/web/tls_settings.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: hx_update_driver ROOT CA_FILE PORT VERSION [KILL_AT]\n");
    return 2;
  }
  hx::ResetProcessState();
  hx::BuildSettings::Load(std::string(HX_SOURCE_DIR) + "/src/client/testing/testdata/build_settings.json");
  CommonVariable::ResetStatics();
  engine::WorldOptions options;
  options.root = argv[1];
  engine::World world(std::move(options));
  engine::Web::Configure(engine::TlsSettings{argv[2], {{"update.hx.test", 443, "127.0.0.1", static_cast<uint16_t>(std::atoi(argv[3]))}}});

  BaseConfig::dynamicLoad = true;
  UserLostAnalysis::isActive = false;  // no funnel uploads from a test run
  BaseConfig::isFirstLaunch = false;
  if (argc == 6) {
    const size_t killAt = std::strtoul(argv[5], nullptr, 10);
    StagedUpdate::onStep = [killAt](size_t replaced) {
      if (replaced == killAt) ::raise(SIGKILL);
    };
  }
  // As the entry starts: a pass cut short is finished before the version is read.
  StagedUpdate::CompletePending(CommonVariable::PersistentDataPath());
  Commons::LoadVersion("1.02.3.4");
  world.CreateObject("Scheduler")->AddComponent<hx::testing::SchedulerTicker>();
  auto entryObject = world.CreateObject("Entry");
  auto entry = entryObject->AddComponent<hx::testing::LoginReceiver>();
  auto info = std::make_shared<DynamicUpdateInfo>();
  info->set_serverStatus(1);
  info->version = argv[4];
  info->resurl = "https://update.hx.test/res/";
  DynamicDownload::StartDownload(entryObject, "CallBackLogin", info);
  DynamicDownload::responseState = DynamicDownload::STATE::COPY_END;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (entry->calls == 0 && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::printf("%s %s\n", entry->calls > 0 ? "login" : "timeout", Commons::version().c_str());
  hx::ResetProcessState();
  return entry->calls > 0 ? 0 : 1;
}
