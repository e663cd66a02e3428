// DESHelper's file operations with the file tag delivered with the build.

#include "client/core/config/build_settings.h"
#include "client/core/ciphers/des_helper.h"

namespace TemplatePlugins::Utility {

namespace {

FileCipherFormat BuildFormat() { return FileCipherFormat{hx::BuildSettings::Get().encryptedFileTag}; }

}  // namespace

std::vector<uint8_t> DESHelper::DecryptFile2Stream(const std::string& inFile, const std::string& password) {
  return DecryptFile2Stream(inFile, password, BuildFormat());
}

void DESHelper::DecryptFile2File(const std::string& inFile, const std::string& outFile, const std::string& password) {
  DecryptFile2File(inFile, outFile, password, BuildFormat());
}

void DESHelper::DecryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password) {
  DecryptFiles(inDirectory, outDirectory, password, BuildFormat());
}

void DESHelper::EncryptFile(const std::string& inFile, const std::string& outFile, const std::string& password) {
  EncryptFile(inFile, outFile, password, BuildFormat());
}

void DESHelper::EncryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password) {
  EncryptFiles(inDirectory, outDirectory, password, BuildFormat());
}

}  // namespace TemplatePlugins::Utility
