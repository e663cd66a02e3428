/*
 * Splits dotted version texts into numbers and folds them into keys for comparing. GetVersion does
 * the parsing, with ParsePart reading one part. ComparisonKey turns three numbers into one, which
 * CheckVersion compares and CodesOf extends with the build number. Failures come back as false or
 * an empty optional.
 */
#include "client/core/versions/version_numbers.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/decimal.h"

namespace {

bool ParsePart(std::string_view part, int32_t& out) {
  // Blanks inside a part are dropped too ("1 0" is 10).
  std::string digits;
  for (char c : part) {
    if (c != ' ' && c != '\t') digits += c;
  }
  const auto value = engine::ParseDecimal<int32_t>(digits, {});
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace

bool CommonVariableVersions::GetVersion(const std::string& version, int32_t& v1, int32_t& v2, int32_t& v3,
                                        int32_t& v4) {
  v1 = v2 = v3 = v4 = 0;
  if (version.empty()) return false;
  std::vector<std::string_view> parts;
  std::string_view rest = version;
  // Empty parts are kept, so "1..3" has three parts and fails on the middle one.
  for (;;) {
    size_t dot = rest.find('.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (parts.size() < 3) return false;
  // Parsed into locals first, so a bad later part cannot leave the outputs half filled.
  int32_t a = 0, b = 0, c = 0, d = 0;
  if (!ParsePart(parts[0], a) || !ParsePart(parts[1], b) || !ParsePart(parts[2], c)) return false;
  if (parts.size() > 3 && !ParsePart(parts[3], d)) return false;
  v1 = a;
  v2 = b;
  v3 = c;
  v4 = d;
  return true;
}

int64_t CommonVariableVersions::ComparisonKey(int32_t major, int32_t minor, int32_t patch) {
  // 1.25.3 gives 1253. Minors from 100 and patches from 10 spill into the place above: 1.9.11
  // gives 1101.
  return int64_t{major} * 1000 + int64_t{minor} * 10 + patch;
}

std::optional<VersionCodes> CommonVariableVersions::CodesOf(int32_t major, int32_t minor, int32_t patch,
                                                            int32_t build) {
  if (major < 0 || minor < 0 || patch < 0 || build < 0) return std::nullopt;
  const int64_t app = ComparisonKey(major, minor, patch);
  if (app > INT32_MAX) return std::nullopt;
  // 1.25.3 with build 1234 gives 1253 and 12531234; app is at most INT32_MAX, so the 64-bit
  // product cannot overflow.
  return VersionCodes{app, app * 10000 + build};
}

bool CommonVariableVersions::CheckVersion(const std::string& curVersion, const std::string& tarVersion) {
  int32_t c1, c2, c3, c4, t1, t2, t3, t4;
  if (!GetVersion(curVersion, c1, c2, c3, c4) || !GetVersion(tarVersion, t1, t2, t3, t4)) return false;
  return ComparisonKey(t1, t2, t3) >= ComparisonKey(c1, c2, c3);
}
