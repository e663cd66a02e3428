// hxbundle SOURCE OUT_FILE: packs a folder, or one file, into a bundle file (see pack_folder.h for the layout).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "pack_folder.h"

namespace {

constexpr const char* kUsage =
    "usage: hxbundle SOURCE_FOLDER|SOURCE_FILE OUT_FILE\n"
    "  Packs every file under SOURCE_FOLDER, or the one SOURCE_FILE, into the bundle OUT_FILE (header, then a\n"
    "  ZIP with a manifest).\n"
    "  --help, -h   show this text\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const std::filesystem::path source = argv[1];
    auto writer = std::filesystem::is_directory(source) ? hxbundle::PackFolder(source) : hxbundle::PackFile(source);
    writer.WriteFile(argv[2]);
    std::printf("%s: %zu assets\n", argv[2], writer.manifest().assets.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxbundle: %s\n", e.what());
    return 1;
  }
}
