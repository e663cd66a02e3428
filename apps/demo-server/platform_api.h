#pragma once
// The platform API over HTTPS on loopback: the configuration request ("clientupdate/apiindex"), the
// install and login-view tracking ("gametrack") and the error and funnel uploads ("index"). One server
// answers under every platform host name and the direct address; each request is one log line.

#include <functional>
#include <memory>
#include <string>

#include "certificates.h"
#include "client/core/config/build_settings.h"
#include "demo_config.h"
#include "https_server.h"
#include "request_log.h"

namespace demo {

class PlatformApi {
 public:
  // `loginServer` gives the "host:port" the configuration reply announces (known once the TCP servers
  // listen). Serves on `io`, which the caller runs on one thread.
  PlatformApi(asio::io_context& io, const hx::BuildSettings& settings, const DemoConfig& config,
              const CertificatePaths& certificates, RequestLog& log, std::function<std::string()> loginServer);
  PlatformApi(const PlatformApi&) = delete;
  PlatformApi& operator=(const PlatformApi&) = delete;

  // Listens on 127.0.0.1:port (0: a free port) and returns the port. Throws std::runtime_error when the
  // port cannot be had.
  int Start(int port);
  // On the io context's thread, or once it has stopped.
  void Stop();

  const HttpsServer& server() const { return server_; }

 private:
  HttpResponse Route(const HttpRequest& request);
  HttpResponse Configuration(const HttpRequest& request);
  HttpResponse Tracking(const HttpRequest& request);
  HttpResponse Upload(const HttpRequest& request);
  nlohmann::json Entry(const HttpRequest& request) const;

  const hx::BuildSettings& settings_;
  const DemoConfig& config_;
  RequestLog& log_;
  std::function<std::string()> loginServer_;
  HttpsServer server_;
};

}  // namespace demo
