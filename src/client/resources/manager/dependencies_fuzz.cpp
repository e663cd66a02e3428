// libFuzzer target for the ".dp" dependency files: any bytes are read as groups or refused, and what is
// read is paid for by the input (every name takes at least its length byte and its bytes), so an
// untrusted count never sizes anything.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/resources/manager/dependencies_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::optional<DependencyGroups> groups = DependenciesConfig::Parse(bytes);
  if (!groups) return 0;
  size_t paid = 2;  // the group count
  for (const auto& group : *groups) {
    if (group.empty()) __builtin_trap();  // empty groups are not kept
    paid += 2;
    for (const auto& name : group) paid += 1 + name.size();
  }
  if (paid > size) __builtin_trap();
  return 0;
}
