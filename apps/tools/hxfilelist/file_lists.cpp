/*
 * Builds the text lists that name each file of a package or an update area with its MD5 digest and
 * length, and writes scrambled copies of single files. ListFiles supplies sorted relative paths,
 * WithoutLists drops the lists themselves, and Line formats an entry. For an update area the order
 * of the steps matters: package, then overlay, then the scan for resources, and only then the
 * optional content. That way each file lands in the right list, with the digest of the copy
 * actually delivered.
 */
#include "file_lists.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "client/core/config/build_settings.h"
#include "client/core/crypto/data_scrambler.h"
#include "client/core/crypto/digest.h"

namespace hxfilelist {
namespace {

namespace fs = std::filesystem;
using TemplatePlugins::Utility::Crypto::Digest;

// Compared with the whole relative path, so only lists at the root are left out;
// "sub/filelist.config" is treated as an ordinary file.
const std::set<std::string> kListNames = {"filelist.list", "filelist.config", "pfilelist.config"};

std::vector<std::string> WithoutLists(std::vector<std::string> files) {
  std::erase_if(files, [](const std::string& f) { return kListNames.contains(f); });
  return files;
}

// Gives "path=md5=length" without a line end, because the callers differ: one adds CR LF, the
// others a version code and a line feed.
std::string Line(const fs::path& root, const std::string& file) {
  const auto digest = Digest::Md5OfFile(root / file);
  return file + "=" + digest.md5 + "=" + std::to_string(digest.length);
}

void WriteText(const fs::path& file, const std::string& text) {
  // Binary mode keeps "\n" a single byte on every platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing here brings a late write error to light; in the destructor it would pass unnoticed.
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void CopyTree(const fs::path& from, const fs::path& to, const std::vector<std::string>& files) {
  for (const auto& file : files) {
    fs::create_directories((to / file).parent_path());
    // Overwriting is what lets an overlay file replace the package's file of the same path.
    fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing);
  }
}

}  // namespace

std::vector<std::string> ListFiles(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error("'" + root.string() + "' is not a folder");
  std::vector<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = item.path().lexically_relative(root).generic_string();
    // A line feed would end the path early; a carriage return would stay in it on the client.
    if (relative.find_first_of("\r\n=") != std::string::npos) {
      // "=" is refused as well because it separates the fields of an entry: a name like "a=b.txt"
      // would shift the digest and the length.
      throw std::runtime_error("'" + relative + "' cannot stand in a file list");
    }
    files.push_back(relative);
  }
  // Callers rely on this order, both for stable lists and for the binary search in
  // WriteUpdateArea.
  std::sort(files.begin(), files.end());
  return files;
}

void WritePackageLists(const fs::path& package) {
  // Lists from an earlier run are left out, so running again over the same files gives the same
  // result.
  const std::vector<std::string> files = WithoutLists(ListFiles(package));
  std::string config;
  for (const auto& file : files) config += Line(package, file) + "\r\n";
  WriteText(package / "filelist.config", config);

  std::vector<std::string> copied = files;
  // The data folder needs this list too, so it is copied along with the rest. For "a.txt" and
  // "z.txt" the copy list reads "a.txt", "filelist.config", "z.txt".
  copied.push_back("filelist.config");
  std::sort(copied.begin(), copied.end());
  std::string list;
  for (const auto& file : copied) list += file + "\n";
  WriteText(package / "filelist.list", list);
}

void WriteUpdateArea(const UpdateArea& area) {
  // The output folder is emptied before the inputs are read, so it must not be one of them or
  // contain one.
  fs::remove_all(area.out);
  fs::create_directories(area.out);
  CopyTree(area.package, area.out, WithoutLists(ListFiles(area.package)));
  CopyTree(area.overlay, area.out, ListFiles(area.overlay));
  // Scanned after the overlay, to include its new files, and before the optional content is copied
  // in, which would otherwise be listed as resources.
  const std::vector<std::string> resources = WithoutLists(ListFiles(area.out));

  std::vector<std::string> optional;
  if (!area.optional.empty()) {
    optional = ListFiles(area.optional);
    for (const auto& file : optional) {
      // The binary search is valid because ListFiles sorts and WithoutLists keeps the order.
      if (std::binary_search(resources.begin(), resources.end(), file)) {
        throw std::runtime_error("'" + file + "' is both a resource and optional content");
      }
    }
    CopyTree(area.optional, area.out, optional);
  }

  std::string list;
  // The digest is taken from the copy in the output folder, so a file replaced by the overlay is
  // listed with its new content.
  for (const auto& file : resources) list += Line(area.out, file) + "=" + area.versionCode + "\n";
  WriteText(area.out / "filelist.config", list);
  // Without optional content this list is still written, as an empty file.
  std::string plist;
  for (const auto& file : optional) plist += Line(area.out, file) + "=" + area.versionCode + "\n";
  WriteText(area.out / "pfilelist.config", plist);
}

void WriteScrambled(const fs::path& settings, const fs::path& in, const fs::path& out) {
  const hx::BuildSettings constants = hx::BuildSettings::Load(settings);
  std::ifstream source(in, std::ios::binary);
  if (!source) throw std::runtime_error("cannot read " + in.string());
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  hx::DataScrambler::Apply(bytes, constants.scrambler);
  // Building the string from a range keeps zero bytes, which scrambled data may contain.
  WriteText(out, std::string(bytes.begin(), bytes.end()));
}

}  // namespace hxfilelist
