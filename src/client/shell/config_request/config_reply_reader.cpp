/*
 * Turns the enciphered body of a configuration reply into an update record and a set of
 * process-wide settings. Read deciphers and parses the text, then hands the "data" object to
 * ReadData, which takes the keys in a fixed order through DataReader. Values are written as they
 * are read, with no rollback, so a failure leaves the earlier ones in place. recvData tells the
 * caller how far it got: Read clears it, and ReadData sets it once the record's main values are
 * stored. Exceptions derived from std::exception end in Read and are logged only when debug output
 * is on.
 */
#include "client/shell/config_request/config_reply_reader.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "client/core/ciphers/des_helper.h"
#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "client/resources/tables/table_numbers.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/text/bounded_json.h"
#include "engine/text/decimal.h"

using nlohmann::json;
using TemplatePlugins::Log::LogManager;

namespace {

// Names the key that failed the read; Read catches it with the other exceptions, so it does not
// reach the caller.
class ReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The order is part of the contract: a key's position is the index of its word in ReadData and of
// its text in ViewVisibleValue.
constexpr const char* kWordKeys[ViewVisibilityManager::kWords] = {
    "hideContent",  "newhideContent", "hideContent2", "hideContent3", "hideContent4",
    "hideContent5", "hideContent6",   "hideContent7", "hideContent8", "hideContent9"};

// A JSON number read as double precision, then rounded to the nearest integer (ties to even); a value
// outside the target type fails the read instead of converting undefinedly.
template <typename T>
T RoundedNumber(const json& value, const std::string& key) {
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(value.get<double>());
  // The upper bound is max + 1, a power of two that a double holds exactly: the whole range of T.
  if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
        rounded < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)) {
    throw ReplyError("data." + key + " is out of range");
  }
  return static_cast<T>(rounded);
}

// The keys of "data" with their types. JSON null counts as an absent value.
class DataReader {
 public:
  // Keeps a reference, so the JSON must outlive the reader.
  explicit DataReader(const json& data) : data_(data) {}

  // The pointer leads into the JSON itself and is valid only while that lives unchanged.
  const json* Find(const std::string& key) const {
    auto it = data_.find(key);
    return it == data_.end() || it->is_null() ? nullptr : &*it;
  }

  // A text key: a JSON string or absent; any other type fails the read at this key.
  std::optional<std::string> Text(const std::string& key) const {
    const json* value = Find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) throw ReplyError("data." + key + " is not a text");
    return value->get<std::string>();
  }

  template <typename T>
  std::optional<T> IntegerText(const std::string& key) const {
    std::optional<std::string> text = Text(key);
    if (!text) return std::nullopt;
    // An absent key is no error, but a text that is present and does not parse ends the whole
    // read.
    std::optional<T> value = engine::ParseDecimal<T>(*text);
    if (!value) throw ReplyError("data." + key + " is not a whole number: \"" + *text + "\"");
    return value;
  }

  std::optional<float> FloatText(const std::string& key) const {
    std::optional<std::string> text = Text(key);
    if (!text) return std::nullopt;
    return TableNumbers::ParseFloat(*text);
  }

  // A number, or a decimal text read exactly.
  template <typename T>
  std::optional<T> NumberOrText(const std::string& key) const {
    const json* value = Find(key);
    if (value == nullptr) return std::nullopt;
    // A JSON number passes through a double, which is exact for whole numbers only up to 2^53:
    // 9007199254740993 arrives as 9007199254740992. A sender needing all 64 bits has to use a
    // text.
    if (value->is_number()) return RoundedNumber<T>(*value, key);
    return IntegerText<T>(key);
  }

  // Any value in its text form (a string as it stands).
  std::optional<std::string> AnyAsText(const std::string& key) const {
    const json* value = Find(key);
    if (value == nullptr) return std::nullopt;
    // Other values are serialised, so an array comes out as "[1,2]" and a truth value as "true".
    return value->is_string() ? value->get<std::string>() : value->dump();
  }

 private:
  const json& data_;
};

// Gives at least one part, even for an empty text, and keeps empty parts: "a,,b" yields "a", ""
// and "b". RandomIndex depends on that minimum.
std::shared_ptr<std::vector<std::string>> SplitAtComma(const std::string& text) {
  auto parts = std::make_shared<std::vector<std::string>>();
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts->push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  parts->push_back(text.substr(start));
  return parts;
}

// count must be at least 1, since 0 - 1 would wrap to the largest size_t. Both bounds are
// inclusive: three servers give 0, 1 or 2.
int32_t RandomIndex(size_t count) {
  std::random_device device;
  return static_cast<int32_t>(std::uniform_int_distribution<size_t>(0, count - 1)(device));
}

