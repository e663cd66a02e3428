/*
 * Reads, writes, copies, deletes and digests files named by path strings. A path to be written or
 * deleted passes through Confined before the disk is touched, while read paths are used as given.
 * Buffer and string reads end in GetNormalBufferAtMost, which applies the size limit, may
 * unscramble through SetDataPwd and turns an exception into a log entry and null. The recursive
 * folder helpers check nothing themselves and rely on their callers to have confined the folder
 * they delete from or copy to.
 */
#include "client/core/files/common_variable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/config/common_variable_config.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/core/crypto/digest.h"
#include "client/core/crypto/file_io.h"
#include "client/core/crypto/utf_text.h"
#include "client/core/crypto/data_scrambler.h"
#include "client/core/files/safe_path.h"
#include "client/core/files/wildcard.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/paths/directories.h"
#include "engine/app/application.h"
#include "engine/io/whole_file.h"
#include "engine/web/tls_settings.h"
#include "engine/core/world.h"
#include "engine/text/hex.h"

namespace fs = std::filesystem;
using TemplatePlugins::Log::LogManager;
namespace Crypto = TemplatePlugins::Utility::Crypto;

namespace {

// Callers must go on with the returned path, not their own string. A refusal throws
// hx::UnsafePathError: the deletion functions log it, the write functions turn it into a failed
// call, CreateDirectory and CopyFolder pass it on.
fs::path Confined(const std::string& path) {
  return hx::ConfineToRootOrThrow(CommonVariablePaths::PersistentDataPath(), path);
}

std::string ForwardSlashed(const fs::path& path) {
  std::string text = path.generic_string();
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// Real folders only: a link inside the data folder must not lead a deletion elsewhere.
bool IsRealDirectory(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_directory(ec) && !entry.is_symlink(ec);
}

// A link counts as a file even when it dangles or points to a folder, because fs::remove takes
// away the link itself and not its target.
bool IsFile(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_regular_file(ec) || entry.is_symlink(ec);
}

void WriteAtomically(const fs::path& file, std::span<const uint8_t> bytes) {
  Crypto::AtomicOutputFile out(file);
  out.Write(bytes);
  out.Commit();
}

void DeleteMatching(const fs::path& folder, const std::string& type, bool keepLog) {
  // Sub-folders are entered after the loop has ended, so one directory handle is open at a time
  // however deep the tree is.
  std::vector<fs::path> subFolders;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (IsRealDirectory(entry)) {
      subFolders.push_back(entry.path());
    } else if (IsFile(entry) && hx::WildcardMatch(type, entry.path().filename().string())) {
      // The whole path is searched, so "LoadResources/Log/x.ast" stays, and so does everything
      // when the start folder itself lies below a Log folder.
      if (keepLog && ForwardSlashed(entry.path()).find("/Log/") != std::string::npos) continue;
      fs::remove(entry.path());
    }
  }
  for (const auto& sub : subFolders) DeleteMatching(sub, type, keepLog);
}

void DeleteMatchingContaining(const fs::path& folder, const std::string& contains, const std::string& type) {
  // By default this iterator does not enter linked folders, so the walk stays below the start
  // folder. Log files get no exemption here.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (IsFile(entry) && hx::WildcardMatch(type, entry.path().filename().string()) &&
        ForwardSlashed(entry.path()).find(contains) != std::string::npos) {
      fs::remove(entry.path());
    }
  }
}

void CopyMatching(const fs::path& source, const fs::path& dest, const std::string& type) {
  // Made before any match is known, so a sub-folder without matching files still appears in the
  // copy, empty.
  fs::create_directories(dest);
  std::vector<fs::path> subFolders;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (IsRealDirectory(entry)) {
      subFolders.push_back(entry.path());
      continue;
    }
    std::error_code ec;
    // is_regular_file follows links, so a link to a folder, turned away by IsRealDirectory, is
    // dropped here.
    if (!entry.is_regular_file(ec) || !hx::WildcardMatch(type, entry.path().filename().string())) continue;
    Crypto::InputFile in(entry.path());
    Crypto::AtomicOutputFile out(dest / entry.path().filename());
    // Pieces of 65536 bytes keep memory use independent of the file size. An exception ends the
    // whole copy, and files committed before it stay.
    std::vector<uint8_t> chunk(size_t{1} << 16);
    for (size_t n; (n = in.Read(chunk)) > 0;) out.Write(std::span<const uint8_t>(chunk.data(), n));
    out.Commit();
  }
  for (const auto& sub : subFolders) CopyMatching(sub, dest / sub.filename(), type);
}

