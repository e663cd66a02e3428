#pragma once
// Test only: a fresh world set up for the hot update (dynamic loading on, client version 1.02.3.4, short
// download time-outs and back-off), the scheduler ticked every frame, a receiver for "CallBackLogin", an
// update-server tree written to disk, and a frame loop that runs until something happened.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/crypto/digest.h"
#include "engine/text/hex.h"
#include "client/core/scheduler/update_manager.h"
#include "client/core/versions/commons.h"
#include "client/testing/client_test_env.h"
#include "client/testing/update_stand_ins.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/download/download_settings.h"
#include "client/update/support/update_hooks.h"
#include "engine/core/world.h"
#include "engine/web/tls_settings.h"

namespace hx::testing {

inline std::string Md5Hex(const std::string& content) {
  namespace C = TemplatePlugins::Utility::Crypto;
  return engine::hex::Encode(C::Digest::Md5(std::string_view(content)));
}

// The platform folder of an update server: files plus the two lists.
struct ServerTree {
  std::filesystem::path folder;  // .../res/StandaloneWindows
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> versionCodes;  // path → fourth field ("v12"); absent: none

  std::string ListText() const {
    std::string list;
    for (const auto& [path, content] : files) {
      list += path + "=" + Md5Hex(content) + "=" + std::to_string(content.size());
      if (auto it = versionCodes.find(path); it != versionCodes.end()) list += "=" + it->second;
      list += "\n";
    }
    return list;
  }
  void Write(const std::string& pList = "") const {
    std::filesystem::remove_all(folder);
    for (const auto& [path, content] : files) WriteText(folder / path, content);
    WriteText(folder / "filelist.config", ListText());
    WriteText(folder / "pfilelist.config", pList);
  }
};

// The local list the client keeps, for a set of files it holds.
inline std::string LocalListOf(const std::map<std::string, std::string>& files) {
  std::string list;
  for (const auto& [path, content] : files) list += path + "=" + Md5Hex(content) + "=" + std::to_string(content.size()) + "\r\n";
  return list;
}

class HotUpdateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    BaseConfig::dynamicLoad = true;
    Commons::set_version("1.02.3.4");
    DownloadSettings settings = DownloadSettings::Current();
    settings.readTimeout = std::chrono::milliseconds(1500);
    settings.connectTimeout = std::chrono::milliseconds(3000);
    settings.retryBackoffBase = std::chrono::milliseconds(1);
    settings.retryBackoffCap = std::chrono::milliseconds(4);
    settings.maxAttempts = 4;
    DownloadSettings::Set(settings);
    QuietHooks();
    world().CreateObject("Scheduler")->AddComponent<SchedulerTicker>();
    receiverObject_ = world().CreateObject("Entry");
    receiver_ = receiverObject_->AddComponent<LoginReceiver>();
  }

  // Steps go nowhere (no funnel uploads from the tests), the channel shows no file names and dialogs wait
  // as pending prompts for the test to answer.
  static void QuietHooks() {
    UpdateHooks::HoldPrompts();
    UpdateHooks::TriggerStep = [](int32_t) {};
    UpdateHooks::JavaTriggerStep = [](int32_t) {};
    UpdateHooks::LoadDetail = [] { return false; };
  }

  std::shared_ptr<DynamicUpdateInfo> Reply(const std::string& version, const std::string& resurl) {
    auto info = std::make_shared<DynamicUpdateInfo>();
    info->set_serverStatus(1);
    info->version = version;
    info->resurl = resurl;
    info->sMainSiteResUrl = "";
    info->appurl = "";
    return info;
  }

  // Steps frames (the virtual clock moves 1/60 s each) until `done`, for at most `limit` of real time.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // The controller on "updateVersion" with the copier's signal already given; runs to "CallBackLogin"
  // or a prompt.
  bool RunUpdate(const std::shared_ptr<DynamicUpdateInfo>& info) {
    DynamicDownload::StartDownload(receiverObject_, "CallBackLogin", info);
    DynamicDownload::responseState = DynamicDownload::STATE::COPY_END;
    return RunUntil([&] { return receiver_->calls > 0 || !UpdateHooks::PendingPrompts().empty(); });
  }

  std::shared_ptr<engine::SceneObject> receiverObject_;
  std::shared_ptr<LoginReceiver> receiver_;
};

}  // namespace hx::testing
