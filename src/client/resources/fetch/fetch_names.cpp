/*
 * Both joins share one path: a check of the name under its root, then a helper that logs a refusal
 * or gives the accepted path as text with forward slashes.
 */
#include "client/resources/fetch/fetch_names.h"

#include <filesystem>

#include "client/core/files/safe_path.h"
#include "client/core/log/log_manager.h"
#include "engine/text/percent.h"

namespace hx {

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    // Compares byte ranges instead of calling tolower, which depends on the locale; bytes from
    // 0x80 up never match, so UTF-8 sequences stay whole.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

void LogRefusedName(const std::string& name, const std::string& why) {
  TemplatePlugins::Log::LogManager::GetInstance().error("refused resource name {0}: {1}", name, why);
}

namespace {

std::optional<std::string> Joined(const SafePathResult& joined, const std::string& name) {
  if (!joined) {
    LogRefusedName(name, joined.error);
    return std::nullopt;
  }
  return joined.path->generic_string();
}

}  // namespace

std::optional<std::string> JoinUnder(const std::string& root, const std::string& name) {
  return Joined(SafeJoin(std::filesystem::path(root), name), name);
}

// No look at the disk is promised here, so links remain the caller's concern.
std::optional<std::string> JoinNameUnder(const std::string& root, const std::string& name) {
  return Joined(JoinName(std::filesystem::path(root), name), name);
}

std::string PercentEncodePath(std::string_view path) {
  return engine::PercentEncode(path, "/");
}

}  // namespace hx