// Base-2 digits of the word (two's complement for a negative one), padded to 64 characters.
std::string WordText(int64_t word) {
  using TemplatePlugins::Utility::OstavEngineHelperFunc;
  return OstavEngineHelperFunc::X2NumberAddBit(OstavEngineHelperFunc::BinaryDigits(word), 64);
}

void ReadData(const json& data, const ConfigReplyTarget& target) {
  auto record = std::make_shared<DynamicUpdateInfo>();
  record->set_serverStatus(1);
  record->version = "-1.-1.-1";
  record->resurl = std::string();
  record->appurl = std::string();
  record->sMainSiteResUrl = std::string();
  record->shareurl = std::string();
  record->set_updatem(false);
  record->set_getHttpF(true);
  // The record is handed over before a key is read, so after a failure the caller holds one with
  // these starting values, server status 1 and getHttpF true, plus whatever was read by then.
  target.dui = record;

  const DataReader r(data);
  const bool iPhone = engine::World::Current().application().platform() == engine::RuntimePlatform::IPhonePlayer;

  std::optional<std::string> version = r.Text("version");
  // Without a version tempVersion is cleared, while the record keeps "-1.-1.-1".
  target.tempVersion = version ? std::optional<std::string>(ConfigReplyReader::DottedVersion(*version)) : std::nullopt;
  if (version) record->version = target.tempVersion;
  // The four addresses wait in locals until the reply is complete; a non-text value still fails
  // the read here.
  const std::optional<std::string> urlAddress = r.Text("UrlAddress");
  const std::optional<std::string> storeUpgradeUrl = r.Text("StoreUpgradeURL");
  const std::optional<std::string> backupUrlAddress = r.Text("BackupUrlAddress");
  const std::optional<std::string> shareUrl = r.Text("ShareURL");
  // More lenient than the other keys: a wrong type or an unreadable number is ignored and the
  // previous id stays.
  if (const json* limit = r.Find("LimitShowID"); limit != nullptr && limit->is_string()) {
    if (auto id = engine::ParseDecimal<uint32_t>(limit->get<std::string>())) DataForLua::LimitShowID = *id;
  }
  const json* dwUpdate = r.Find("dwUpdate");
  // The one required key. It is checked before the server lists are touched, so a reply without it
  // leaves them as they were.
  if (dwUpdate == nullptr || !dwUpdate->is_number()) throw ReplyError("data.dwUpdate is missing or not a number");
  // Cut towards zero, unlike RoundedNumber: 2.9 gives 2. Both int32_t limits are exact as doubles,
  // so inclusive comparisons suffice.
  const double status = std::trunc(dwUpdate->get<double>());
  if (!std::isfinite(status) || status < std::numeric_limits<int32_t>::min() ||
      status > std::numeric_limits<int32_t>::max()) {
    throw ReplyError("data.dwUpdate is out of range");
  }
  if (auto servers = r.Text("LoginServer")) {
    target.loginServers = SplitAtComma(*servers);
    // List and index change together, which keeps the index inside the new list; an absent key
    // leaves both alone.
    target.loginServerIndex = RandomIndex(target.loginServers->size());
  }
  if (auto servers = r.Text("LoginServerTemp")) {
    target.loginServersTemp = SplitAtComma(*servers);
    target.loginServerIndexTemp = RandomIndex(target.loginServersTemp->size());
  }
  // Assigned without a test, so a reply without "ip" clears the earlier address.
  Commons::localIpAddr = r.Text("ip");
  if (auto gameID = r.Text("gameID")) record->gameID = gameID;
  // Only the text "1" turns this on; "true" turns it off, and an absent key keeps the record's
  // default.
  if (auto isTest = r.Text("isTestAds")) record->isTest = *isTest == "1";
  if (auto coolDown = r.FloatText("AdsOstav")) record->coolDown_Ostav = *coolDown;
  if (auto coolDown = r.FloatText("AdsOther")) record->coolDown_Other = *coolDown;
  if (auto status = r.IntegerText<int32_t>("TrasStatus")) record->TrasStatus = *status;
  if (auto devices = r.Text("DebugDevice")) target.machineIDDebug = *devices;
  // An absent key counts as 0 and so as false.
  record->set_updatem(r.IntegerText<int32_t>("UpdateMs").value_or(0) != 0);
  if (auto install = r.Text("UpdateInstall")) record->set_updateinstall(install);
  if (auto disabled = r.IntegerText<int32_t>("UpgradeDisabled")) record->UpgradeDisabled = *disabled;
  // On other platforms the key is not looked at, so even a wrong type there does not fail the
  // read.
  if (iPhone) {
    if (auto account = r.Text("accountInfo")) DataForLua::NewAccountFromHttp = account;
  }
  std::array<int64_t, ViewVisibilityManager::kWords> words{};
  // An absent word counts as 0. All words are read before the first is applied below, so a bad one
  // stops the read with none of them in use.
  for (int32_t i = 0; i < ViewVisibilityManager::kWords; ++i) words[i] = r.NumberOrText<int64_t>(kWordKeys[i]).value_or(0);
  if (auto gifts = r.AnyAsText("giftPackageVisible")) ViewVisibilityManager::Instance().InitGiftPackageVisible(*gifts);
  if (auto cannons = r.AnyAsText("HideCannon")) ViewVisibilityManager::Instance().InitHideCannoneVisible(*cannons);
  if (auto count = r.NumberOrText<int32_t>("giftshowCount")) DataForLua::GiftOpenTotalCount = *count;
  // An empty address is ignored like an absent one, and the current one stays.
  if (auto h5 = r.Text("H5GameURL"); h5 && !h5->empty()) CommonVariable::H5GameUrl = *h5;
  if (auto md5 = r.Text("ApkMd5")) record->apkmd5 = md5;
  if (auto apk = r.Text("MainSiteApkUrl")) record->sMainSiteApkUrl = apk;

  // The reply is complete: an absent URL key stores no text, not the empty one.
  record->set_serverStatus(static_cast<int32_t>(status));
  record->resurl = storeUpgradeUrl;
  record->appurl = urlAddress;
  record->sMainSiteResUrl = backupUrlAddress;
  record->shareurl = shareUrl;
  // Set after the keys above have passed. A failure further down no longer clears it, but does
  // skip the steps that follow.
  target.recvData = true;
  record->set_getHttpF(false);

  if (auto inside = r.IntegerText<int32_t>("updateInPackage")) {
    // Values other than 1 and 2 leave the record's default.
    if (*inside == 2) {
      record->updateAPKInside = false;
      engine::EngineLog::Log("dui.updateAPKInside = false11111111111111111111");
    } else if (*inside == 1) {
      record->updateAPKInside = true;
      engine::EngineLog::Log("dui.updateAPKInside = true11111111111111111111");
    }
  }

  ViewVisibilityManager& visibility = ViewVisibilityManager::Instance();
  // Both words are handed over before IsVisible_1 is asked, so that the flag stored next can
  // follow this reply. The release store lets a thread that acquires the flag also see the writes
  // made before it.
  visibility.InitDataFromHttp(0, words[0]);
  visibility.InitDataFromHttp(1, words[1]);
  UserLostAnalysis::isActive.store(
      visibility.IsVisible_1(static_cast<int32_t>(ViewVisibilityManager::ViewType_1::UserLostAnalysis)),
      std::memory_order_release);
  std::vector<std::string> texts;
  texts.reserve(words.size());
  for (int64_t word : words) texts.push_back(WordText(word));
  // The list is built in full and then replaced as a whole, not edited in place.
  DataForLua::ViewVisibleValue = std::make_shared<std::vector<std::string>>(std::move(texts));
  InitGameProgressManager::Instance().AddProgress(E_INITGAME_ACTION::CHECKUPDATE, 25);
}

}  // namespace

