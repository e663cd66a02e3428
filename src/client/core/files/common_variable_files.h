#pragma once
// CommonVariable's file helpers, digests and the scrambler entry point. No state; any thread.
//
// The delete, copy (destination) and write helpers only touch paths inside the data folder
// (PersistentDataPath): scripts hand them paths, and a script must not reach the rest of the disk.
// A refused path is treated as a failure of that call. Reads are not confined.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/core/files/safe_path.h"  // hx::UnsafePathError

using ByteBuffer = std::shared_ptr<std::vector<uint8_t>>;

class CommonVariableFiles {
 public:
  // --- Reading.
  // None when the file does not exist; otherwise its bytes, unscrambled over their whole length when
  // bEncrypt is set. Logs "GetNormalBuffer is error : {0}" and gives none on failure, a file larger than
  // a body the web requests take into memory (TlsSettings::memoryBodyLimit) included.
  static ByteBuffer GetNormalBuffer(const std::string& fileName, bool bEncrypt, bool makeAssets);
  // The same for a file that can hold at most maxBytes (a larger one fails before it is read).
  static ByteBuffer GetNormalBufferAtMost(const std::string& fileName, bool bEncrypt, bool makeAssets, uint64_t maxBytes);
  // UTF-8 (invalid sequences become U+FFFD); empty for none.
  static std::string GetStringByBuffer(const ByteBuffer& buffer);
  static std::string GetStringByFile(const std::string& fileName, bool bEncrypt);
  static std::string GetStringByFileAtMost(const std::string& fileName, bool bEncrypt, uint64_t maxBytes);
  // PersistentDataTablePath + resource + TableExtension, not unscrambled.
  static ByteBuffer GetBuffer(const std::string& resource);
  // Bytes up to (not including) the first 0; throws std::runtime_error at the end of the stream.
  static std::string ReadString(std::istream& reader);

  // --- Writing (inside the data folder).
  // False for no buffer, an empty one or an empty name. The content is written beside the file and
  // renamed over it, so a failure leaves the old file as it was. Failures are logged and give false.
  static bool CreateFile(const std::string& fileName, const ByteBuffer& buffer);
  static bool CreateFile(const std::string& fileName, std::span<const uint8_t> buffer);
  // `length` bytes from `startPos`; every failure (a range outside the buffer included) is swallowed.
  static void Create(const std::string& fileName, const ByteBuffer& buffer, int32_t startPos, int32_t length);
  // Appends lineText + "\r\n", creating the file; false on any failure.
  static bool AddLineText(const std::string& file, const std::string& lineText);
  // Creates the folder and its missing parents; after a few failed attempts throws the last error.
  static void CreateDirectory(const std::string& dir);

  // --- Deleting and copying (inside the data folder).
  // Files directly in the folder whose names match `type` ("*", "?"), except the names in `detach`.
  static void DelFiles(const std::string& sourceFolder, const std::string& type,
                       const std::optional<std::vector<std::string>>& detach);
  static void DelFiles(const std::string& sourceFolder, const std::string& type);
  // Depth first through every folder; files whose path contains "/Log/" stay; folders always stay.
  static void DelFolderAllFiles(const std::string& sourceFolder, const std::string& type);
  // Files in the folder and below matching `type` whose full path contains `contains`.
  static void DelFolderAllFilesCondition(const std::string& sourceFolder, const std::string& contains,
                                         const std::string& type);
  // Matching files of sourceFolder into destFolder (replacing), then every sub-folder likewise.
  // Throws when sourceFolder is missing or destFolder is refused.
  static void CopyFolder(const std::string& sourceFolder, const std::string& destFolder, const std::string& type);

  // "堆栈信息\r\n" and one entry per frame of the current call stack, innermost first.
  static std::string GetStackTrace();

  // --- Digests (32 lower-case hex digits).
  static bool GetMD5HashFromFile(const std::string& fileName, std::string& strMD5, int64_t& length);
  // From the start of the stream to its end; empty for none or on failure (logged).
  static std::string GetMD5FromFileStream(std::istream* stream);
  static std::string GetMD5FromBytes(const std::vector<uint8_t>& buffer);

  // --- Scrambler (constants from the build settings). Changes pBuf in place and returns it. Does
  // nothing when iLen <= 0, or off Android/iPhone unless makeAssets; a range outside the buffer
  // throws std::out_of_range before any byte changes.
  static ByteBuffer SetDataPwd(const ByteBuffer& pBuf, int32_t index, int32_t iLen, bool makeAssets);
  static void SetDataPwd(std::span<uint8_t> pBuf, int32_t index, int32_t iLen, bool makeAssets);
};
