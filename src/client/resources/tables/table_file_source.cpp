#include "client/resources/tables/table_file_source.h"

#include <filesystem>

#include "client/core/config/base_config.h"
#include "client/core/files/safe_path.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/resources/tables/csv_text.h"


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
    return CommonVariableFiles::GetNormalBufferAtMost(path, bEncrypt, false, CsvText::kMaxTableBytes);
  }
  // The file fetch of every other resource: the lower-cased path in the data folder, then in the package
  // (through the path-blur map).
  return TemplatePlugins::Utility::FetchHelperFunc::GetFile(path, bEncrypt, false, CsvText::kMaxTableBytes);
}
