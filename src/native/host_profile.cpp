/*
 * Turns a JSON text into the host's answers. Load reads a file of limited size and hands its text
 * to Parse, which starts from the struct's defaults and lets a Reader overwrite the fields whose
 * section and key are present. Unreadable files, broken JSON and values of the wrong type all
 * surface as HostProfileError, prefixed with where the text came from.
 */
#include "native/host_profile.h"

#include <nlohmann/json.hpp>

#include "engine/io/whole_file.h"
#include "engine/text/bounded_json.h"

namespace native {

namespace {

using nlohmann::json;

class Reader {
 public:
  Reader(const json& root, std::string origin) : root_(root), origin_(std::move(origin)) {}

  // Reads section.key into `out` when present; a value of the wrong type is an error of the profile.
  template <typename T>
  void Read(const char* section, const char* key, T& out) const {
    const json* value = Find(section, key);
    if (value == nullptr) return;
    try {
      // get throws for a type it cannot convert, such as "five" for the numeric launchCount; the
      // library's exception is replaced by one that names section and key.
      out = value->get<T>();
    } catch (const json::exception&) {
      Fail(section, key);
    }
  }
  // A text that may be null.
  void Read(const char* section, const char* key, std::optional<std::string>& out) const {
    const json* value = Find(section, key);
    if (value == nullptr) return;
    // Null is a value here, not an absence: it removes the default, whereas a missing key returned
    // above and kept it.
    if (value->is_null()) {
      out.reset();
    } else if (value->is_string()) {
      out = value->get<std::string>();
    } else {
      Fail(section, key);
    }
  }
  // A JSON text given either as the text itself or as the JSON value it holds.
  void ReadJsonText(const char* section, const char* key, std::string& out) const {
    const json* value = Find(section, key);
    if (value == nullptr) return;
    // A string is taken as it stands, without checking that it holds JSON. Anything else is
    // written out compactly, so an object holding a = 1 becomes {"a":1}.
    out = value->is_string() ? value->get<std::string>() : value->dump();
  }
  // As a non-template overload this is preferred to the template for AutoAnswer fields. The word
  // is read through the template, so a number fails there; an empty text counts as absent and
  // keeps the default.
  void Read(const char* section, const char* key, AutoAnswer& out) const {
    std::string text;
    Read(section, key, text);
    if (text.empty()) return;
    if (text == "ok") out = AutoAnswer::Ok;
    else if (text == "cancel") out = AutoAnswer::Cancel;
    else if (text == "wait") out = AutoAnswer::Wait;
    else Fail(section, key);
  }

 private:
  // A missing section and a missing key both give null, which callers take as "keep the default".
  // The pointer refers into root_, so it is valid only while the document lives unchanged.
  const json* Find(const char* section, const char* key) const {
    auto s = root_.find(section);
    if (s == root_.end()) return nullptr;
    if (!s->is_object()) throw HostProfileError(origin_ + ": \"" + section + "\" is not an object");
    auto k = s->find(key);
    return k == s->end() ? nullptr : &*k;
  }
  [[noreturn]] void Fail(const char* section, const char* key) const {
    throw HostProfileError(origin_ + ": wrong value for \"" + section + "." + key + "\"");
  }

  // Not owned: the parsed document must outlive the reader, as it does in Parse, where both are
  // locals and root is declared first.
  const json& root_;
  std::string origin_;
};

}  // namespace

// The comparison is exact, so "android" in lower case gives no platform.
std::optional<engine::RuntimePlatform> RuntimePlatformNamed(std::string_view name) {
  if (name == "Android") return engine::RuntimePlatform::Android;
  if (name == "iPhone") return engine::RuntimePlatform::IPhonePlayer;
  if (name == "Linux") return engine::RuntimePlatform::LinuxPlayer;
  return std::nullopt;
}

HostProfile HostProfile::Parse(const std::string& text, const std::string& origin) {
  json root;
  try {
    root = engine::ParseJson(text);
  } catch (const engine::JsonReadError& e) {
    throw HostProfileError(origin + ": " + e.what());
  }
  if (!root.is_object()) throw HostProfileError(origin + ": not a JSON object");
  const Reader in(root, origin);
  HostProfile p;
  in.Read("device", "platform", p.platform);
  // An empty name is allowed and leaves the choice of platform to the player; any other name must
  // be one that RuntimePlatformNamed knows.
  if (!p.platform.empty() && !RuntimePlatformNamed(p.platform)) {
    throw HostProfileError(origin + ": \"device.platform\" must be Android, iPhone or Linux");
  }
  in.Read("device", "apnType", p.apnType);
  in.Read("device", "localLanguage", p.localLanguage);
  in.Read("device", "deviceID", p.deviceID);
  in.Read("device", "memoryInfo", p.memoryInfo);
  in.Read("device", "wifiMac", p.wifiMac);
  in.Read("device", "imei", p.imei);
  in.Read("device", "versionName", p.versionName);
  in.Read("device", "launchCount", p.launchCount);
  in.Read("device", "canOpenUrl", p.canOpenUrl);
  in.Read("device", "isIphoneX", p.isIphoneX);
  in.Read("device", "installPermission", p.installPermission);
  in.Read("device", "restartGame", p.restartGame);
  in.Read("device", "installedPackages", p.installedPackages);
  in.Read("device", "clipboard", p.clipboard);
  in.Read("device", "dialogAnswer", p.dialogAnswer);
  in.Read("device", "networkSettingsAnswer", p.networkSettingsAnswer);
  in.ReadJsonText("channel", "config", p.channelConfig);
  in.Read("channel", "payType", p.payType);
  in.Read("sdk", "channelID", p.sdkChannelID);
  in.Read("sdk", "startupParams", p.sdkStartupParams);
  in.Read("sdk", "installedPlatforms", p.sdkInstalledPlatforms);
  in.Read("avatarPicker", "className", p.avatarPickerClass);
  in.Read("avatarPicker", "answer", p.avatarAnswer);
  return p;
}

HostProfile HostProfile::Load(const std::filesystem::path& file) {
  // A profile is a page of answers for tests and the demo.
  constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;
  std::string text;
  try {
    // The limit is 1 << 20 = 1,048,576 bytes. Read errors are converted so that callers have a
    // single exception type to handle.
    text = engine::ReadWholeText(file, kMaxFileBytes);
  } catch (const engine::FileReadError& e) {
    throw HostProfileError(std::string(e.what()) + ": cannot be read");
  }
  // The path becomes the origin, so a wrong value is reported together with its file.
  return Parse(text, file.string());
}

}  // namespace native