// Splits eight digits as 1, 2, 1 and 4: "10020034" becomes "1.00.2.0034". Shorter texts get zeros
// in front, so "123" gives "0.00.0.0123" and the substr positions stay valid. Characters past the
// eighth are dropped.
std::string ConfigReplyReader::DottedVersion(const std::string& digits) {
  std::string padded = digits;
  if (padded.size() < 8) padded.insert(0, 8 - padded.size(), '0');
  return padded.substr(0, 1) + "." + padded.substr(1, 2) + "." + padded.substr(3, 1) + "." + padded.substr(4, 4);
}

void ConfigReplyReader::Read(const std::optional<std::string>& body, const ConfigReplyTarget& target) {
  // Returns before recvData is reset, so an absent or empty body keeps the flag's earlier value.
  if (!body || body->empty()) {
    LogManager::GetInstance().error("Json Data Null/Empty");
    return;
  }
  try {
    target.recvData = false;
    // Stored before parsing, so the deciphered text remains available when the JSON turns out to
    // be broken.
    DebugInfoStr::httpRequestTxT =
        TemplatePlugins::Utility::DESHelper::DecodeString(*body, CommonVariable::DESStringKey());
    const json reply = engine::ParseJson(*DebugInfoStr::httpRequestTxT);
    if (!reply.is_object()) throw ReplyError("the configuration reply is not a JSON object");
    auto data = reply.find("data");
    // A reply without usable data ends quietly: no log entry, recvData false and the caller's
    // record untouched.
    if (data == reply.end() || !data->is_object() || data->empty()) return;
    ReadData(*data, target);
  } catch (const std::exception& e) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().error("{0}\n{1}", std::string(e.what()), hx::CurrentStackTrace());
  }
}
