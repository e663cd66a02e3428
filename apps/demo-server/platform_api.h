#pragma once
// The platform API over HTTPS on loopback: the configuration request ("clientupdate/apiindex"), the
// install and login-view tracking ("gametrack") and the error and funnel uploads ("index"). One server
// answers under every platform host name and the direct address; each request is one log line.

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "certificates.h"
#include "client/core/config/build_settings.h"
#include "demo_config.h"
#include "request_log.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace demo {

class PlatformApi {
 public:
  // `loginServer` gives the "host:port" the configuration reply announces (known once the TCP servers
  // listen).
  PlatformApi(const hx::BuildSettings& settings, const DemoConfig& config, const CertificatePaths& certificates,
              RequestLog& log, std::function<std::string()> loginServer);
  ~PlatformApi();
  PlatformApi(const PlatformApi&) = delete;
  PlatformApi& operator=(const PlatformApi&) = delete;

  // Binds 127.0.0.1:port (0: a free port) and serves on a thread of its own; returns the port. Throws
  // std::runtime_error when the port cannot be had.
  int Start(int port);
  void Stop();

 private:
  void Configuration(const httplib::Request& request, httplib::Response& response);
  void Tracking(const httplib::Request& request, httplib::Response& response);
  void Upload(const httplib::Request& request, httplib::Response& response);
  nlohmann::json Entry(const httplib::Request& request) const;

  const hx::BuildSettings& settings_;
  const DemoConfig& config_;
  RequestLog& log_;
  std::function<std::string()> loginServer_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
};

}  // namespace demo
