/*
 * Packs a folder into numbered part files. WriteParts lists the files, drops those that LeftOut
 * names, then adds each one's line to a listing and its bytes to a data buffer. When the data pass
 * the limit or the files run out, it writes header, listing and data as one part and empties both
 * buffers. Listing lines and data must be added in the same order, since nothing else links a key
 * to its bytes.
 */
#include "client/resources/filepack/file_pack_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "client/resources/filepack/file_pack_error.h"
#include "client/resources/filepack/file_pack_listing.h"
#include "client/core/crypto/file_io.h"
#include "client/core/files/common_variable_files.h"

namespace fs = std::filesystem;

namespace {

void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Counts and lengths are stored as signed 32-bit words, so a larger value throws here and is never
// cut short.
int32_t CheckedInt32(size_t value, const char* what) {
  if (value > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw FilePackError(std::string(what) + " is larger than 2 GiB");
  return static_cast<int32_t>(value);
}

std::vector<uint8_t> ReadWhole(const fs::path& file) {
  TemplatePlugins::Utility::Crypto::InputFile in(file);
  std::vector<uint8_t> bytes(static_cast<size_t>(CheckedInt32(static_cast<size_t>(in.Size()), file.string().c_str())));
  // Cut to the count ReadFull returns, so the length put in the listing is that of the bytes
  // really held.
  bytes.resize(in.ReadFull(bytes));
  return bytes;
}

}  // namespace

std::vector<fs::path> FilePackWriter::ListFiles(const std::string& dirWithSeparator) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dirWithSeparator)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

bool FilePackWriter::LeftOut(const fs::path& file) {
  // The whole path is searched, not the key, so a folder name containing ".unpack" leaves out
  // everything below it.
  const std::string path = file.string();
  return file.extension().string().find("meta") != std::string::npos || path.find("filelist.list") != std::string::npos ||
         path.find(".unpack") != std::string::npos;
}

std::string FilePackWriter::RelativeKey(const std::string& fullPath, const std::string& dirWithSeparator) {
  std::string key = fullPath;
  // With "/d/src/" as the folder, "/d/src/sub/a.txt" becomes "sub/a.txt". The test for an empty
  // folder is needed because an empty string is found at position 0 every time, and the loop would
  // never end.
  for (size_t at; !dirWithSeparator.empty() && (at = key.find(dirWithSeparator)) != std::string::npos;) {
    key.erase(at, dirWithSeparator.size());
  }
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

int32_t FilePackWriter::WriteParts(const std::string& zippedFilePath, const std::string& zippingDir, int32_t partMaxSize) {
  std::string dir = zippingDir;
  // zippingDir must not be empty, since back() needs a character. The separator has to be there
  // before RelativeKey runs, or the keys would start with "/".
  if (dir.back() != '/') dir += '/';
  CommonVariableFiles::CreateDirectory(fs::path(zippedFilePath).parent_path().string());

  std::vector<fs::path> files = ListFiles(dir);
  files.erase(std::remove_if(files.begin(), files.end(), LeftOut), files.end());
  // Taken after the left-out files are removed, because every part's header carries it as the
  // total of the set.
  const int32_t totalCount = CheckedInt32(files.size(), "the file count");
  // The size limit is formed in 32-bit arithmetic, as the stored packs were made (it wraps from 2048 MiB on).
  const int32_t limit = static_cast<int32_t>(static_cast<uint32_t>(partMaxSize) * 1048576u);

  int32_t parts = 0;
  int32_t filesBefore = 0;
  int32_t filesInPart = 0;
  std::string listing;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < files.size(); ++i) {
    std::vector<uint8_t> bytes = ReadWhole(files[i]);
    FilePackListing::AppendLine(listing, RelativeKey(files[i].string(), dir), static_cast<int64_t>(bytes.size()));
    data.insert(data.end(), bytes.begin(), bytes.end());
    ++filesInPart;
    const bool last = i + 1 == files.size();
    // The size is tested after a file is added, so files are never split and a part may exceed the
    // limit by most of its last file. A limit of 0 keeps a part open while it holds only empty
    // files; a negative one, as 2048 MiB gives, closes it after every file.
    if (!last && static_cast<int64_t>(data.size()) <= limit) continue;

    std::vector<uint8_t> part;
    part.reserve(12 + listing.size() + data.size());
    AppendInt32(part, filesBefore);
    AppendInt32(part, totalCount);
    AppendInt32(part, CheckedInt32(listing.size(), "a listing"));
    part.insert(part.end(), listing.begin(), listing.end());
    part.insert(part.end(), data.begin(), data.end());
    // Called only for its throw, before anything of this part reaches the disk.
    CheckedInt32(part.size(), "a pack part");
    const std::string name = parts == 0 ? zippedFilePath : zippedFilePath + std::to_string(parts);
    CommonVariableFiles::CreateFile(name, std::span<const uint8_t>(part));
    ++parts;
    // Moves on only after the header was built: a part states how many files came before it, not
    // including its own.
    filesBefore += filesInPart;
    filesInPart = 0;
    listing.clear();
    data.clear();
  }
  return parts;
}
