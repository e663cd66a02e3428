/*
 * Loads the settings and config, then runs three frame servers and the HTTP API on one io context
 * with one thread behind it. Start binds the ports, starts that thread, and then writes the client
 * settings, a log line and the ready file. ports_ is filled before the thread runs, and the
 * servers read it later through callbacks. Stop is the way down for the destructor and for a
 * failed Start alike, and it can be called again without effect.
 */
#include "demo_servers.h"

#include <asio.hpp>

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

// The guard counts as outstanding work, so run() does not return while no handler is pending. It
// is made from the context and so must be declared after it.
struct DemoServers::Io {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
};

CertificatePaths DemoServers::EnsureCertificates(const ServerOptions& options) {
  return Certificates::Ensure(options.work / "certs", ServedHosts(ReadSettings(options.settings)));
}

// These run in the order the header declares the members: the certificates need the hosts from
// settings_.
DemoServers::DemoServers(const ServerOptions& options)
    : options_(options),
      settings_(ReadSettings(options.settings)),
      config_(DemoConfig::Load(options.config)),
      certificates_(Certificates::Ensure(options.work / "certs", ServedHosts(settings_))),
      log_(options.work / "requests.jsonl"),  // the certificates made the work folder
      io_(std::make_unique<Io>()) {}

DemoServers::~DemoServers() { Stop(); }

ListeningPorts DemoServers::Start() {
  const std::string host = "127.0.0.1:";
  // Reads ports_ when called, not here, where the game and chat ports are not bound yet. The host
  // is captured by copy because the callbacks outlive Start.
  auto addresses = [this, host] {
    return Conversation::Addresses{host + std::to_string(ports_.game), host + std::to_string(ports_.chat)};
  };
  asio::io_context& io = io_->context;
  auto server = [&](ServerRole role) {
    return std::make_unique<FrameServer>(io, role, log_, settings_.scrambler, addresses, options_.silent == role);
  };
  login_ = server(ServerRole::Login);
  game_ = server(ServerRole::Game);
  chat_ = server(ServerRole::Chat);
  api_ = std::make_unique<PlatformApi>(io, settings_, config_, certificates_, log_,
                                       [this, host] { return host + std::to_string(ports_.login); });
  try {
    // Every port is taken before the io thread runs, so nothing is served while a later port fails.
    ports_.login = login_->Start(options_.loginPort);
    ports_.game = game_->Start(options_.gamePort);
    ports_.chat = chat_->Start(options_.chatPort);
    ports_.platform = api_->Start(options_.platformPort);
    ioThread_ = std::thread([this] { io_->context.run(); });
    started_ = true;
  } catch (...) {
    // started_ is still false here, so Stop skips the io thread and just destroys the servers,
    // closing the ports already taken.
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
  // Comes last, so that whoever finds the ready file also finds the client settings and listening
  // ports.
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
  // Written under another name in the same folder and then renamed, so a polling reader finds no
  // file or a whole one, not half of the JSON.
  const auto temporary = readyFile().string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << ready.dump(2) << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, readyFile());
}

size_t DemoServers::openConnections() const {
  size_t open = 0;
  // The pointers are null before Start and after Stop; they count as 0.
  for (const auto* server : {login_.get(), game_.get(), chat_.get()}) open += server ? server->openConnections() : 0;
  return open + (api_ ? api_->server().openConnections() : 0);
}

void DemoServers::Stop() {
  if (started_) {
    // The servers belong to the io thread: close them there, then let it run out.
    std::promise<void> closed;
    // Capturing by reference works because Stop waits below until this has run. For the same
    // reason Stop must not be called on the io thread, where the wait would block the thread that
    // has to run it.
    asio::post(io_->context, [&] {
      for (auto* server : {login_.get(), game_.get(), chat_.get()}) server->Stop();
      api_->Stop();
      closed.set_value();
    });
    closed.get_future().wait();
    io_->work.reset();
    // Makes run() return without serving handlers still queued, such as the aborted reads of the
    // closed sockets.
    io_->context.stop();
    ioThread_.join();
    started_ = false;
    log_.Write({{"kind", "server"}, {"event", "stopped"}});
  }
  // Destroyed after the join, when no handler can be using them.
  login_.reset();
  game_.reset();
  chat_.reset();
  api_.reset();
}

}  // namespace demo
