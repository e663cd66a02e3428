// DESHelper's file operations as the scripts call them: the file tag delivered with the build, and every
// output inside the data folder (the one safe-path function) with its folder made as every writer makes it.

#include <filesystem>

#include "client/core/ciphers/des_helper.h"
#include "client/core/config/build_settings.h"
#include "client/core/files/common_variable_files.h"
#include "client/core/files/safe_path.h"
#include "client/core/paths/common_variable_paths.h"

namespace TemplatePlugins::Utility {

namespace {

FileCipherFormat BuildFormat() { return FileCipherFormat{hx::BuildSettings::Get().encryptedFileTag}; }

// Throws hx::UnsafePathError for a path outside the data folder.
std::filesystem::path InDataFolder(const std::string& path) {
  return hx::ConfineToRootOrThrow(CommonVariablePaths::PersistentDataPath(), path);
}

std::string OutputFile(const std::string& outFile) {
  const std::filesystem::path target = InDataFolder(outFile);
  CommonVariableFiles::CreateDirectory(target.parent_path().string());
  return target.string();
}

std::string OutputFolder(const std::string& outDirectory) {
  const std::filesystem::path target = InDataFolder(outDirectory);
  CommonVariableFiles::CreateDirectory(target.string());
  return target.string();
}

}  // namespace

std::vector<uint8_t> DESHelper::DecryptFile2Stream(const std::string& inFile, const std::string& password) {
  return DecryptFile2Stream(inFile, password, BuildFormat());
}

void DESHelper::DecryptFile2File(const std::string& inFile, const std::string& outFile, const std::string& password) {
  DecryptFile2File(inFile, OutputFile(outFile), password, BuildFormat());
}

void DESHelper::DecryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password) {
  DecryptFiles(inDirectory, OutputFolder(outDirectory), password, BuildFormat());
}

void DESHelper::EncryptFile(const std::string& inFile, const std::string& outFile, const std::string& password) {
  EncryptFile(inFile, OutputFile(outFile), password, BuildFormat());
}

void DESHelper::EncryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password) {
  EncryptFiles(inDirectory, OutputFolder(outDirectory), password, BuildFormat());
}

}  // namespace TemplatePlugins::Utility
