#include "platform_api.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "config_reply.h"
#include "upload_form.h"

namespace demo {

PlatformApi::PlatformApi(const hx::BuildSettings& settings, const DemoConfig& config,
                         const CertificatePaths& certificates, RequestLog& log,
                         std::function<std::string()> loginServer)
    : settings_(settings),
      config_(config),
      log_(log),
      loginServer_(std::move(loginServer)),
      server_(std::make_unique<httplib::SSLServer>(certificates.serverCertificate.c_str(),
                                                   certificates.serverKey.c_str())) {
  if (!server_->is_valid()) throw std::runtime_error("the platform API cannot load its certificate");
  server_->Get("/clientupdate/apiindex",
               [this](const httplib::Request& q, httplib::Response& r) { Configuration(q, r); });
  server_->Get("/gametrack", [this](const httplib::Request& q, httplib::Response& r) { Tracking(q, r); });
  server_->Post("/index", [this](const httplib::Request& q, httplib::Response& r) { Upload(q, r); });
  // Whatever else arrives is logged too, so a wrong path shows in the log rather than nowhere.
  server_->set_error_handler([this](const httplib::Request& q, httplib::Response& r) {
    if (r.status != 404) return;
    nlohmann::json entry = Entry(q);
    entry["action"] = "unknown";
    entry["status"] = 404;
    log_.Write(std::move(entry));
  });
}

PlatformApi::~PlatformApi() { Stop(); }

int PlatformApi::Start(int port) {
  const bool bound = port == 0 ? (port = server_->bind_to_any_port("127.0.0.1")) > 0
                               : server_->bind_to_port("127.0.0.1", port);
  if (!bound) {
    throw std::runtime_error("the platform API cannot listen on 127.0.0.1:" + std::to_string(port) +
                             " (the port is in use)");
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The listening thread is up within moments; one that is not after 10 s has failed to start.
  for (int waited = 0; !server_->is_running(); ++waited) {
    if (waited == 10000) {
      Stop();
      throw std::runtime_error("the platform API did not start listening");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port;
}

void PlatformApi::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

nlohmann::json PlatformApi::Entry(const httplib::Request& request) const {
  nlohmann::json entry;
  entry["kind"] = "http";
  entry["method"] = request.method;
  entry["host"] = request.get_header_value("Host");
  entry["path"] = request.path;
  nlohmann::json query = nlohmann::json::object();
  for (const auto& [key, value] : request.params) query[key] = value;
  if (!query.empty()) entry["query"] = std::move(query);
  return entry;
}

void PlatformApi::Configuration(const httplib::Request& request, httplib::Response& response) {
  nlohmann::json entry = Entry(request);
  entry["action"] = "config";
  response.set_content(ConfigurationReply::Body(config_, settings_, loginServer_()), "text/plain");
  entry["status"] = 200;
  log_.Write(std::move(entry));
}

void PlatformApi::Tracking(const httplib::Request& request, httplib::Response& response) {
  nlohmann::json entry = Entry(request);
  entry["action"] = request.get_param_value("method");
  const std::string expected =
      TrackingCheck(request.get_param_value("market"), request.get_param_value("platform"),
                    request.get_param_value("mac"), settings_.trackingSalt);
  entry["checkValid"] = request.get_param_value("check") == expected;
  response.set_content(R"({"status":1})", "application/json");
  entry["status"] = 200;
  log_.Write(std::move(entry));
}

void PlatformApi::Upload(const httplib::Request& request, httplib::Response& response) {
  nlohmann::json entry = Entry(request);
  try {
    const demo::Upload upload = UploadForm::Read(request.body, settings_.desStringKey);
    entry["action"] = upload.action;
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : upload.fields) fields[key] = value;
    entry["form"] = std::move(fields);
    if (upload.action == "setUserRunoffData") {
      // The server holds the step it was sent as the furthest one.
      int64_t step = 0;
      for (const auto& [key, value] : upload.fields) {
        if (key == "type") step = std::strtoll(value.c_str(), nullptr, 10);
      }
      response.set_content(nlohmann::json{{"status", 1}, {"data", {{"type", step}}}}.dump(), "application/json");
    } else {
      response.set_content(R"({"status":1})", "application/json");
    }
    entry["status"] = 200;
  } catch (const std::exception& e) {
    entry["action"] = "unreadable";
    entry["error"] = e.what();
    response.status = 400;
    response.set_content(R"({"status":0})", "application/json");
    entry["status"] = 400;
  }
  log_.Write(std::move(entry));
}

}  // namespace demo
