/*
 * Turns a JSON settings file into a BuildSettings record and refuses it at the first key that is
 * missing or malformed. Load reads the file, Parse checks it key by key through Reader, and the
 * result replaces the one process-wide record only after all checks have passed, so a failed Load
 * leaves the former settings in place. Get throws until a Load has succeeded, and again after
 * ResetStatics. WebSettings copies the network part of a record into the engine's own type.
 */
#include "client/core/config/build_settings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/io/whole_file.h"
#include "engine/text/bounded_json.h"

namespace hx {

namespace {

using nlohmann::json;

// A settings file is a page of keys; anything near this size is not one.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;

// Reads one key of an object, naming the full key in every error.
class Reader {
 public:
  Reader(const json& object, std::string origin, std::string prefix)
      : object_(object), origin_(std::move(origin)), prefix_(std::move(prefix)) {}

  // Never returns, so callers may use the checked value right after the call, as Value does with
  // its iterator.
  [[noreturn]] void Fail(const std::string& key, const std::string& why) const {
    throw BuildSettingsError("build settings " + origin_ + ": key \"" + prefix_ + key + "\" " + why);
  }

  const json& Value(const std::string& key) const {
    auto it = object_.find(key);
    if (it == object_.end()) Fail(key, "is missing");
    return *it;
  }

  std::string Text(const std::string& key) const {
    const json& v = Value(key);
    if (!v.is_string()) Fail(key, "must be a text");
    return v.get<std::string>();
  }

  std::string NonEmptyText(const std::string& key) const {
    std::string text = Text(key);
    if (text.empty()) Fail(key, "must not be empty");
    return text;
  }

  std::string HttpsBase(const std::string& key, bool endsInSlash) const {
    std::string text = NonEmptyText(key);
    if (text.rfind("https://", 0) != 0) Fail(key, "must be an https URL");
    // back() needs a non-empty text, which NonEmptyText has already ensured.
    if (endsInSlash && text.back() != '/') Fail(key, "must end in \"/\"");
    return text;
  }

  std::string HostAndPort(const std::string& key) const {
    std::string text = NonEmptyText(key);
    // The last colon splits the text, so "[::1]:443" has the port 443. Both sides need at least
    // one character: ":80" and "host:" are refused.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) Fail(key, "must be \"address:port\"");
    for (size_t i = colon + 1; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') Fail(key, "must be \"address:port\"");
    }
    return text;
  }

  int64_t Integer(const std::string& key, int64_t min, int64_t max) const {
    const json& v = Value(key);
    if (!v.is_number_integer()) Fail(key, "must be an integer");
    // The JSON type holds unsigned values up to 2^64 - 1, and they count as integers too. Without
    // this test 18446744073709551615 would become -1 in the conversion below and be judged as
    // that.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      Fail(key, "is out of range");
    }
    int64_t n = v.get<int64_t>();
    if (n < min || n > max) Fail(key, "must lie in " + std::to_string(min) + ".." + std::to_string(max));
    return n;
  }

  uint64_t Unsigned(const std::string& key) const {
    const json& v = Value(key);
    // Covers the upper half of the 64-bit range, which Integer refuses; a negative number is not
    // stored as unsigned and fails here.
    if (!v.is_number_unsigned()) Fail(key, "must be an unsigned integer");
    return v.get<uint64_t>();
  }

  // Extends the prefix so that errors name the full key: a bad "step" read through
  // Object("scrambler") is reported as "scrambler.step".
  Reader Object(const std::string& key) const {
    const json& v = Value(key);
    if (!v.is_object()) Fail(key, "must be an object");
    return Reader(v, origin_, prefix_ + key + ".");
  }

  const json& Array(const std::string& key) const {
    const json& v = Value(key);
    if (!v.is_array()) Fail(key, "must be a list");
    return v;
  }

  const std::string& origin() const { return origin_; }
  const std::string& prefix() const { return prefix_; }

