#pragma once
// Test only: the platform servers on loopback (configuration replies, error reports, tracking requests) with
// the build's test certificate, and a fixture that makes the entry as the first scene would: an inactive
// "Main" object with GlobalConfig and HxGameEntry, its editor fields set, then activated.

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/ciphers/des_helper.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/manager/resource_manager.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/testing/client_test_env.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/clock.h"
#include "engine/java/java_registry.h"
#include "engine/web/tls_settings.h"
#include "native/host_classes.h"

namespace hx::testing {

inline constexpr const char* kApiHost = "api-example-fish.test";
inline constexpr const char* kStatHost = "stat-example-fish.test";

// A loopback port that refuses connections: bound but never listening, and held for the test's length so no
// other server (of this process or another) can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// The DES text a configuration reply travels as, with the key of the test build settings.
inline std::string EncipheredReply(const std::string& json) {
  return TemplatePlugins::Utility::DESHelper::EncodeString(json, BuildSettings::Get().desStringKey);
}

// The platform API and statistics servers in one: configuration requests get the set answer (or hang until
// the server stops), error reports and tracking requests are recorded.
class PlatformTestServer {
 public:
  PlatformTestServer() : server_(HX_TEST_SERVER_CERT, HX_TEST_SERVER_KEY) {
    server_.Get("/clientupdate/apiindex", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      configTargets_.push_back(req.target);
      arrived_.notify_all();
      if (hang_) arrived_.wait(lock, [this] { return stopping_; });
      res.status = status_;
      res.set_content(reply_, "text/plain");
    });
    server_.Post("/index", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      uploads_.push_back(req.body);
      arrived_.notify_all();
      res.set_content("ok", "text/plain");
    });
    server_.Get("/gametrack", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      tracks_.push_back(req.target);
      arrived_.notify_all();
      res.set_content("{\"status\":1}", "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PlatformTestServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      arrived_.notify_all();
    }
    server_.stop();
    thread_.join();
  }
  PlatformTestServer(const PlatformTestServer&) = delete;
  PlatformTestServer& operator=(const PlatformTestServer&) = delete;

  int port() const { return port_; }

  void SetConfigReply(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(body);
    status_ = status;
  }
  void HangConfig() {
    std::lock_guard lock(mutex_);
    hang_ = true;
  }

  std::vector<std::string> ConfigTargets() { return Copy(configTargets_); }
  std::vector<std::string> Uploads() { return Copy(uploads_); }
  std::vector<std::string> Tracks() { return Copy(tracks_); }

  // Real-time waits for requests that are on their way (bounded, so a fault fails the test instead of hanging).
  bool WaitForConfigs(size_t n) { return WaitFor(configTargets_, n); }
  bool WaitForUploads(size_t n) { return WaitFor(uploads_, n); }
  bool WaitForTracks(size_t n) { return WaitFor(tracks_, n); }

  // The form text of an error report body ("pack=" and the DES text).
  static std::string FormText(const std::string& body) {
    return TemplatePlugins::Utility::DESHelper::DecodeString(body.substr(5), BuildSettings::Get().desStringKey);
  }

 private:
  std::vector<std::string> Copy(const std::vector<std::string>& list) {
    std::lock_guard lock(mutex_);
    return list;
  }
  bool WaitFor(const std::vector<std::string>& list, size_t n) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return list.size() >= n; });
  }

  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string reply_;
  int status_ = 200;
  bool hang_ = false;
  bool stopping_ = false;
  std::vector<std::string> configTargets_;
  std::vector<std::string> uploads_;
  std::vector<std::string> tracks_;
};

class EntryTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterHost({});
  }
  void TearDown() override {
    engine::Web::Reset();
    ShellTest::TearDown();
  }

  void RegisterHost(const native::HostProfile& profile) {
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  }

  // The test build settings with some keys changed (a copy in the world's folder is loaded).
  void EditSettings(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json settings = nlohmann::json::parse(ReadText(TestSettingsFile()));
    edit(settings);
    const auto file = world().root() / "edited_build_settings.json";
    WriteText(file, settings.dump());
    BuildSettings::Load(file);
    CommonVariable::ResetStatics();
  }
  void UseDirectAddress(const std::string& hostAndPort) {
    EditSettings([&](nlohmann::json& s) { s["platformDirectAddress"] = hostAndPort; });
  }

  // The API and statistics hosts answered on these loopback ports, certificates checked against their names.
  void Route(int apiPort, int statPort, std::vector<engine::HostOverride> more = {}) {
    std::vector<engine::HostOverride> overrides = {
        engine::HostOverride{kApiHost, 443, "127.0.0.1", static_cast<uint16_t>(apiPort)},
        engine::HostOverride{kStatHost, 443, "127.0.0.1", static_cast<uint16_t>(statPort)}};
    overrides.insert(overrides.end(), more.begin(), more.end());
    engine::Web::Configure(engine::TlsSettings{HX_TEST_CA_FILE, overrides});
  }

  // Both forms of the API host (domain and direct address) and the statistics host answered on one port.
  void ServeAllFormsOn(int port) {
    UseDirectAddress("127.0.0.1:" + std::to_string(port));
    Route(port, port);
  }

  // The engine's start hook, then the first scene's root object with the entry.
  std::shared_ptr<HxGameEntry> CreateEntry(const std::function<void(HxGameEntry&, GlobalConfig&)>& editor = {},
                                           bool withGlobalConfig = true) {
    HxGameEntry::OnGameStart();
    auto root = world().CreateObject("Main");
    root->SetActive(false);
    auto config = withGlobalConfig ? root->AddComponent<GlobalConfig>() : nullptr;
    auto entry = root->AddComponent<HxGameEntry>();
    entry->strBuildVersion = "1.2.3.4";
    if (editor) editor(*entry, *config);
    root->SetActive(true);
    return entry;
  }

  // The local text table of the current language in the data folder (lower-cased, as dynamic loading reads
  // it), with these rows ("id,text\r\n" each).
  void WriteLocalTexts(const std::string& rows) {
    WriteText(Data() / ("loadresources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".csv"),
              std::string("\xEF\xBB\xBFid,value\r\nint,string\r\n编号,文本\r\n") + rows);
  }

  // The first shader's bundle in the data folder, so the launch screen can open.
  void WriteFirstShader() {
    const std::string shader = "Unlit/Transparent Colored";
    engine::BundleWriter writer(ResourceManager::kFirstShaderPath);
    writer.Add(shader, engine::AssetType::Shader, "", {}, {{"shader", shader}});
    writer.WriteFile(Data() / hx::LowerName(ResourceManager::kFirstShaderPath));
  }

  // The launch and login-background screens' bundles in the package (the first launch's copy resets the
  // data folder), in the shape the demo ships them.
  void WriteStartupScreens() {
    const std::filesystem::path package = app().folders().streamingAssetsPath;
    const auto write = [&](const std::string& bundle, const std::string& asset, const std::string& json) {
      engine::BundleWriter writer(bundle);
      writer.Add(asset, engine::AssetType::Template, asset + ".json", std::vector<uint8_t>(json.begin(), json.end()));
      writer.WriteFile(package / (bundle + ".ast"));
    };
    write("loadresources/dynamic/launch/launchviewsdk", "LaunchViewSDK",
          R"({"name": "LaunchViewSDK", "components": [{"type": "LaunchView"}],
              "children": [{"name": "TxBack", "components": [{"type": "GlivTexture"}]}, {"name": "NdFront"}]})");
    write("loadresources/gui/uiprefabs/loginbgview", "LoginBGView",
          R"({"name": "LoginBGView", "components": [{"type": "LoginBGView"}], "children": [{"name": "LoadNode",
              "children": [{"name": "Label_Progress", "components": [{"type": "GlivLabel"}]},
                           {"name": "Label_Desc", "components": [{"type": "GlivLabel"}]},
                           {"name": "Label_QRB", "components": [{"type": "GlivLabel"}]},
                           {"name": "ProgressBar", "components": [{"type": "GlivProgressBar"}]}]}]})");
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().Step();
  }
  void SetFrameDelta(double seconds) { world().virtualClock()->set_frameDelta(seconds); }
  double Now() const { return world_->time().time; }

  // Frames of the current delta until `done`, giving the network real time between them. False when it
  // never happened within `maxFrames`; without a bound, within 20,000 frames and a minute of real time
  // both, so a loaded machine's slow network cannot run out of frames.
  bool StepUntil(const std::function<bool()>& done, std::optional<int> maxFrames = std::nullopt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const int frames = maxFrames.value_or(20000);
    for (int i = 0; i < frames || (!maxFrames && std::chrono::steady_clock::now() < deadline); ++i) {
      if (done()) return true;
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // The same with time standing still: what the network does in real time costs no frame time, so timed
  // rules are measured on frame time alone.
  bool StepFrozenUntil(const std::function<bool()>& done) {
    const double delta = world().virtualClock()->frameDelta();
    SetFrameDelta(0);
    const bool happened = StepUntil(done);
    SetFrameDelta(delta);
    return happened;
  }
  // Until every task on the shared host has ended (each upload waits for its answer).
  bool StepUntilSharedTasksEnd() {
    return StepUntil([] { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() == 0; });
  }

  native::HostClasses host_;
};

}  // namespace hx::testing
