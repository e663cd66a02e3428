#pragma once
// The file lists of a package and of an update area.
//
// A package folder gets "filelist.list" (every file to copy into the data folder, one relative path a
// line, line feeds only) and "filelist.config" (the data folder's own list of what it then holds:
// "path=md5=length" with CR LF, as the client writes it after an update).
//
// An update area is the package's files with an overlay of changed and new files on top, plus optional
// content; it gets "filelist.config" (every file but the optional ones, "path=md5=length=versionCode")
// and "pfilelist.config" (the optional ones, same form).
//
// A phone's package holds its tables scrambled; WriteScrambled makes such a file.

#include <filesystem>
#include <string>
#include <vector>

namespace hxfilelist {

// Relative paths ("a/b.txt") of every regular file below `root`, in byte order.
std::vector<std::string> ListFiles(const std::filesystem::path& root);

// Writes the two lists into `package`. Throws std::runtime_error.
void WritePackageLists(const std::filesystem::path& package);

struct UpdateArea {
  std::filesystem::path package;
  std::filesystem::path overlay;
  std::filesystem::path optional;  // may be empty: no optional content
  std::string versionCode;
  std::filesystem::path out;  // replaced as a whole
};
void WriteUpdateArea(const UpdateArea& area);

// Writes `in` scrambled with the build settings' scrambler to `out`, as the phones' builds ship their
// tables (".et"). Throws std::runtime_error (hx::BuildSettingsError for bad settings).
void WriteScrambled(const std::filesystem::path& settings, const std::filesystem::path& in,
                    const std::filesystem::path& out);

}  // namespace hxfilelist
