// hxbundle SOURCE OUT_FILE: packs a folder, or one file, into a bundle file (see pack_folder.h for the layout).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "pack_folder.h"

namespace {

namespace fs = std::filesystem;

// Goes to standard output when asked for with --help or -h, and to standard error when the
// argument count is wrong.
constexpr const char* kUsage =
    "usage: hxbundle SOURCE_FOLDER|SOURCE_FILE OUT_FILE\n"
    "  Packs every file under SOURCE_FOLDER, or the one SOURCE_FILE, into the bundle OUT_FILE (header, then a\n"
    "  ZIP with a manifest). OUT_FILE's folder must exist; nothing but OUT_FILE is created.\n"
    "  --help, -h   show this text\n";

// What must hold before anything is read or written; throws std::runtime_error naming what is missing.
void CheckArguments(const fs::path& source, const fs::path& out) {
  std::error_code error;
  // status() follows symbolic links, so a link to a folder counts as a folder. With the error code
  // passed it does not throw: a status that cannot be read is reported below as a source that does
  // not exist.
  const fs::file_status status = fs::status(source, error);
  if (!fs::exists(status)) throw std::runtime_error("the source '" + source.string() + "' does not exist");
  if (!fs::is_directory(status) && !fs::is_regular_file(status)) {
    throw std::runtime_error("the source '" + source.string() + "' is neither a folder nor a file");
  }
  // A bare name such as "ui.bundle" has an empty parent path; making it absolute first gives the
  // working directory, which can then be checked.
  const fs::path folder = fs::absolute(out).parent_path();
  if (!fs::is_directory(folder, error)) {
    throw std::runtime_error("the folder '" + folder.string() + "' of the output does not exist");
  }
  // A regular file already at the output path passes this check; only a folder is refused.
  if (fs::is_directory(out, error)) throw std::runtime_error("the output '" + out.string() + "' is a folder");
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Exit codes: 2 for a wrong argument count, 1 for a failure while checking or packing, 0 for
  // success.
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    CheckArguments(source, out);
    // CheckArguments has left only two cases, a folder or a regular file. The source is packed
    // before WriteFile is called, so a source that cannot be read fails before the output is
    // written.
    auto writer = fs::is_directory(source) ? hxbundle::PackFolder(source) : hxbundle::PackFile(source);
    writer.WriteFile(out);
    std::printf("%s: %zu assets\n", argv[2], writer.manifest().assets.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxbundle: %s\n", e.what());
    return 1;
  }
}
