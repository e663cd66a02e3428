#include "client/resources/tables/table_file_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/core/config/base_config.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/core/files/safe_path.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A copy below `root`; none when the name is refused or the file is not there.
ByteBuffer ReadBelow(const std::string& root, const std::string& relative, bool bEncrypt) {
  hx::SafePathResult joined = hx::SafeJoin(root, relative);
  if (!joined) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*joined.path, ec)) return nullptr;
  return CommonVariableFiles::GetNormalBuffer(joined.path->string(), bEncrypt, false);
}

}  // namespace

std::string TableFileSource::TablePath(const std::string& lowerName) {
  if (lowerName == "pkwz_packageconfig") return "Assets/Editor/PackageConfig/table/pkwz_packageconfig.csv";
  // The name comes from a table class or a script: one plain file name, never a path of its own.
  const std::string file = lowerName + CommonVariablePaths::CSVExtension(false);
  if (lowerName.find_first_of("/\\") != std::string::npos) {
    throw hx::UnsafePathError("table name is not a file name: " + lowerName);
  }
  hx::SafeJoinOrThrow("table", file);
  return CommonVariablePaths::PersistentDataTablePath() + file;
}

ByteBuffer TableFileSource::Fetch(const std::string& path, bool bEncrypt) {
  if (!BaseConfig::dynamicLoad) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return CommonVariableFiles::GetNormalBuffer(path, bEncrypt, false);
  }
  // The data folder holds its copies under lower-cased names.
  if (ByteBuffer copy = ReadBelow(CommonVariablePaths::PersistentDataPath(), Lower(path), bEncrypt)) return copy;
  return ReadBelow(CommonVariablePaths::ApplactionDataPath(), path, bEncrypt);
}
