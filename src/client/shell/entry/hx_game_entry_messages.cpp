// The named messages that the native host and the hot update send to the entry's scene object.

#include <any>
#include <stdexcept>
#include <string>

#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace {

// The one text argument a message may carry; none reads as the empty text.
std::string TextArgument(const std::any& argument) {
  if (const auto* text = std::any_cast<std::string>(&argument)) return *text;
  if (const auto* text = std::any_cast<const char*>(&argument)) return *text != nullptr ? *text : "";
  return {};
}

// "true" or "false" in any letter case; anything else is refused and nothing is forwarded.
bool BooleanText(const std::string& message, const std::string& text) {
  std::string lower;
  for (char c : text) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw std::invalid_argument(message + ": \"" + text + "\" is not a boolean text");
}

void Quit() { engine::World::Current().application().Quit(); }

}  // namespace

void HxGameEntry::RegisterMessages() {
  RegisterMessage("_Callback", [](const std::any& data) { SDKUtilHandler::Instance()._Callback(TextArgument(data)); });
  RegisterMessage("CallBackLogin", [this](const std::any&) { CallBackLogin(); });
  RegisterMessage("confirmForceUpdateType", [](const std::any& ret) {
    const bool value = BooleanText("confirmForceUpdateType", TextArgument(ret));
    DynamicDownload::setRequestForceUpdateRet(value);
  });
  RegisterMessage("confirmResourceUpdateType", [](const std::any& ret) {
    const bool value = BooleanText("confirmResourceUpdateType", TextArgument(ret));
    DynamicDownload::setRequestResourceUpdateRet(value);
  });
  RegisterMessage("confirmDownloadApkFailed", [](const std::any&) { Quit(); });
  RegisterMessage("confirmDownloadApkByWeb", [this](const std::any&) {
    // Without a reply there is no page to open; quitting on a stray answer would lose the session.
    if (!dui) {
      engine::EngineLog::Warning("confirmDownloadApkByWeb: no configuration reply, nothing to open");
      return;
    }
    CS::DeviceInterface::OpenUrl(dui->appurl.value_or(std::string()));
    Quit();
  });
  RegisterMessage("confirmUpdateResourceFailed", [](const std::any&) {
    if (auto update = DynamicDownload::Instance()) update->UpdateState(DynamicDownload::STATE::DOWNLOAD_FAIL);
  });
  RegisterMessage("updateAppOk", [](const std::any&) { Quit(); });
  RegisterMessage("updateAppCancel", [](const std::any&) { Quit(); });
  RegisterMessage(kRetryMessage, [this](const std::any&) { OnRetryMessage(); });
}
