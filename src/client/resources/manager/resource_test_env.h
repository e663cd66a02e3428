#pragma once
// Test-only: real bundles written into the data folder as the packer lays them out (lower-cased paths,
// header first), their ".dp" dependency files, and a frame pump for the loader's tasks. The bundle reads
// and file requests finish on real threads, so the pump gives them real time between frames and waits on
// the condition it is given, with a wall-clock deadline only as a guard against a hang.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/manager/coroutine_param.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/resource_manager.h"
#include "client/testing/client_test_env.h"
#include "engine/bundles/bundle_writer.h"

namespace hx::testing {

inline std::vector<uint8_t> DependencyFileBytes(const DependencyGroups& groups) {
  std::vector<uint8_t> out;
  auto int16 = [&](int16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
  };
  int16(static_cast<int16_t>(groups.size()));
  for (const auto& group : groups) {
    int16(static_cast<int16_t>(group.size()));
    for (const auto& name : group) {
      size_t length = name.size();
      do {
        uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) b |= 0x80;
        out.push_back(b);
      } while (length != 0);
      out.insert(out.end(), name.begin(), name.end());
    }
  }
  return out;
}

class ResourceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    BaseConfig::dynamicLoad = true;
  }

  ResourceManager& rm() { return ResourceManager::GetInstance(); }

  // The package's asset folder, read when the data folder has no copy.
  std::filesystem::path Package() { return app().ResolvePackagePath(CommonVariable::AssetBundleLoadPath()); }

  // A bundle at its bundle path ("LoadResources/GUI/A.ast" or a dependency path), stored lower-cased in the
  // data folder (or the package).
  void WriteBundle(const std::string& bundlePath, const engine::BundleWriter& writer, bool inPackage = false) {
    writer.WriteFile((inPackage ? Package() : Data()) / hx::LowerName(bundlePath));
  }
  void WriteTemplate(const std::string& bundlePath, const std::string& assetName,
                     nlohmann::json tree = nlohmann::json::object()) {
    if (!tree.contains("name")) tree["name"] = assetName;
    const std::string text = tree.dump();
    engine::BundleWriter writer(bundlePath);
    writer.Add(assetName, engine::AssetType::Template, "t.json", std::vector<uint8_t>(text.begin(), text.end()));
    WriteBundle(bundlePath, writer);
  }
  // The bundle's own name is its path unless given: two copies of one bundle need two names to be loaded at once.
  void WriteText(const std::string& bundlePath, const std::string& assetName, bool inPackage = false,
                 const std::string& bundleName = {}) {
    engine::BundleWriter writer(bundleName.empty() ? bundlePath : bundleName);
    writer.Add(assetName, engine::AssetType::Text, "a.txt", {'o', 'k'});
    WriteBundle(bundlePath, writer, inPackage);
  }
  void WriteClip(const std::string& bundlePath, const std::string& clipName, int32_t milliseconds = 1000) {
    engine::BundleWriter writer(bundlePath);
    writer.Add(clipName, engine::AssetType::AudioClip, "c.ogg", {1, 2, 3},
               {{"frequency", 1000}, {"channels", 1}, {"samples", milliseconds}});
    WriteBundle(bundlePath, writer);
  }
  void WriteShader(const std::string& bundlePath, const std::string& shaderName) {
    engine::BundleWriter writer(bundlePath);
    writer.Add(shaderName, engine::AssetType::Shader, "", {}, {{"shader", shaderName}});
    WriteBundle(bundlePath, writer);
  }
  void WriteDeps(const std::string& bundlePath, const std::vector<uint8_t>& bytes) {
    hx::testing::WriteText(Data() / hx::LowerName(bundlePath + ".dp"), std::string(bytes.begin(), bytes.end()));
  }
  void WriteDeps(const std::string& bundlePath, const DependencyGroups& groups) {
    WriteDeps(bundlePath, DependencyFileBytes(groups));
  }

  // A request task on the common host, as the scripts' loads run.
  std::shared_ptr<engine::Coroutine> Start(engine::Task task) {
    return CommonsTaskHosts::StartCoroutine(std::move(task));
  }
  std::shared_ptr<engine::Coroutine> Load(const std::string& name, std::shared_ptr<CoroutineParam> param,
                                          bool bInitialize = false, bool bInitializeGame = false) {
    return Start(rm().LoadResource(name, std::move(param), false, bInitialize, bInitializeGame, true, ""));
  }

  // Steps frames until `done` holds, calling `eachFrame` after every frame.
  bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world().Step();
      if (eachFrame) eachFrame();
      if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
  bool PumpUntilDone(const std::vector<std::shared_ptr<engine::Coroutine>>& tasks,
                     const std::function<void()>& eachFrame = {}) {
    return PumpUntil(
        [&] {
          for (const auto& t : tasks) {
            if (!t->isDone()) return false;
          }
          return true;
        },
        eachFrame);
  }

  std::shared_ptr<ResLoadInfo> Entry(const std::string& bundlePath) {
    auto it = rm().mDictLoaded.find(bundlePath);
    return it == rm().mDictLoaded.end() ? nullptr : it->second;
  }

  // Moves the virtual clock to `seconds` after the entry's last use.
  void IdleFor(const ResLoadInfo& entry, double seconds) {
    auto* clock = world().virtualClock();
    clock->Advance(entry.fLastUse + seconds - clock->Now());
  }
};

}  // namespace hx::testing
