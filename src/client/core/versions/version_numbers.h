#pragma once
// Version texts "major.minor.patch[.build]" and their comparison.

#include <cstdint>
#include <optional>
#include <string>

// A file holding one version text (or version number) holds a few bytes; a larger one is damaged.
inline constexpr uint64_t kMaxVersionFileBytes = 1024;

// The two numbers the update compares a version by, in 64 bits.
struct VersionCodes {
  int64_t app = 0;       // major × 1000 + minor × 10 + patch
  int64_t resource = 0;  // app × 10000 + build
};

class CommonVariableVersions {
 public:
  // Sets all four to 0, then parses; false for an empty text, fewer than three "."-separated parts, or
  // a part among the first four that is no decimal integer (blanks inside a part are removed first).
  // Parts after the fourth are ignored. Never throws.
  static bool GetVersion(const std::string& version, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4);

  // True when tarVersion's comparison key is at least curVersion's; false when either does not parse.
  static bool CheckVersion(const std::string& curVersion, const std::string& tarVersion);

  // major × 1000 + minor × 10 + patch, the form servers compare by (a minor of 10 or more overlaps
  // the next major on purpose: kept as the servers expect). Widened so huge parts cannot overflow.
  static int64_t ComparisonKey(int32_t major, int32_t minor, int32_t patch);

  // The codes of four parts; none when a part is negative or the app code leaves the 32-bit range in
  // which it is stored and sent (the package's stored code, the file lists' query).
  static std::optional<VersionCodes> CodesOf(int32_t major, int32_t minor, int32_t patch, int32_t build);
};
