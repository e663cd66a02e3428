#pragma once
// CommonVariable: one name for the constants and endpoints, the data-folder paths, the version texts,
// the file-list line, the file helpers and the remote size probe, each kept in its own family.

#include "client/core/config/common_variable_config.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/core/files/common_variable_files.h"
#include "client/core/files/file_list_line.h"
#include "client/core/files/network_size.h"
#include "client/core/versions/version_numbers.h"

class CommonVariable final : public CommonVariableConfig,
                             public CommonVariablePaths,
                             public CommonVariableVersions,
                             public CommonVariableFileList,
                             public CommonVariableFiles,
                             public CommonVariableNetwork {
 public:
  // Constants back to their initial values (the setting-valued ones from the loaded build settings)
  // and every kept path forgotten. Call after BuildSettings::Load at start.
  static void ResetStatics() {
    CommonVariableConfig::ResetStatics();
    CommonVariablePaths::ResetStatics();
  }
};
