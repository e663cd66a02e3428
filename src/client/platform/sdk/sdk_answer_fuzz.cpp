// libFuzzer target for the JSON answers of the native host: one text is read as an SDK answer (routed to
// subscribed events), as the channel configuration, and for the debug log. No answer may end the
// process; the log's form of an answer is valid JSON whenever the answer is a JSON object, and shows no
// secret member (account, authorisation and purchase data) as it was.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "client/platform/channel/channel_bridge.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_log_redaction.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/testing/fuzz_world.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/text/bounded_json.h"
#include "native/host_classes.h"

namespace {

using namespace Varlin::Utils::Sdk::Ostav;

// The world and the native host's classes, the SDK facade started and every event subscribed.
void Setup() {
  static const native::HostClasses host = [] {
    engine::World& world = hx::testing::FuzzWorld();
    native::HostClasses classes = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    UserLostAnalysis::Instance();
    UserLostAnalysis::isActive = false;
    SDKUtilHandler& handler = SDKUtilHandler::Instance();
    handler.Start(world.CreateObject("HxGameEntry"));
    auto ignore = [](int32_t, ResponseState, int32_t, ResultData) {};
    for (auto* event : {&handler.authSuccessHandler, &handler.showUserSuccessHandler, &handler.purchaseResultHandler,
                        &handler.shareResultHandler, &handler.backToGameEnterHandler, &handler.exitErrorHandler,
                        &handler.getuuid, &handler.sdkInitCallBack}) {
      event->Add(ignore);
    }
    return classes;
  }();
}

bool IsSecretKey(std::string_view key) {
  return key == "accountId" || key == "openKey" || key == "pfKey" || key == "authorizedExtra";
}

bool Redacted(const nlohmann::json& shown) {
  return shown.is_string() && (shown.get_ref<const std::string&>().starts_with("[redacted ") ||
                               shown.get_ref<const std::string&>() == "[nested too deeply]");
}

// Every member of `answer` is in `shown` as it was, redacted, or (for secrets) only redacted.
void CheckShown(const nlohmann::json& answer, const nlohmann::json& shown) {
  if (Redacted(shown)) return;
  if (answer.is_object()) {
    if (!shown.is_object()) __builtin_trap();
    for (const auto& [key, item] : answer.items()) {
      const auto found = shown.find(key);
      if (found == shown.end()) __builtin_trap();
      if (IsSecretKey(key) && !Redacted(*found)) __builtin_trap();
      CheckShown(item, *found);
    }
  } else if (answer.is_array()) {
    if (!shown.is_array() || shown.size() != answer.size()) __builtin_trap();
    for (size_t i = 0; i < answer.size(); ++i) CheckShown(answer[i], shown[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string shown = RedactedAnswerText(text);
  if (const std::optional<nlohmann::json> answer = engine::TryParseJson(text); answer && answer->is_object()) {
    const std::optional<nlohmann::json> logged = engine::TryParseJson(shown);
    if (!logged) __builtin_trap();
    CheckShown(*answer, *logged);
  } else if (!shown.starts_with("[redacted ")) {
    __builtin_trap();  // a text that is no JSON object is shown only redacted whole
  }

  ChannelBridge channel;
  channel.ReadConfiguration(text);

  // Answers arrive as the entry object's "_Callback" message; the message dispatch logs what a handler
  // raises (the friends results raise "not implemented" by design), so that is what is caught here.
  try {
    SDKUtilHandler::Instance()._Callback(text);
  } catch (const std::exception&) {
  }
  return 0;
}
