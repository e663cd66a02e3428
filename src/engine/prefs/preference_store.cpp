/*
 * Preferences live in a map of typed values guarded by mutex_; the file is read once, in the
 * constructor, and written only by Save. Loading turns each JSON entry into a typed value and
 * drops those whose type and value do not agree. Setters check the text before they touch the map,
 * so what Save serializes is valid UTF-8. Save copies the map into JSON under mutex_, then does
 * the slow disk work under saveMutex_ alone, so readers and setters don't wait for the disk.
 */
#include "engine/prefs/preference_store.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/io/whole_file.h"
#include "engine/log/engine_log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/text/bounded_json.h"

namespace engine {
namespace {

using nlohmann::json;

// File layout: {"format": 1, "entries": {key: {"type": "int"|"float"|"string", "value": ...}}}.
// The type is written out so an int stays an int and a float that happens to be whole stays a float.
constexpr int kFormat = 1;

// JSON has no NaN or infinities; they are kept as these texts.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// Building a json string does not check its bytes; dump() does, and throws type_error on bad
// UTF-8. Running the same serializer that Save uses means that a text accepted here cannot make
// Save fail later.
bool IsValidUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

void RequireUtf8(std::string_view what, std::string_view text) {
  if (!IsValidUtf8(text)) {
    throw std::invalid_argument("PreferenceStore: the " + std::string(what) + " is not valid UTF-8");
  }
}

json FloatToJson(float value) {
  if (std::isnan(value)) return std::string(kNaN);
  if (std::isinf(value)) return std::string(value > 0 ? kInfinity : kMinusInfinity);
  // Widening to double is exact and the printed number reads back as the same double, so the cast
  // in FloatFromJson restores the very same float.
  return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) {
    const double number = value.get<double>();
    // A hand-edited number beyond float's range would silently become infinity.
    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (text == kInfinity) return std::numeric_limits<float>::infinity();
    if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int32_t> IntFromJson(const json& value) {
  // This test must come first, because is_number_integer() is true for unsigned numbers too, and a
  // value above the int64_t range would wrap when read as signed. 2147483647 passes here;
  // 2147483648 is refused.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

// Far beyond what a game keeps in its preferences; a larger file is damaged or planted.
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

// The same alternatives as PreferenceStore::Value.
using StoredValue = std::variant<int32_t, float, std::string>;

// Gives nothing unless the entry has both members and the value fits the named type. The
// contains() checks come before the lookups because operator[] on a const json requires the key to
// exist.
std::optional<StoredValue> EntryFromJson(const json& entry) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string()) {
    return std::nullopt;
  }
  const auto& type = entry["type"].get_ref<const std::string&>();
  const json& value = entry["value"];
  if (type == "int") {
    if (auto number = IntFromJson(value)) return StoredValue(*number);
  } else if (type == "float") {
    if (auto number = FloatFromJson(value)) return StoredValue(*number);
  } else if (type == "string" && value.is_string()) {
    return StoredValue(value.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace

// Load takes no lock: no other thread can reach the object while it is being constructed.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
  std::error_code ec;
  // With an error code, exists() returns false instead of throwing when the path cannot be
  // examined, so that case also starts empty and without a log line.
  if (!std::filesystem::exists(file_, ec)) return;
  std::string text;
  try {
    text = ReadWholeText(file_, kMaxFileBytes);
  } catch (const FileReadError& e) {
    EngineLog::Error(std::string("PreferenceStore: ") + e.what() + "; starting empty");
    return;
  }
  std::string why;
  std::optional<json> parsed = TryParseJson(text, &why);
  // A failed parse becomes a null json, so the one shape check below catches both broken syntax
  // and valid JSON of the wrong shape, such as a top-level array. Only the first leaves a reason
  // in why.
  const json root = parsed ? std::move(*parsed) : json();
  if (!root.is_object() || !root.contains("entries") || !root["entries"].is_object()) {
    EngineLog::Error("PreferenceStore: " + file_.string() + " is corrupt" + (why.empty() ? "" : " (" + why + ")") +
                     "; starting empty");
    return;
  }
  for (const auto& [key, entry] : root["entries"].items()) {
    // One bad entry does not cost the others. A skipped entry is not remembered, so the next Save
    // writes the file without it.
    if (auto value = EntryFromJson(entry)) {
      values_[key] = std::move(*value);
    } else {
      EngineLog::Warning("PreferenceStore: skipping the malformed entry \"" + key + "\" of " + file_.string());
    }
  }
}

// The caller must hold mutex_ for as long as it uses the result, which points into the map. Null
// means that the key is absent or holds another type, and the getters answer both with the
// default.
template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto* value = Find<int32_t>(key);
  return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto* value = Find<std::string>(key);
  // The returned string is a copy made before the lock is released, so a later Set or DeleteKey
  // cannot affect it.
  return value != nullptr ? *value : std::string(defaultValue);
}

// The key is checked before the lock is taken and the map touched, so a throw leaves the store as
// it was. Assigning to a found entry replaces the variant as a whole, its type included.
void PreferenceStore::Set(std::string_view key, Value value) {
  RequireUtf8("key", key);
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Checked here because Set checks only the key.
  RequireUtf8("value", value);
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
}

void PreferenceStore::Save() {
  // Lock order is saveMutex_, then mutex_; the other methods take mutex_ alone, so the two cannot
  // deadlock. Without this lock an older snapshot could be moved into place after a newer one.
  std::lock_guard saveLock(saveMutex_);
  json entries = json::object();
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : values_) {
      if (const auto* number = std::get_if<int32_t>(&value)) {
        entries[key] = {{"type", "int"}, {"value", *number}};
      } else if (const auto* real = std::get_if<float>(&value)) {
        entries[key] = {{"type", "float"}, {"value", FloatToJson(*real)}};
      } else {
        entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
      }
    }
  }
  const json root = {{"format", kFormat}, {"entries", std::move(entries)}};
  const std::string text = root.dump(2) + "\n";

  // A bare file name has no parent, and create_directories() reports an error for an empty path.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
  // If a later step throws before the rename, the writer's destructor removes the temporary file.
  AtomicFileWriter writer(file_);
  writer.Write(text);
  writer.CommitReplace();
}

}  // namespace engine
