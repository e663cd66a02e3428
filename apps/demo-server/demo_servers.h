#pragma once
// Everything the demo serves, started and stopped as one: the platform API and the login, game and
// chat servers, their request log and the files that tell a client how to reach them.

#include <filesystem>
#include <memory>
#include <thread>

#include "certificates.h"
#include "client/core/config/build_settings.h"
#include "demo_config.h"
#include "frame_server.h"
#include "platform_api.h"
#include "request_log.h"
#include "server_options.h"

namespace demo {

struct ListeningPorts {
  int platform = 0;
  int login = 0;
  int game = 0;
  int chat = 0;
};

class DemoServers {
 public:
  // Reads the settings and the config, makes the certificates; listens on nothing yet.
  explicit DemoServers(const ServerOptions& options);
  ~DemoServers();
  DemoServers(const DemoServers&) = delete;
  DemoServers& operator=(const DemoServers&) = delete;

  // Listens on every port, then writes the client settings and, last, "servers.json". Throws
  // std::runtime_error naming the server and port that could not listen; nothing stays open then.
  ListeningPorts Start();
  void Stop();

  const CertificatePaths& certificates() const { return certificates_; }
  // Connections open now, over every server (any thread; for the load tests).
  size_t openConnections() const;
  std::filesystem::path logFile() const { return options_.work / "requests.jsonl"; }
  std::filesystem::path clientSettingsFile() const { return options_.work / "client_settings.json"; }
  std::filesystem::path readyFile() const { return options_.work / "servers.json"; }

  // The certificates alone, for the update server that is started before these servers.
  static CertificatePaths EnsureCertificates(const ServerOptions& options);

 private:
  void WriteReadyFile() const;

  ServerOptions options_;
  hx::BuildSettings settings_;
  DemoConfig config_;
  CertificatePaths certificates_;
  RequestLog log_;
  ListeningPorts ports_;
  // Every server runs on this one io context, on ioThread_.
  struct Io;
  std::unique_ptr<Io> io_;
  std::unique_ptr<FrameServer> login_, game_, chat_;
  std::unique_ptr<PlatformApi> api_;
  std::thread ioThread_;
  bool started_ = false;
};

}  // namespace demo
