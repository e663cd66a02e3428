// hxfilelist: writes the file lists of the demo's package and update area (see file_lists.h).
//   hxfilelist package DIR
//   hxfilelist update --package DIR --overlay DIR [--optional DIR] --version-code CODE --out DIR
//   hxfilelist scramble --settings FILE IN OUT

#include <cstdio>
#include <exception>
#include <string>

#include "file_lists.h"

namespace {

constexpr const char* kUsage =
    "usage: hxfilelist package DIR\n"
    "       hxfilelist update --package DIR --overlay DIR [--optional DIR] --version-code CODE --out DIR\n"
    "       hxfilelist scramble --settings FILE IN OUT\n"
    "  Writes the file lists of a package folder, lays out an update area with its lists, or writes a file\n"
    "  scrambled as a phone's table (\".et\") with the build settings' scrambler.\n";

// Returns 2, so a caller can tell a wrong command line from a job that failed, for which main
// returns 1.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // From here on argv[1] and argv[2] exist; "package DIR" is the shortest valid command, with an
  // argc of 3.
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  try {
    if (mode == "package" && argc == 3) {
      hxfilelist::WritePackageLists(argv[2]);
      return 0;
    }
    if (mode == "scramble") {
      if (argc != 6 || std::string(argv[2]) != "--settings") return Usage();
      hxfilelist::WriteScrambled(argv[3], argv[4], argv[5]);
      return 0;
    }
    // A "package" command with extra arguments also ends here, because its branch above asks for
    // exactly one folder.
    if (mode != "update") return Usage();
    hxfilelist::UpdateArea area;
    // Options are read as name and value pairs in any order, starting at argv[2]. A name without a
    // value, as when argc is odd, gives the usage text, and a repeated option keeps its last
    // value.
    for (int i = 2; i < argc; i += 2) {
      if (i + 1 >= argc) return Usage();
      const std::string option = argv[i];
      const std::string value = argv[i + 1];
      if (option == "--package") area.package = value;
      else if (option == "--overlay") area.overlay = value;
      else if (option == "--optional") area.optional = value;
      else if (option == "--version-code") area.versionCode = value;
      else if (option == "--out") area.out = value;
      else return Usage();
    }
    // --optional is left out of this check since it may be absent. A required option given as an
    // empty string counts as missing.
    if (area.package.empty() || area.overlay.empty() || area.versionCode.empty() || area.out.empty()) return Usage();
    hxfilelist::WriteUpdateArea(area);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxfilelist: %s\n", e.what());
    return 1;
  }
}
