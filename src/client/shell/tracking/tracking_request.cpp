/*
 * Builds one tracking GET and sends it as a coroutine. Send computes the check value first, then
 * puts it into the URL beside the same channel, client kind and device id it was made from. It
 * then suspends until the request is done and logs the outcome if verbose output is on.
 */
#include "client/shell/tracking/tracking_request.h"

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/log/log_manager.h"
#include "client/core/text/composite_format.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "engine/web/web_request.h"

using TemplatePlugins::Log::LogManager;

const char* TrackingRequest::MethodWord(Method method) {
  return method == Method::Installed ? "installtrack" : "reachlogintrack";
}

const char* TrackingRequest::LogName(Method method) {
  return method == Method::Installed ? "GetHttpRequest4Installed" : "GetHttpRequest4InLoginView";
}

std::string TrackingRequest::CheckValue(uint32_t channel, uint32_t clientKind, const std::string& deviceId,
                                        const std::string& salt) {
  // Channel 7, kind 2, device "ab" and salt "s" give the text "7_2_abs". A change to the order or
  // the separators changes the digest, and the server would compute a different one.
  const std::string text = hx::FormatV("{0}_{1}_{2}", channel, clientKind, deviceId) + salt;
  return TemplatePlugins::Utility::OstavEngineHelperFunc::GetMD5Raw(text);
}

std::string TrackingRequest::Url(Method method, uint32_t channel, uint32_t clientKind, const std::string& deviceId,
                                 const std::string& check) {
  // Nothing is put between the base URL and "gametrack", so the base has to end with its own
  // separator.
  return CommonVariable::HttpPlatformUrlStat() +
         hx::FormatV("gametrack?method={0}&market={1}&platform={2}&mac={3}&check={4}", MethodWord(method), channel,
                     clientKind, deviceId, check);
}

// The device id is taken by value so that the coroutine frame owns its copy while the task is
// suspended.
engine::Task TrackingRequest::Send(Method method, uint32_t channel, uint32_t clientKind, std::string deviceId) {
  const std::string name = LogName(method);
  const std::string check = CheckValue(channel, clientKind, deviceId, hx::BuildSettings::Get().trackingSalt);
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("{0} - check - {1}", name, check);
  auto request = engine::WebRequest::Get(Url(method, channel, clientKind, deviceId, check));
  request->SendWebRequest();
  co_await request;
  if (request->isNetworkError()) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().info("{0} resp error: {1}", name, request->error());
  } else if (BaseConfig::debugOutPut) {
    LogManager::GetInstance().info("{0} - {1}", name, request->text());
  }
  // Comes last because error() and text() are read from the request above.
  request->Dispose();
}
