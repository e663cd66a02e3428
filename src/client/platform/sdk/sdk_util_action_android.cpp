/*
 * Forwards SDK operations to one Java object, held in ssdk, which the constructor makes or leaves
 * empty. Queries wait for Java's answer and return it, while calls such as Authorize hand over a
 * reqID and return nothing, so their result can only come later as a message to the scene object.
 * Share content is turned into JSON text before it crosses over, and GetAuthInfo parses JSON text
 * on the way back.
 */
#include "client/platform/sdk/sdk_util_action_android.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "client/core/config/base_config.h"
#include "engine/log/engine_log.h"
#include "engine/text/bounded_json.h"

namespace Varlin::Utils::Sdk::Ostav {

namespace {

// Written before the test for the Java object, so it appears without one too.
void Debug(const std::string& text) {
  // The flag is tested after the argument is built, so a caller that joins strings pays for that
  // even with output off.
  if (BaseConfig::debugOutPut) engine::EngineLog::Log(text);
}

}  // namespace

SDKUtilActionAndroid::SDKUtilActionAndroid(const std::shared_ptr<engine::SceneObject>& go) {
  Debug("AndroidUtils  ===>>>  AndroidUtils");
  try {
    // Thrown inside the try so that a null go ends like a failed Create: the message is printed,
    // ssdk is empty and the constructor still completes.
    if (!go) throw std::invalid_argument("no scene object to answer to");
    ssdk = engine::java::JavaObject::Create(kJavaClass, go->name(), kCallbackMessage);
  } catch (const std::exception& e) {
    std::cout << e.what() << " Exception caught." << std::endl;
    ssdk.reset();
  }
}

void SDKUtilActionAndroid::RigisterAppAndSetPlatformConfig(const std::string& configs) {
  // Java finds the method by this text at run time, so the spelling has to match the Java class
  // exactly; the C++ build cannot check it.
  if (ssdk) ssdk->Call("initSDKAndSetPlatfromConfig", configs);
}

bool SDKUtilActionAndroid::IsSDKInstalled(int32_t type) {
  // Without the Java object the answer is false, which a caller cannot tell from Java's own false.
  return ssdk ? ssdk->Call<bool>("isPlatformInstalled", type) : false;
}

void SDKUtilActionAndroid::Authorize(int32_t reqID, int32_t platform, const std::string& arrParams) {
  Debug("AndroidUtils  ===>>>  Authorize");
  if (ssdk) ssdk->Call("authorize", reqID, platform, arrParams);
}

void SDKUtilActionAndroid::CancelAuthorize(int32_t platform) {
  if (ssdk) ssdk->Call("removeAccount", platform);
}

bool SDKUtilActionAndroid::IsAuthorizedValid(int32_t platform) {
  return ssdk ? ssdk->Call<bool>("isAuthValid", platform) : false;
}

bool SDKUtilActionAndroid::IsClientValid(int32_t platform) {
  return ssdk ? ssdk->Call<bool>("isClientValid", platform) : false;
}

void SDKUtilActionAndroid::GetUserInfo(int32_t reqID, int32_t platform) {
  Debug("AndroidUtils  ===>>>  getUserInfo");
  if (ssdk) ssdk->Call("getUserInfo", reqID, platform);
}

void SDKUtilActionAndroid::ShareContent(int32_t reqID, int32_t platform, const nlohmann::json& content,
                                        ShareContentType shareType) {
  Debug("AndroidUtils  ===>>>  ShareContent to one platform");
  ShareContent(reqID, std::vector<int32_t>{platform}, content, shareType);
}

void SDKUtilActionAndroid::ShareContent(int32_t reqID, const std::vector<int32_t>& platforms,
                                        const nlohmann::json& content, ShareContentType shareType) {
  Debug("AndroidUtils  ===>>>  Share");
  // Encoded once for the whole list and before the ssdk test, so a string that is not valid UTF-8
  // makes dump throw even without a Java object.
  const std::string json = content.dump();
  if (!ssdk) return;
  // One Java call per entry under the same reqID: platforms {1, 2} give two calls, an empty list
  // none, a repeated platform a repeated call. A call that throws leaves the later entries unsent.
  for (int32_t platform : platforms) {
    ssdk->Call("shareContent", reqID, platform, json, static_cast<int32_t>(shareType));
  }
}

void SDKUtilActionAndroid::ShowShareMenu(int32_t reqID, const std::vector<int32_t>&, const nlohmann::json& content,
                                         int32_t, int32_t) {
  // The menu lets the player choose: the list and the position are the native side's business.
  ShowShareView(reqID, 0, content);
}

void SDKUtilActionAndroid::ShowShareView(int32_t reqID, int32_t platform, const nlohmann::json& content) {
  Debug("AndroidUtils  ===>>>  OnekeyShare platform ===" + std::to_string(platform));
  // The content is encoded only when there is a Java object to take it, unlike in ShareContent.
  if (ssdk) ssdk->Call("onekeyShare", reqID, platform, content.dump());
}

void SDKUtilActionAndroid::GetFriendList(int32_t reqID, int32_t platform, int32_t count, int32_t page) {
  Debug("AndroidUtils  ===>>>  GetFriendList");
  if (ssdk) ssdk->Call("getFriendList", reqID, platform, count, page);
}

void SDKUtilActionAndroid::AddFriend(int32_t reqID, int32_t platform, const std::string& account) {
  Debug("AndroidUtils  ===>>>  FollowFriend");
  if (ssdk) ssdk->Call("followFriend", reqID, platform, account);
}

// Without the Java object the result is an empty object; it is null when Java's text does not
// parse or is JSON null. Text such as [1] parses but is no object, so it throws.
ResultData SDKUtilActionAndroid::GetAuthInfo(int32_t platform) {
  Debug("AndroidUtils  ===>>>  GetAuthInfo");
  if (!ssdk) return std::make_shared<const nlohmann::json>(nlohmann::json::object());
  const std::string answer = ssdk->Call<std::string>("getAuthInfo", platform);
  std::optional<nlohmann::json> parsed = engine::TryParseJson(answer);
  if (!parsed || parsed->is_null()) return nullptr;
  if (!parsed->is_object()) throw std::runtime_error("the authorisation info is not a JSON object");
  return std::make_shared<const nlohmann::json>(std::move(*parsed));
}

void SDKUtilActionAndroid::CloseSSOWhenAuthorize(bool open) {
  Debug("AndroidUtils  ===>>>  DisableSSOWhenAuthorize");
  if (ssdk) ssdk->Call("disableSSOWhenAuthorize", open);
}

void SDKUtilActionAndroid::Purchase(int32_t reqID, int32_t platform, const std::string& arrParams) {
  Debug("AndroidUtils  ===>>>  Purchase");
  if (ssdk) ssdk->Call("purchase", reqID, platform, arrParams);
}

// Throws before looking at ssdk, so the outcome is the same with or without the Java object.
void SDKUtilActionAndroid::PurchaseVerified(int32_t, int32_t) { throw NotImplementedError(); }

std::string SDKUtilActionAndroid::GetChannelID(int32_t reqID, int32_t platform) {
  Debug("AndroidUtils  ===>>>  GetChannelID");
  return ssdk ? ssdk->Call<std::string>("getChannelID", reqID, platform) : std::string();
}

void SDKUtilActionAndroid::ActionNatively(int32_t reqID, int32_t platform, const std::string& arrParams) {
  Debug("AndroidUtils  ===>>>  ActionNatively");
  if (ssdk) ssdk->Call("actionNatively", reqID, platform, arrParams);
}

std::string SDKUtilActionAndroid::GetStartupParams(int32_t reqID) {
  Debug("AndroidUtils  ===>>>  GetStartupParams");
  return ssdk ? ssdk->Call<std::string>("getStartupParams", reqID) : std::string();
}

}  // namespace Varlin::Utils::Sdk::Ostav