bool ScramblesOnThisPlatform(bool makeAssets) {
  // Tested first because it must work without a world. Otherwise no current world means an unknown
  // platform, and the bytes stay as they are.
  if (makeAssets) return true;
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return false;
  engine::RuntimePlatform platform = world->application().platform();
  return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

ByteBuffer CommonVariableFiles::GetNormalBuffer(const std::string& fileName, bool bEncrypt, bool makeAssets) {
  return GetNormalBufferAtMost(fileName, bEncrypt, makeAssets, engine::Web::Settings().memoryBodyLimit);
}

ByteBuffer CommonVariableFiles::GetNormalBufferAtMost(const std::string& fileName, bool bEncrypt, bool makeAssets,
                                                      uint64_t maxBytes) {
  try {
    std::error_code ec;
    // A missing file or a folder gives null without a log entry, unlike the failures caught below.
    // An empty file gives an empty buffer, not null.
    if (!fs::is_regular_file(fileName, ec)) return nullptr;
    auto buffer = std::make_shared<std::vector<uint8_t>>(engine::ReadWholeFile(fileName, maxBytes));
    // SetDataPwd takes an int32_t length: 2147483648 would turn negative in the cast and be
    // skipped as iLen <= 0, handing back bytes still scrambled.
    if (bEncrypt && buffer->size() > static_cast<size_t>(INT32_MAX)) throw std::runtime_error("file too large to unscramble");
    if (bEncrypt) SetDataPwd(std::span<uint8_t>(*buffer), 0, static_cast<int32_t>(buffer->size()), makeAssets);
    return buffer;
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("GetNormalBuffer is error : {0}", std::string(e.what()));
    return nullptr;
  }
}

std::string CommonVariableFiles::GetStringByBuffer(const ByteBuffer& buffer) {
  // Null and an empty file give the same text, so callers of the string functions cannot tell a
  // failed read from empty content.
  if (!buffer) return {};
  return Crypto::UtfText::FromUtf8Lossy(*buffer);
}

std::string CommonVariableFiles::GetStringByFile(const std::string& fileName, bool bEncrypt) {
  return GetStringByBuffer(GetNormalBuffer(fileName, bEncrypt, false));
}

std::string CommonVariableFiles::GetStringByFileAtMost(const std::string& fileName, bool bEncrypt, uint64_t maxBytes) {
  return GetStringByBuffer(GetNormalBufferAtMost(fileName, bEncrypt, false, maxBytes));
}

ByteBuffer CommonVariableFiles::GetBuffer(const std::string& resource) {
  return GetNormalBuffer(CommonVariablePaths::PersistentDataTablePath() + resource + CommonVariableConfig::TableExtension,
                         false, false);
}

std::string CommonVariableFiles::ReadString(std::istream& reader) {
  std::string text;
  for (;;) {
    // Kept as an int so that a 0xFF byte, read as 255, stays distinct from eof. Text gathered
    // before eof is lost with the throw.
    int c = reader.get();
    if (c == std::char_traits<char>::eof()) throw std::runtime_error("Unable to read beyond the end of the stream.");
    if (c == 0) return text;
    text += static_cast<char>(c);
  }
}

bool CommonVariableFiles::CreateFile(const std::string& fileName, const ByteBuffer& buffer) {
  if (!buffer) return false;
  return CreateFile(fileName, std::span<const uint8_t>(*buffer));
}

bool CommonVariableFiles::CreateFile(const std::string& fileName, std::span<const uint8_t> buffer) {
  if (buffer.empty() || fileName.empty()) return false;
  fs::path target;
  try {
    // Confined comes before the folders are made, so a refused name leaves none behind. This step
    // logs "filename2" and the write below "filename1", which tells them apart.
    target = Confined(fileName);
    hx::MakeDirectories(target.parent_path().string());
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("exception   in creat file .....filename2 ==={0}  , info = {1}", fileName,
                                    hx::TextWithTrace(e));
    return false;
  }
  try {
    WriteAtomically(target, buffer);
    return true;
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("exception   in creat file .....filename1 ==={0}  , info = {1}", fileName,
                                    hx::TextWithTrace(e));
    return false;
  }
}

void CommonVariableFiles::Create(const std::string& fileName, const ByteBuffer& buffer, int32_t startPos,
                                 int32_t length) {
  try {
    if (!buffer || fileName.empty() || startPos < 0 || length < 0) return;
    // Added in 64 bits, as 2147483647 + 1 would overflow int32_t. The range may end exactly at the
    // buffer's end, and a length of 0 passes, where CreateFile refuses empty content.
    if (static_cast<uint64_t>(startPos) + static_cast<uint64_t>(length) > buffer->size()) return;
    fs::path target = Confined(fileName);
    hx::MakeDirectories(target.parent_path().string());
    WriteAtomically(target, std::span<const uint8_t>(buffer->data() + startPos, static_cast<size_t>(length)));
  } catch (const std::exception&) {
    // The file-pack writer decides from the files it finds, not from this call.
  }
}

bool CommonVariableFiles::AddLineText(const std::string& file, const std::string& lineText) {
  try {
    fs::path target = Confined(file);
    // Never through a link in the file's place (nor into a pipe, which would wait for a reader).
    const Crypto::ScopedFd fd(
        ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644));
    // The type is checked on the open descriptor, so it holds for the very file written to.
    // Missing parent folders are not created here; they make the open fail.
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const std::string line = lineText + "\r\n";
    // write may take only part of the line, so the loop continues with the rest. The append is in
    // place: a later failure leaves the part already written in the file.
    std::string_view rest = line;
    while (!rest.empty()) {
      const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void CommonVariableFiles::CreateDirectory(const std::string& dir) { hx::MakeDirectories(Confined(dir).string()); }

void CommonVariableFiles::DelFiles(const std::string& sourceFolder, const std::string& type,
                                   const std::optional<std::vector<std::string>>& detach) {
  fs::path folder;
  try {
    // Only a refused path is caught; errors from listing or removing files below reach the caller.
    folder = Confined(sourceFolder);
  } catch (const hx::UnsafePathError& e) {
    LogManager::GetInstance().error("DelFiles: {0}", std::string(e.what()));
    return;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!IsFile(entry)) continue;
    std::string name = entry.path().filename().string();
    if (!hx::WildcardMatch(type, name)) continue;
    if (detach && std::find(detach->begin(), detach->end(), name) != detach->end()) continue;
    fs::remove(entry.path());
  }
}

void CommonVariableFiles::DelFiles(const std::string& sourceFolder, const std::string& type) {
  DelFiles(sourceFolder, type, std::nullopt);
}

void CommonVariableFiles::DelFolderAllFiles(const std::string& sourceFolder, const std::string& type) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("调用删除所有文件 {0}", GetStackTrace());
  fs::path folder;
  try {
    folder = Confined(sourceFolder);
  } catch (const hx::UnsafePathError& e) {
    LogManager::GetInstance().error("DelFolderAllFiles: {0}", std::string(e.what()));
    return;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  DeleteMatching(folder, type, true);
}

void CommonVariableFiles::DelFolderAllFilesCondition(const std::string& sourceFolder, const std::string& contains,
                                                     const std::string& type) {
  fs::path folder;
  try {
    folder = Confined(sourceFolder);
  } catch (const hx::UnsafePathError& e) {
    LogManager::GetInstance().error("DelFolderAllFilesCondition: {0}", std::string(e.what()));
    return;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  DeleteMatchingContaining(folder, contains, type);
}

void CommonVariableFiles::CopyFolder(const std::string& sourceFolder, const std::string& destFolder,
                                     const std::string& type) {
  // Confined before the source is looked at, so nothing is created for a refused destination. The
  // source is only read and may lie outside the data folder.
  fs::path dest = Confined(destFolder);
  std::error_code ec;
  if (!fs::is_directory(sourceFolder, ec)) {
    throw std::runtime_error("Could not find a part of the path '" + sourceFolder + "'");
  }
  CopyMatching(fs::path(sourceFolder), dest, type);
}

std::string CommonVariableFiles::GetStackTrace() { return hx::CurrentStackTrace(1); }

bool CommonVariableFiles::GetMD5HashFromFile(const std::string& fileName, std::string& strMD5, int64_t& length) {
  std::error_code ec;
  // A missing file gives false without a log entry, while a folder passes this test and fails
  // later, with one. On false, strMD5 and length keep their old values.
  if (!fs::exists(fileName, ec)) return false;
  try {
    Crypto::Digest::FileMd5 result = Crypto::Digest::Md5OfFile(fileName);
    strMD5 = std::move(result.md5);
    length = result.length;
    return true;
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("GetMD5HashFromFile() fail,error:{0}", std::string(e.what()));
    return false;
  }
}

std::string CommonVariableFiles::GetMD5FromFileStream(std::istream* stream) {
  if (stream == nullptr) return {};
  try {
    // Reading to the end can leave failbit set, and seekg does nothing on such a stream, so the
    // flags are cleared first. The old position is not restored.
    stream->clear();
    stream->seekg(0, std::ios::beg);
    if (!*stream) throw std::runtime_error("the stream cannot be moved to its start");
    Crypto::StreamingDigest digest("MD5");
    std::vector<char> chunk(size_t{1} << 16);
    // A short last read sets eofbit and failbit, yet gcount still counts its bytes, so they are
    // hashed before the loop ends: 100000 bytes come as 65536, then 34464.
    while (*stream) {
      stream->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      std::streamsize n = stream->gcount();
      if (n > 0) digest.Update(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<size_t>(n)));
    }
    // End of data and a read error both stop the loop; this test keeps a partly read stream from
    // giving a digest.
    if (stream->bad()) throw std::runtime_error("the stream cannot be read");
    Crypto::Md5Value value{};
    digest.Final(value);
    return engine::hex::Encode(value);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("GetMD5FromFileStream() fail,error:{0}", std::string(e.what()));
    return {};
  }
}

std::string CommonVariableFiles::GetMD5FromBytes(const std::vector<uint8_t>& buffer) {
  return engine::hex::Encode(Crypto::Digest::Md5(std::span<const uint8_t>(buffer)));
}

void CommonVariableFiles::SetDataPwd(std::span<uint8_t> pBuf, int32_t index, int32_t iLen, bool makeAssets) {
  // These tests come first, so with iLen <= 0, or where nothing is scrambled, even an index
  // outside the buffer is accepted.
  if (iLen <= 0 || !ScramblesOnThisPlatform(makeAssets)) return;
  if (index < 0 || static_cast<uint64_t>(index) + static_cast<uint64_t>(iLen) > pBuf.size()) {
    throw std::out_of_range("SetDataPwd: range outside the buffer");
  }
  hx::DataScrambler::Apply(pBuf.subspan(static_cast<size_t>(index), static_cast<size_t>(iLen)),
                           hx::BuildSettings::Get().scrambler);
}

ByteBuffer CommonVariableFiles::SetDataPwd(const ByteBuffer& pBuf, int32_t index, int32_t iLen, bool makeAssets) {
  // Checked before the platform, so null with a positive length throws everywhere, while null with
  // iLen <= 0 is returned as null.
  if (iLen > 0 && !pBuf) throw std::invalid_argument("SetDataPwd: no buffer");
  if (pBuf) SetDataPwd(std::span<uint8_t>(*pBuf), index, iLen, makeAssets);
  return pBuf;
}
