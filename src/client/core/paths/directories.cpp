/*
 * Creates a folder and its missing parents through the standard library, trying again at once
 * after a failure, and lets the last exception reach the caller.
 */
#include "client/core/paths/directories.h"

#include <filesystem>
#include <system_error>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"

namespace hx {

namespace {

constexpr int kDirectoryAttempts = 3;

}  // namespace

void MakeDirectories(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload turns a failed probe into "not a folder" instead of an exception, so
  // the creation below reports the real cause.
  if (dir.empty() || fs::is_directory(dir, ec)) return;
  for (int attempt = 1;; ++attempt) {
    try {
      fs::create_directories(dir);
      return;
    } catch (const std::exception& e) {
      if (BaseConfig::debugOutPut) {
        TemplatePlugins::Log::LogManager::GetInstance().error("创建目录失败:{0}   {1}\n{2}", dir, std::string(e.what()),
                                                              CurrentStackTrace());
      }
      // Attempts 1 and 2 fall through to another round; the third rethrows the original exception
      // with its type intact.
      if (attempt >= kDirectoryAttempts) throw;
    }
  }
}

}  // namespace hx
