/*
 * Turns the native side's JSON text into typed settings and forwards live queries to the native
 * side. The first Instance() creates the bridge, which creates the channel on demand, fetches the
 * text and passes it to ReadConfiguration. There a table pairs keys with member pointers, and the
 * member's type picks the converter. A converter reports a bad value by throwing ConversionError,
 * which ends the reading inside ReadConfiguration. The bridge and the channel are globals shared
 * by all callers, created without locking.
 */
#include "client/platform/channel/channel_bridge.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <variant>

#include "client/core/config/base_config.h"
#include "client/core/files/common_variable_files.h"
#include "client/core/text/json_numbers.h"
#include "client/platform/channel/channel_android.h"
#include "engine/log/engine_log.h"
#include "engine/text/bounded_json.h"

namespace {

std::shared_ptr<ChannelInterface> g_channel;
std::unique_ptr<ChannelBridge> g_channelBridge;

class ConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::string ToText(const nlohmann::json& value) { return hx::JsonTextForm(value); }

// Null gives 0, and numbers and numeric strings are rounded, so 61.5 becomes 62 and "3" becomes 3.
// Booleans, arrays and objects leave `number` empty and throw.
uint32_t ToUInt32(const nlohmann::json& value, const std::string& key) {
  if (value.is_null()) return 0;
  std::optional<int64_t> number;
  if (value.is_number() || value.is_string()) number = hx::JsonRoundedInteger(value);
  if (!number) throw ConversionError("\"" + key + "\" is not a number");
  // Checked while still 64 bits wide: the cast below would turn -1 into 4294967295 and 4294967296
  // into 0.
  if (*number < 0 || *number > 4294967295LL) throw ConversionError("\"" + key + "\" lies outside 0..4294967295");
  return static_cast<uint32_t>(*number);
}

// Null is false and a number is true unless it is zero. Strings are trimmed and compared without
// regard to case, so " TRUE " passes, while "yes" or "1" as text throws.
bool ToBool(const nlohmann::json& value, const std::string& key) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    std::string word = value.get<std::string>();
    // Taking unsigned char matters: std::isspace is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), blank));
    // base() of the reverse iterator points just past the last non-blank character, so exactly the
    // trailing blanks go. An all-blank word is already empty here.
    word.erase(std::find_if_not(word.rbegin(), word.rend(), blank).base(), word.end());
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true") return true;
    if (word == "false") return false;
  }
  throw ConversionError("\"" + key + "\" is not a boolean");
}

}  // namespace

std::shared_ptr<ChannelInterface> ChannelBridge::channel() {
  if (!g_channel) g_channel = std::make_shared<ChannelAndroid>();
  return g_channel;
}

ChannelBridge& ChannelBridge::Instance() {
  if (!g_channelBridge) {
    g_channelBridge = std::make_unique<ChannelBridge>();
    const std::string text = g_channelBridge->GetDataFromNative();
    if (BaseConfig::debugOutPut) engine::EngineLog::Log("渠道初始化信息：\n" + text);
    g_channelBridge->ReadConfiguration(text);
  }
  return *g_channelBridge;
}

// The next Instance() builds a new channel and reads the text again. References obtained from an
// earlier Instance() dangle after this call.
void ChannelBridge::ResetStatics() {
  g_channelBridge.reset();
  g_channel.reset();
}

std::string ChannelBridge::GetDataFromNative() const { return channel()->InitFromNative(); }

int32_t ChannelBridge::GetPayType(int32_t platformType) const {
  try {
    return channel()->GetPayType(platformType);
  } catch (...) {
    return 1;
  }
}

void ChannelBridge::DoAction(int32_t actionID, const std::string& param) const {
  try {
    channel()->DoAction(actionID, param);
  } catch (...) {
  }
}

// Fields are overwritten only by keys that are present and convert, so reading a second text into
// the same bridge keeps earlier values for the rest.
void ChannelBridge::ReadConfiguration(const std::string& text) {
  std::optional<nlohmann::json> parsed = engine::TryParseJson(text);
  if (!parsed) {
    data = nullptr;
    return;
  }
  nlohmann::json root = std::move(*parsed);
  using Text = std::optional<std::string> ChannelBridge::*;
  using Number = uint32_t ChannelBridge::*;
  using Flag = bool ChannelBridge::*;
  // One table can hold all settings because the variant carries a pointer to a member of one of
  // three types.
  struct Setting {
    const char* key;
    std::variant<Text, Number, Flag> field;
  };
  // Order matters: a value that fails to convert stops the loop, so entries above it are stored
  // and those below are not reached.
  static const Setting kSettings[] = {
      {"productName", &ChannelBridge::productName},
      {"channelName", &ChannelBridge::channelName},
      {"publishedVersion", &ChannelBridge::publishedVersion},
      {"channelID", &ChannelBridge::channelID},
      {"channelType", &ChannelBridge::channelType},
      {"needChannelAccountAutoLogin", &ChannelBridge::needChannelAccountAutoLogin},
      {"channelPlatformType", &ChannelBridge::channelPlatformType},
      {"needBindSDKAfterPurchase", &ChannelBridge::needBindSDKAfterPurchase},
      {"channelAccountIDPrefix", &ChannelBridge::channelAccountIDPrefix},
      {"isMain", &ChannelBridge::isMain},
      {"needUseChannelQuit", &ChannelBridge::needUseChannelQuit},
      {"noQRBLabel", &ChannelBridge::noQRBLabel},
      {"loadDetail", &ChannelBridge::loadDetail},
      {"needChannelAutoLogin", &ChannelBridge::needChannelAutoLogin},
      {"bugly", &ChannelBridge::bugly},
      {"version", &ChannelBridge::version},
  };
  try {
    // Valid JSON such as [1,2] gets past the parser and is turned away here, before `data` is
    // assigned.
    if (!root.is_object()) throw ConversionError("the channel configuration is not a JSON object");
    // Assigned ahead of the loop so the whole object stays available through Data() even when a
    // setting fails to convert.
    data = std::make_shared<const nlohmann::json>(root);
    for (const Setting& setting : kSettings) {
      const auto value = root.find(setting.key);
      if (value == root.end()) continue;
      // Stored as soon as it converts: a later failure leaves the earlier settings read.
      std::visit(
          [&](auto member) {
            using M = decltype(member);
            // The branch must be chosen at compile time, since each assignment is valid for only
            // one member type.
            if constexpr (std::is_same_v<M, Text>) this->*member = ToText(*value);
            else if constexpr (std::is_same_v<M, Number>) this->*member = ToUInt32(*value, setting.key);
            else this->*member = ToBool(*value, setting.key);
          },
          setting.field);
    }
  } catch (const std::exception& e) {
    // Callers get no error from a failed reading; the message appears only with debug output on.
    if (BaseConfig::debugOutPut) {
      engine::EngineLog::Write(engine::LogType::Error, e.what(), CommonVariableFiles::GetStackTrace());
    }
  }
}
