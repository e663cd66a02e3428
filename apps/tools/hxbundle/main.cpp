// hxbundle SOURCE_FOLDER OUT_FILE: packs a folder into a bundle file (see pack_folder.h for the layout).

#include <cstdio>
#include <exception>

#include "pack_folder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hxbundle SOURCE_FOLDER OUT_FILE\n");
    return 2;
  }
  try {
    auto writer = hxbundle::PackFolder(argv[1]);
    writer.WriteFile(argv[2]);
    std::printf("%s: %zu assets\n", argv[2], writer.manifest().assets.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxbundle: %s\n", e.what());
    return 1;
  }
}
