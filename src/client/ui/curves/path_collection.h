#pragma once
// Every path file of a content folder gathered into one aggregate file, and into the Lua module
// "Excl_path" that maps each path id to its number of points.
//
// Aggregate, little-endian: int32 fileCount, then per path file: int32 id, bool reverse1, int32 pointCount1,
// the points, bool selectSecond, bool reverse2, and only when selectSecond pointCount2 and its points; then
// int32 0. The keys are not copied.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/curves/path_file.h"

namespace curves {

struct GatheredPath {
  std::string path;
  std::string idCharacters;
  int32_t id = 0;
  PathFile file;
};

// The "*.dat" files below the folder in listing order: a folder's files by name, then its subfolders by
// name, each in the same way; `except` (the file being written) is left out. Each is read and its id
// parsed: throws PathFileError for a file that does not read or whose id is not a number.
std::vector<GatheredPath> GatherPathFiles(const std::filesystem::path& folder, const std::filesystem::path& except = {});

// Whether the id is one a path may have (five digits, 10000 to 99999).
inline bool IdInRange(int32_t id) { return id >= 10000 && id <= 99999; }

// The record of one path file in the aggregate.
void AppendAggregateRecord(ByteWriter& out, int32_t id, const PathFile& file);

// The Lua module: the header, one entry per path file (",\n" ending each but the last), the footer.
extern const char* const kLuaCountHeader;
extern const char* const kLuaCountFooter;
std::string LuaCountEntry(int32_t id, const PathFile& file, bool lastFile);

}  // namespace curves
