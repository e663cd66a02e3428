#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/crypto/aes_file_cipher.h"
#include "client/core/crypto/des_help_exception.h"

namespace TemplatePlugins::Utility {

using Crypto::FileCipherFormat;

// The text cipher of the platform's web API (single DES, CBC, PKCS#7, key = IV = the 8 ASCII
// bytes of the key text, Base64 text) and the reader and writer of the encrypted file format.
// Stateless; every call builds its own cipher objects, so any thread may call.
class DESHelper {
 public:
  static constexpr int32_t BUFFER_SIZE = 131072;

  // Errors: std::invalid_argument for a key that is not 8 ASCII characters or a text that is not
  // Base64; Crypto::CryptoError for a ciphertext whose length or padding is wrong.
  static std::string EncodeString(const std::string& source, const std::string& _DESKey);
  static std::string DecodeString(const std::string& source, const std::string& sKey);
  static std::string EncodeBytes(const std::vector<uint8_t>& source, const std::string& _DESKey);
  static std::vector<uint8_t> DecodeBytes(const std::string& source, const std::string& sKey);

  // The file operations of the scripts: the tag delivered with the build (BuildSettings::encryptedFileTag),
  // outputs confined to the data folder (hx::UnsafePathError otherwise) with their folders made through
  // CommonVariable::CreateDirectory; the overloads taking a FileCipherFormat below do the work.
  static std::vector<uint8_t> DecryptFile2Stream(const std::string& inFile, const std::string& password);
  static void DecryptFile2File(const std::string& inFile, const std::string& outFile, const std::string& password);
  static void DecryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                           const std::string& password);
  static void EncryptFile(const std::string& inFile, const std::string& outFile, const std::string& password);
  static void EncryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                           const std::string& password);

  // The data of the file, verified against its digest. Errors as AesFileCipher::Decrypt.
  static std::vector<uint8_t> DecryptFile2Stream(const std::string& inFile, const std::string& password,
                                                 const FileCipherFormat& format);
  // outFile is replaced only once the data is verified; a damaged file leaves it untouched.
  static void DecryptFile2File(const std::string& inFile, const std::string& outFile, const std::string& password,
                               const FileCipherFormat& format);
  // Every regular file directly inside inDirectory, in listing order; the first error stops the
  // loop and files already written stay.
  static void DecryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                           const std::string& password, const FileCipherFormat& format);

  static void EncryptFile(const std::string& inFile, const std::string& outFile, const std::string& password,
                          const FileCipherFormat& format);
  static void EncryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                           const std::string& password, const FileCipherFormat& format);
};

}  // namespace TemplatePlugins::Utility
