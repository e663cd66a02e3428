/*
 * Collects path files from a folder tree and formats them for two outputs, a binary aggregate and
 * a Lua table of point counts. GatherPathFiles lists, then parses and reads each file, and its
 * entries supply the id and PathFile that the two formatting functions take. Those functions emit
 * single records only, so the file count, the closing zero, the header and the footer are left to
 * the caller.
 */
#include "client/ui/curves/path_collection.h"

#include <algorithm>
#include <system_error>

namespace curves {

// Opens the table brace that kLuaCountFooter closes, so the two around no entries still make a
// valid empty table.
const char* const kLuaCountHeader =
    "--------------路径文件--------------\n"
    "module('Excl_path', package.seeall)\n\nExcl_path=\n{\n";
const char* const kLuaCountFooter = "}\n";

namespace {

// Directory iteration has no specified order, so sorting is what makes the output repeatable. If
// the folder can't be opened the loop runs zero times and ec becomes the exception below.
void ListFolder(const std::filesystem::path& folder, const std::filesystem::path& except,
                std::vector<std::filesystem::path>& out) {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_directory(ec)) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(ec) && entry.path().extension() == ".dat" &&
               std::filesystem::absolute(entry.path()).lexically_normal() != except) {
      files.push_back(entry.path());
    }
  }
  if (ec) throw PathFileError("cannot list " + folder.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  out.insert(out.end(), files.begin(), files.end());
  for (const auto& sub : folders) ListFolder(sub, except, out);
}

}  // namespace

std::vector<GatheredPath> GatherPathFiles(const std::filesystem::path& folder, const std::filesystem::path& except) {
  std::vector<std::filesystem::path> files;
  // Both sides of the comparison are made absolute and normalised, so "a/../all.dat" matches
  // "all.dat". An empty `except` stays empty and matches no file.
  ListFolder(folder, except.empty() ? except : std::filesystem::absolute(except).lexically_normal(), files);
  std::vector<GatheredPath> paths;
  for (const auto& file : files) {
    GatheredPath gathered;
    gathered.path = file.string();
    gathered.idCharacters = IdCharacters(gathered.path).value_or("");
    const auto id = ParseId(gathered.idCharacters);
    // One bad name ends the whole gathering. For "maps/1.dat" the five characters are "aps/1",
    // which is no number.
    if (!id) throw PathFileError("the path file " + gathered.path + " has no number for its id");
    gathered.id = *id;
    gathered.file = PathFile::Read(gathered.path);
    paths.push_back(std::move(gathered));
  }
  return paths;
}

// A one-part file with 2 points takes 4 + 1 + 4 + 16 + 1 + 1 = 27 bytes.
void AppendAggregateRecord(ByteWriter& out, int32_t id, const PathFile& file) {
  out.Int32(id);
  out.Bool(file.reverse1);
  out.Points(file.first.points);
  out.Bool(file.selectSecond);
  out.Bool(file.reverse2);
  if (file.selectSecond) out.Points(file.second.points);
}

std::string LuaCountEntry(int32_t id, const PathFile& file, bool lastFile) {
  return "[" + std::to_string(id) + "] = " + std::to_string(file.PointCount()) + (lastFile ? "\n" : ",\n");
}

}  // namespace curves
