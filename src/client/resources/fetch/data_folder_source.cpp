#include "client/resources/fetch/data_folder_source.h"

#include <filesystem>

#include "client/resources/fetch/fetch_names.h"
#include "client/core/common_variable.h"

namespace hx {

std::optional<std::string> DataFolderSource::PathOf(const std::string& name) {
  return JoinUnder(CommonVariable::PersistentDataPath(), name);
}

bool DataFolderSource::Has(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace hx
