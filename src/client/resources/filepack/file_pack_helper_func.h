#pragma once
// The file-pack family of the scripts' helper library: the system's own pack format and standard ZIP
// archives of a folder. Reached as OstavEngineHelperFunc::CompressWithZip etc.

#include <cstdint>
#include <functional>
#include <string>

#include "client/core/files/common_variable_files.h"

namespace TemplatePlugins::Utility {

class FilePackHelperFunc {
 public:
  // The folder as pack parts of about partMaxSize MiB; the number of parts written, 0 on failure.
  static int32_t CompressWithZip(const std::string& zippedFilePath, const std::string& zippingDir, int32_t partMaxSize);
  // One pack part into the data folder. False when the part was not extracted whole (every failed
  // file is logged with its key; the others are still written).
  static bool ExtractStreamWithZip(const ByteBuffer& zipedBuffer, const std::function<void(float)>& action);
  // A CSV pack into the folder of fileName; false when it was not extracted whole.
  static bool DeCompressCSV(const std::string& fileName, const ByteBuffer& buffer);
  // The folder as one standard ZIP archive.
  static bool CompressWithZips(const std::string& zippedFilePath, const std::string& zippingDir);
};

}  // namespace TemplatePlugins::Utility