 private:
  // A reference, not a copy: the parsed document must outlive this Reader and those derived from
  // it.
  const json& object_;
  std::string origin_;
  std::string prefix_;
};

std::string DesStringKey(const Reader& r) {
  std::string key = r.Text("desStringKey");
  bool ascii = key.size() == 8;
  // Only printable characters pass. A non-ASCII one must stop here, because DESHelper's own
  // conversion would turn it into "?" and quietly use another key.
  for (unsigned char c : key) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (!ascii) r.Fail("desStringKey", "must be 8 ASCII characters");
  return key;
}

std::vector<HostOverride> HostOverrides(const Reader& r) {
  const json& list = r.Array("hostOverrides");
  std::vector<HostOverride> result;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string key = "hostOverrides[" + std::to_string(i) + "]";
    if (!list[i].is_object()) r.Fail(key, "must be an object");
    // In the second entry a missing port is reported as "hostOverrides[1].port".
    Reader item(list[i], r.origin(), r.prefix() + key + ".");
    HostOverride entry;
    entry.host = item.NonEmptyText("host");
    // The limits make this cast lossless, and also the later one to uint16_t in WebSettings.
    entry.port = static_cast<int32_t>(item.Integer("port", 1, 65535));
    entry.toHost = item.NonEmptyText("toHost");
    entry.toPort = static_cast<int32_t>(item.Integer("toPort", 1, 65535));
    result.push_back(std::move(entry));
  }
  return result;
}

// Three or four parts of digits: "1.00.0" or "1.00.0.0".
std::string BuildVersion(const Reader& r) {
  const std::string text = r.NonEmptyText("buildVersion");
  size_t parts = 1;
  bool digits = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      ++parts;
      // A dot needs a digit on both sides, so ".1.0", "1.0." and "1..0" all fail. Once false, the
      // flag stays false until the verdict after the loop.
      digits = digits && i > 0 && i + 1 < text.size() && text[i - 1] != '.';
    } else {
      digits = digits && text[i] >= '0' && text[i] <= '9';
    }
  }
  if (!digits || parts < 3 || parts > 4) r.Fail("buildVersion", "must be a version like \"1.00.0.0\"");
  return text;
}

// The settings of this run, kept from Load to ResetStatics.
std::optional<BuildSettings>& Loaded() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  // Empty means not loaded.
  static std::optional<BuildSettings> loaded;
  return loaded;
}

}  // namespace

