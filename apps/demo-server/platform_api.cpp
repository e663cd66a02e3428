/*
 * Answers the platform's HTTPS requests: the server hands each one to Route, which picks a handler
 * by exact method and path. A handler starts its log entry with Entry, adds the action and status,
 * and writes it before returning the response, so a client that holds a reply can count on the
 * line being in the log. The login address is asked for at each configuration request, so it need
 * not be known when the object is built.
 */
#include "platform_api.h"

#include <cstdlib>
#include <stdexcept>

#include "config_reply.h"
#include "upload_form.h"

namespace demo {

// The settings, configuration and log are kept as references, so the caller must keep them alive
// as long as this object. server_ is declared last in the class, so the members its callback
// reaches through `this` are built before it and destroyed after it.
PlatformApi::PlatformApi(asio::io_context& io, const hx::BuildSettings& settings, const DemoConfig& config,
                         const CertificatePaths& certificates, RequestLog& log,
                         std::function<std::string()> loginServer)
    : settings_(settings),
      config_(config),
      log_(log),
      loginServer_(std::move(loginServer)),
      server_(io, certificates, log, [this](const HttpRequest& request) { return Route(request); }) {}

int PlatformApi::Start(int port) { return server_.Start(port, "platform API"); }

void PlatformApi::Stop() { server_.Stop(); }

HttpResponse PlatformApi::Route(const HttpRequest& request) {
  if (request.method == "GET" && request.path == "/clientupdate/apiindex") return Configuration(request);
  if (request.method == "GET" && request.path == "/gametrack") return Tracking(request);
  if (request.method == "POST" && request.path == "/index") return Upload(request);
  // Whatever else arrives is logged too, so a wrong path shows in the log rather than nowhere.
  nlohmann::json entry = Entry(request);
  entry["action"] = "unknown";
  entry["status"] = 404;
  log_.Write(std::move(entry));
  return {404, "text/plain", "Not found.\n"};
}

nlohmann::json PlatformApi::Entry(const HttpRequest& request) const {
  nlohmann::json entry;
  entry["kind"] = "http";
  entry["method"] = request.method;
  const std::string* host = request.Header("host");
  entry["host"] = host ? *host : std::string();
  entry["path"] = request.path;
  nlohmann::json query = nlohmann::json::object();
  for (const auto& [key, value] : request.query) {
    // The first value of a repeated key is kept: x=1 followed by x=2 is logged as "1".
    if (!query.contains(key)) query[key] = value;
  }
  if (!query.empty()) entry["query"] = std::move(query);
  return entry;
}

HttpResponse PlatformApi::Configuration(const HttpRequest& request) {
  nlohmann::json entry = Entry(request);
  entry["action"] = "config";
  HttpResponse response{200, "text/plain", ConfigurationReply::Body(config_, settings_, loginServer_())};
  entry["status"] = 200;
  log_.Write(std::move(entry));
  return response;
}

HttpResponse PlatformApi::Tracking(const HttpRequest& request) {
  nlohmann::json entry = Entry(request);
  entry["action"] = request.Param("method");
  const std::string expected =
      TrackingCheck(request.Param("market"), request.Param("platform"), request.Param("mac"), settings_.trackingSalt);
  // The outcome goes to the log alone: the reply is the same either way. The comparison is exact
  // and TrackingCheck gives upper-case hex, so a lower-case check counts as invalid.
  entry["checkValid"] = request.Param("check") == expected;
  entry["status"] = 200;
  log_.Write(std::move(entry));
  return {200, "application/json", R"({"status":1})"};
}

HttpResponse PlatformApi::Upload(const HttpRequest& request) {
  nlohmann::json entry = Entry(request);
  HttpResponse response{200, "application/json", R"({"status":1})"};
  try {
    // Written demo::Upload because plain Upload names this method here.
    const demo::Upload upload = UploadForm::Read(request.body, settings_.desStringKey);
    entry["action"] = upload.action;
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : upload.fields) fields[key] = value;
    entry["form"] = std::move(fields);
    if (upload.action == "setUserRunoffData") {
      // The server holds the step it was sent as the furthest one.
      int64_t step = 0;
      // The last "type" wins; a missing one, or one that does not start with a number, gives 0.
      for (const auto& [key, value] : upload.fields) {
        if (key == "type") step = std::strtoll(value.c_str(), nullptr, 10);
      }
      // The double braces make "data" an object: type=500 gives {"data":{"type":500},"status":1},
      // where single braces would give an array.
      response.body = nlohmann::json{{"status", 1}, {"data", {{"type", step}}}}.dump();
    }
  } catch (const std::exception& e) {
    entry["action"] = "unreadable";
    entry["error"] = e.what();
    response = {400, "application/json", R"({"status":0})"};
  }
  entry["status"] = response.status;
  log_.Write(std::move(entry));
  return response;
}

}  // namespace demo
