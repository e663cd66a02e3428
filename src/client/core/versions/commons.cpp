/*
 * Keeps the client's version text and derives two numbers from it on demand. LoadVersion picks
 * between the package's version and the data folder's file, and SaveVersion replaces both the text
 * and the file. IntVersion and MsgVersion keep their result once computed, so a later change of
 * the text does not reach them until ResetStatics restores their marks.
 */
#include "client/core/versions/commons.h"

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "client/core/config/base_config.h"
#include "client/core/config/common_variable_config.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/core/files/common_variable_files.h"
#include "client/core/versions/version_numbers.h"
#include "engine/log/engine_log.h"
#include "engine/text/decimal.h"

namespace {

uint64_t ParseUnsignedPart(std::string_view part) {
  const auto value = engine::ParseDecimal<uint32_t>(part, " \t\r\n");
  if (!value) throw std::invalid_argument("version part is not an unsigned number: '" + std::string(part) + "'");
  return *value;
}

}  // namespace

std::string Commons::VersionFilePath() {
  // No separator is added, so the data path has to end with one.
  return CommonVariablePaths::PersistentDataPath() + CommonVariableConfig::VersionFileName;
}

void Commons::LoadVersion(const std::string& buildVersion) {
  if (BaseConfig::isFirstLaunch) {
    _version = buildVersion;
  } else {
    std::string file = VersionFilePath();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      _version = CommonVariableFiles::GetStringByFileAtMost(file, false, kMaxVersionFileBytes);
    }
    // CheckVersion is true when the file's version is equal or newer, and false when either text
    // does not parse, so a garbage file gives way to the package.
    if (_version.empty() || !CommonVariableVersions::CheckVersion(buildVersion, _version)) _version = buildVersion;
  }
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("Load Version" + _version);
}

int32_t Commons::IntVersion() {
  if (nVersion == 0) {
    // GetVersion sets all four to 0 before parsing, so a failed parse still leaves defined values.
    int32_t v1, v2, v3, v4;
    CommonVariableVersions::GetVersion(_version, v1, v2, v3, v4);
    // Wraps like the 32-bit field it is sent as, without signed overflow.
    uint32_t value = static_cast<uint32_t>(v1) * 10000000u + static_cast<uint32_t>(v2) * 100000u +
                     static_cast<uint32_t>(v3) * 10000u + static_cast<uint32_t>(v4);
    nVersion = static_cast<int32_t>(value);
  }
  return nVersion;
}

uint16_t Commons::MsgVersion() {
  // 65535 can serve as the mark: a result is a multiple of 100 reduced modulo 65536, hence even.
  if (_msg_version == 65535) {
    // Splits the text itself because GetVersion wants three parts; here "3" is enough and gives
    // 30000.
    std::string_view text = _version;
    size_t dot = text.find('.');
    std::string_view first = text.substr(0, dot);
    uint64_t major = ParseUnsignedPart(first);
    uint64_t minor = 0;
    if (dot != std::string_view::npos) {
      std::string_view rest = text.substr(dot + 1);
      minor = ParseUnsignedPart(rest.substr(0, rest.find('.')));
    }
    _msg_version = static_cast<uint16_t>((major * 10000 + minor * 100) & 0xFFFFu);
  }
  return _msg_version;
}

void Commons::SaveVersion(const std::string& v) {
  if (v.empty()) return;
  _version = v;
  CommonVariableFiles::CreateFile(
      VersionFilePath(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v.data()), v.size()));
}

void Commons::CleanVersion() {
  std::error_code ec;
  // With an error code, a file that is already gone does not throw.
  std::filesystem::remove(VersionFilePath(), ec);
}

void Commons::ResetStatics() {
  CommonsTaskHosts::ResetStatics();
  _version.clear();
  skinID = 0;
  localIpAddr = std::string();
  nVersion = 0;
  _msg_version = 65535;
  Revision.reset();
}
