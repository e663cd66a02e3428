// libFuzzer target: any text given to the build settings parser is accepted or refused with the
// start-up error that names the file; no other exception may leave it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/core/config/build_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    hx::BuildSettings::Parse(text, "fuzzed.json");
  } catch (const hx::BuildSettingsError& e) {
    if (std::string(e.what()).find("fuzzed.json") == std::string::npos) __builtin_trap();
  }
  return 0;
}