BuildSettings BuildSettings::Parse(const std::string& text, const std::string& origin) {
  json document;
  try {
    // Syntax errors, numbers beyond a double ("1e400") and too deep nesting.
    document = engine::ParseJson(text);
  } catch (const engine::JsonReadError& e) {
    throw BuildSettingsError("build settings " + origin + ": " + e.what());
  }
  // Valid JSON can also be a list or a bare number, which has no keys to look up.
  if (!document.is_object()) throw BuildSettingsError("build settings " + origin + ": not a JSON object");

  Reader r(document, origin, "");
  BuildSettings s;
  s.applicationIdentifier = r.NonEmptyText("applicationIdentifier");
  // It becomes one folder name: no separator, no control character, no "." or "..".
  for (unsigned char c : s.applicationIdentifier) {
    // Taken as unsigned, the bytes of non-ASCII UTF-8 characters lie above 0x7F and pass; as
    // negative values they would count as control characters.
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) r.Fail("applicationIdentifier", "must be a plain folder name");
  }
  if (s.applicationIdentifier == "." || s.applicationIdentifier == "..") {
    r.Fail("applicationIdentifier", "must be a plain folder name");
  }
  s.platformDomain = r.NonEmptyText("platformDomain");
  s.platformBackupDomain = r.NonEmptyText("platformBackupDomain");
  s.platformDirectAddress = r.HostAndPort("platformDirectAddress");
  s.platformBackupDirectAddress = r.HostAndPort("platformBackupDirectAddress");
  s.dataDownloadBase = r.HttpsBase("dataDownloadBase", true);
  s.applicationDownloadBase = r.HttpsBase("applicationDownloadBase", true);
  s.h5GameUrl = r.HttpsBase("h5GameUrl", false);
  s.desStringKey = DesStringKey(r);
  s.desFileKey = r.NonEmptyText("desFileKey");
  s.trackingSalt = r.NonEmptyText("trackingSalt");
  s.buildMachineFolder = r.NonEmptyText("buildMachineFolder");
  if (s.buildMachineFolder.back() != '/') r.Fail("buildMachineFolder", "must end in \"/\"");
  s.avatarPickerClass = r.NonEmptyText("avatarPickerClass");

  Reader scrambler = r.Object("scrambler");
  // The limits lie within each field's type, so these casts lose nothing. Of the three values only
  // the divisor may not be 0.
  s.scrambler.multiplier = static_cast<int32_t>(
      scrambler.Integer("multiplier", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  s.scrambler.divisor = static_cast<uint32_t>(scrambler.Integer("divisor", 1, 255));
  s.scrambler.step = static_cast<uint8_t>(scrambler.Integer("step", 0, 255));

  s.encryptedFileTag = r.Unsigned("encryptedFileTag");
  // May be empty, unlike most texts here, but the key itself must be present.
  s.caBundlePath = r.Text("caBundlePath");
  s.hostOverrides = HostOverrides(r);
  // The three keys from here on may be absent, and the field then keeps the value a new
  // BuildSettings has. A key that is present must be valid; null is refused.
  if (document.contains("memoryDownloadLimit")) {
    s.memoryDownloadLimit = static_cast<uint64_t>(r.Integer("memoryDownloadLimit", 1, std::numeric_limits<int64_t>::max()));
  }
  if (document.contains("buildVersion")) s.buildVersion = BuildVersion(r);
  if (document.contains("channel")) {
    s.channel = static_cast<int32_t>(r.Integer("channel", 0, std::numeric_limits<int32_t>::max()));
  }
  return s;
}

engine::TlsSettings BuildSettings::WebSettings() const {
  engine::TlsSettings web;
  web.caBundlePath = caBundlePath;
  for (const HostOverride& o : hostOverrides) {
    web.overrides.push_back(
        engine::HostOverride{o.host, static_cast<uint16_t>(o.port), o.toHost, static_cast<uint16_t>(o.toPort)});
  }
  web.memoryBodyLimit = memoryDownloadLimit;
  return web;
}

const BuildSettings& BuildSettings::Load(const std::filesystem::path& file) {
  std::string content;
  // Read errors are rewrapped, so a caller of Load can catch one type for file, syntax and key
  // problems.
  try {
    content = engine::ReadWholeText(file, kMaxFileBytes);
  } catch (const engine::FileReadError& e) {
    throw BuildSettingsError(std::string("build settings file: ") + e.what());
  }
  BuildSettings parsed = Parse(content, file.string());
  // A relative CA bundle belongs to the package beside the settings file, not to the working folder.
  if (!parsed.caBundlePath.empty() && std::filesystem::path(parsed.caBundlePath).is_relative()) {
    // With the settings in /pkg/settings.json, "certs/../ca.pem" becomes "/pkg/ca.pem". The
    // normalising works on the text alone and does not resolve symbolic links.
    parsed.caBundlePath = (file.parent_path() / parsed.caBundlePath).lexically_normal().string();
  }
  Loaded() = std::move(parsed);
  return *Loaded();
}

// The reference points into the kept record: another Load overwrites it in place and ResetStatics
// destroys it, so do not hold it across either.
const BuildSettings& BuildSettings::Get() {
  if (!Loaded()) throw BuildSettingsError("build settings are not loaded");
  return *Loaded();
}

bool BuildSettings::IsLoaded() { return Loaded().has_value(); }

void BuildSettings::ResetStatics() { Loaded().reset(); }

}  // namespace hx
