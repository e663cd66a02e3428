// File packs: the system's own pack format and standard ZIP archives of a folder.

#include <cxxabi.h>

#include <memory>
#include <typeinfo>

#include "client/resources/filepack/file_pack_extractor.h"
#include "client/resources/filepack/file_pack_writer.h"
#include "client/resources/filepack/zip_folder_writer.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/core/files/common_variable_files.h"
#include "client/core/files/safe_path.h"
#include "client/resources/filepack/file_pack_helper_func.h"
#include "client/core/log/log_manager.h"

namespace TemplatePlugins::Utility {

namespace {

using TemplatePlugins::Log::LogManager;

// Gives the exception's dynamic type in readable form, falling back to the raw typeid name when
// demangling fails. __cxa_demangle returns a malloc'd buffer, so the unique_ptr must release it
// with std::free.
std::string TypeName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : typeid(e).name();
}

void LogExtractFailure(const char* prefix, const std::exception& e) {
  // The message goes in as an argument: its braces must not be read as format items.
  LogManager::GetInstance().error("{0}{1}] exception Type[{2}]", prefix, std::string(e.what()), TypeName(e));
}

}  // namespace

// Returns what WriteParts reports. An empty folder name and a caught exception both give 0, and
// only the exception is logged.
int32_t FilePackHelperFunc::CompressWithZip(const std::string& zippedFilePath, const std::string& zippingDir,
                                               int32_t partMaxSize) {
  if (zippingDir.empty()) return 0;
  try {
    return FilePackWriter::WriteParts(zippedFilePath, zippingDir, partMaxSize);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("CompressWithZip - e:{0}", std::string(e.what()));
    return 0;
  }
}

// True means that every listed file was written. A false result can still leave files on disk,
// since entries are written one by one and a refused one does not stop the rest.
bool FilePackHelperFunc::ExtractStreamWithZip(const ByteBuffer& zipedBuffer, const std::function<void(float)>& action) {
  try {
    // Thrown into the catch below, so a null buffer is logged and returns false like other
    // failures and is never dereferenced.
    if (!zipedBuffer) throw std::invalid_argument("no bytes to extract");
    return FilePackExtractor::ExtractPart(*zipedBuffer, CommonVariablePaths::PersistentDataPath(), action).whole();
  } catch (const std::exception& e) {
    LogExtractFailure("extract exception message [", e);
    return false;
  }
}

bool FilePackHelperFunc::DeCompressCSV(const std::string& fileName, const ByteBuffer& buffer) {
  try {
    if (!buffer) throw std::invalid_argument("nothing to unpack");
    // The file name is not opened here; it only tells the extractor which folder the keys belong
    // to, while the bytes come from the buffer.
    return FilePackExtractor::ExtractCsvPack(*buffer, fileName, CommonVariablePaths::PersistentDataPath()).whole();
  } catch (const std::exception& e) {
    LogExtractFailure("DeCompressCSV exception message [", e);
    return false;
  }
}

bool FilePackHelperFunc::CompressWithZips(const std::string& zippedFilePath, const std::string& zippingDir) {
  if (zippingDir.empty()) return false;
  try {
    std::string dir = zippingDir;
    // Calling back() needs a non-empty string, which the early return guarantees. The writer thus
    // gets the folder with a trailing slash whether or not the caller gave one.
    if (dir.back() != '/') dir += '/';
    // Like every write helper, the archive goes only inside the data folder.
    std::filesystem::path target = hx::ConfineToRootOrThrow(CommonVariablePaths::PersistentDataPath(), zippedFilePath);
    // This uses the confined path, so a refused target throws before a folder is created for it.
    CommonVariableFiles::CreateDirectory(target.parent_path().string());
    ZipFolderWriter::Write(target.string(), dir);
    return true;
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("CompressWithZip - e:{0}", std::string(e.what()));
    return false;
  }
}

}  // namespace TemplatePlugins::Utility
