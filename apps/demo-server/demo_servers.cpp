#include "demo_servers.h"

#include <fstream>
#include <future>
#include <stdexcept>

#include <unistd.h>

#include "client_settings.h"

namespace demo {
namespace {

hx::BuildSettings ReadSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("build settings " + file.string() + " cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return hx::BuildSettings::Parse(text, file.string());
}

}  // namespace

CertificatePaths DemoServers::EnsureCertificates(const ServerOptions& options) {
  return Certificates::Ensure(options.work / "certs", ServedHosts(ReadSettings(options.settings)));
}

DemoServers::DemoServers(const ServerOptions& options)
    : options_(options),
      settings_(ReadSettings(options.settings)),
      config_(DemoConfig::Load(options.config)),
      certificates_(Certificates::Ensure(options.work / "certs", ServedHosts(settings_))),
      log_(options.work / "requests.jsonl") {}  // the certificates made the work folder

DemoServers::~DemoServers() { Stop(); }

ListeningPorts DemoServers::Start() {
  const std::string host = "127.0.0.1:";
  auto addresses = [this, host] {
    return Conversation::Addresses{host + std::to_string(ports_.game), host + std::to_string(ports_.chat)};
  };
  login_ = std::make_unique<FrameServer>(io_, ServerRole::Login, log_, settings_.scrambler, addresses);
  game_ = std::make_unique<FrameServer>(io_, ServerRole::Game, log_, settings_.scrambler, addresses);
  chat_ = std::make_unique<FrameServer>(io_, ServerRole::Chat, log_, settings_.scrambler, addresses);
  api_ = std::make_unique<PlatformApi>(settings_, config_, certificates_, log_,
                                       [this, host] { return host + std::to_string(ports_.login); });
  try {
    ports_.login = login_->Start(options_.loginPort);
    ports_.game = game_->Start(options_.gamePort);
    ports_.chat = chat_->Start(options_.chatPort);
    ioThread_ = std::thread([this] { io_.run(); });
    started_ = true;
    ports_.platform = api_->Start(options_.platformPort);
  } catch (...) {
    Stop();
    throw;
  }
  ClientSettings::Write(options_.settings, clientSettingsFile(), certificates_.caCertificate,
                        ClientSettingsPorts{ports_.platform, options_.updatePort});
  log_.Write({{"kind", "server"},
              {"event", "listening"},
              {"platform", ports_.platform},
              {"login", ports_.login},
              {"game", ports_.game},
              {"chat", ports_.chat}});
  WriteReadyFile();
  return ports_;
}

void DemoServers::WriteReadyFile() const {
  const nlohmann::json ready = {{"pid", ::getpid()},
                                {"platform", ports_.platform},
                                {"login", ports_.login},
                                {"game", ports_.game},
                                {"chat", ports_.chat},
                                {"update", options_.updatePort},
                                {"ca", std::filesystem::absolute(certificates_.caCertificate).string()},
                                {"log", std::filesystem::absolute(logFile()).string()},
                                {"clientSettings", std::filesystem::absolute(clientSettingsFile()).string()}};
  const auto temporary = readyFile().string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << ready.dump(2) << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, readyFile());
}

void DemoServers::Stop() {
  if (api_) api_->Stop();
  if (started_) {
    // The TCP servers belong to the io thread: close them there, then let it run out.
    std::promise<void> closed;
    asio::post(io_, [&] {
      for (auto* server : {login_.get(), game_.get(), chat_.get()}) server->Stop();
      closed.set_value();
    });
    closed.get_future().wait();
    work_.reset();
    io_.stop();
    ioThread_.join();
    started_ = false;
    log_.Write({{"kind", "server"}, {"event", "stopped"}});
  }
  login_.reset();
  game_.reset();
  chat_.reset();
  api_.reset();
}

}  // namespace demo
