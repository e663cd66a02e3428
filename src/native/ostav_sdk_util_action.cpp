/*
 * Simulates the SDK module as a set of recorded methods plus one way back to the game. Requests do
 * nothing beyond being recorded, and their answer is sent separately through SendAnswer to the
 * scene object and message named by the last Bind. Queries return at once, with values from the
 * profile or fixed ones. The two names are guarded by a mutex, so binding and answering may happen
 * on different threads.
 */
#include "native/ostav_sdk_util_action.h"

#include <algorithm>
#include <cstdint>

#include "native/recorded_method.h"
#include "native/scene_messages.h"

namespace native {

namespace {
using Text = std::string;
}  // namespace

OstavSDKUtilAction::OstavSDKUtilAction(HostProfile profile)
    : JavaPeer(kClassName), profile_(std::move(profile)), script_(std::make_shared<HostScript>(kClassName)) {
  // The definitions hand script_ to each method, so they run in the constructor's body, once the
  // members are initialised.
  DefineRequests();
  DefineQueries();
}

// Both names change under one lock, so SendAnswer cannot pair a new object with an old message
// name.
void OstavSDKUtilAction::Bind(std::string objectName, std::string messageName) {
  std::lock_guard lock(mutex_);
  objectName_ = std::move(objectName);
  messageName_ = std::move(messageName);
}

// Returns a copy because a reference would be read after the lock is gone. Calling the two getters
// in turn may straddle a Bind; SendAnswer therefore reads both names itself.
std::string OstavSDKUtilAction::objectName() const {
  std::lock_guard lock(mutex_);
  return objectName_;
}

std::string OstavSDKUtilAction::messageName() const {
  std::lock_guard lock(mutex_);
  return messageName_;
}

bool OstavSDKUtilAction::SendAnswer(const std::string& json) const {
  std::string object, message;
  {
    std::lock_guard lock(mutex_);
    object = objectName_;
    message = messageName_;
  }
  // Posted from local copies after the lock is released, so the mutex is not held while the
  // message is handed over. The result says whether it was accepted for posting, not that the game
  // has handled it.
  return PostSceneMessage(object, message, json);
}

// Asynchronous requests: answered later through SendAnswer.
void OstavSDKUtilAction::DefineRequests() {
  auto& m = methods();
  // The handlers are empty on purpose: a request has no result, and a test finds its arguments in
  // the script.
  RecordedMethod<void(Text)>::Define(m, script_, "initSDKAndSetPlatfromConfig", [](const Text&) {});
  RecordedMethod<void(int32_t, int32_t, Text)>::Define(m, script_, "authorize", [](int32_t, int32_t, const Text&) {});
  RecordedMethod<void(int32_t)>::Define(m, script_, "removeAccount", [](int32_t) {});
  RecordedMethod<void(int32_t, int32_t)>::Define(m, script_, "getUserInfo", [](int32_t, int32_t) {});
  RecordedMethod<void(int32_t, int32_t, Text, int32_t)>::Define(m, script_, "shareContent",
                                                                [](int32_t, int32_t, const Text&, int32_t) {});
  RecordedMethod<void(int32_t, int32_t, Text)>::Define(m, script_, "onekeyShare", [](int32_t, int32_t, const Text&) {});
  RecordedMethod<void(int32_t, int32_t, int32_t, int32_t)>::Define(m, script_, "getFriendList",
                                                                   [](int32_t, int32_t, int32_t, int32_t) {});
  RecordedMethod<void(int32_t, int32_t, Text)>::Define(m, script_, "followFriend", [](int32_t, int32_t, const Text&) {});
  RecordedMethod<void(bool)>::Define(m, script_, "disableSSOWhenAuthorize", [](bool) {});
  RecordedMethod<void(int32_t, int32_t, Text)>::Define(m, script_, "purchase", [](int32_t, int32_t, const Text&) {});
  RecordedMethod<void(int32_t, int32_t, Text)>::Define(m, script_, "actionNatively",
                                                       [](int32_t, int32_t, const Text&) {});
}

// Synchronous answers: from the profile unless a test set one.
void OstavSDKUtilAction::DefineQueries() {
  auto& m = methods();
  RecordedMethod<bool(int32_t)>::Define(m, script_, "isPlatformInstalled", [this](int32_t platform) {
    // Read at each call, not copied at definition. With {22} in the profile, platform 22 gives
    // true and 24 gives false.
    const auto& installed = profile_.sdkInstalledPlatforms;
    return std::find(installed.begin(), installed.end(), platform) != installed.end();
  });
  // No account is ever signed in by itself: validity is false and the auth info empty for every
  // platform, whatever was requested before.
  RecordedMethod<bool(int32_t)>::Define(m, script_, "isAuthValid", [](int32_t) { return false; });
  RecordedMethod<bool(int32_t)>::Define(m, script_, "isClientValid", [](int32_t) { return false; });
  RecordedMethod<Text(int32_t)>::Define(m, script_, "getAuthInfo", [](int32_t) { return Text(); });
  // Both numbers are accepted to match the Java signature but do not select anything; there is one
  // channel ID per profile.
  RecordedMethod<Text(int32_t, int32_t)>::Define(m, script_, "getChannelID",
                                                 [this](int32_t, int32_t) { return profile_.sdkChannelID; });
  RecordedMethod<Text(int32_t)>::Define(m, script_, "getStartupParams",
                                        [this](int32_t) { return profile_.sdkStartupParams; });
}

}  // namespace native
