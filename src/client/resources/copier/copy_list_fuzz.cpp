// libFuzzer target for the first-launch copier's "filelist.list": any text gives its list of files to
// copy, and each listed name becomes a path under the data folder or is refused, never one outside it,
// also not through the link to the folder above that the sandbox's data folder holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "client/core/files/safe_path.h"
#include "client/resources/copier/copy_res_componet.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    fs::path folder = fs::temp_directory_path() / ("hx-copy-list-fuzz-" + std::to_string(::getpid())) / "data";
    fs::create_directories(folder);
    // A link inside the data folder that leads out of it, as a hostile folder may hold.
    std::error_code ec;
    fs::create_directory_symlink(folder.parent_path(), folder / "up", ec);
    return fs::canonical(folder);
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t bytes = 0;
  for (const std::string& name : CopyResComponet::ListedFiles(text)) {
    bytes += name.size() + 1;
    if (name.empty() || name.find('\n') != std::string::npos) __builtin_trap();
    const hx::SafePathResult joined = hx::SafeJoin(root, name);
    if (!joined) continue;
    // Where the path really leads (the sandbox holds no dangling link, so the library resolves it whole).
    const std::string real = fs::weakly_canonical(*joined.path).string();
    const bool inside = real == root.string() || real.starts_with(root.string() + "/");  // "up/data" is the folder itself
    if (!joined.path->string().starts_with(root.string() + "/") || !inside) __builtin_trap();
  }
  if (bytes > size + 1) __builtin_trap();
  return 0;
}
