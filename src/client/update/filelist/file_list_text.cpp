/*
 * Turns list text into lines and entries back into text, and maps a listed name to a path under
 * the data folder. ReadListLines feeds a size-limited file to SplitLines, LocalListText writes the
 * entries in their insertion order, and DataPathOf passes on SafeJoin's refusal as an empty
 * result.
 */
#include "client/update/filelist/file_list_text.h"

#include "client/core/common_variable.h"
#include "client/core/files/file_list_line.h"
#include "client/core/files/safe_path.h"

namespace hx {

// Only '\n' splits, so the "\r" of a CRLF list stays on its line: "a=b=1\r\n" gives "a=b=1\r" and
// then "". Empty text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

std::vector<std::string> ReadListLines(const std::string& path) {
  return SplitLines(CommonVariable::GetStringByFileAtMost(path, false, kMaxFileListBytes));
}

std::string LocalListText(const OrderedFileMap& entries) {
  std::string text;
  for (const auto& [path, info] : entries.entries()) {
    text += path;
    text += '=';
    text += info->md5();
    text += '=';
    text += std::to_string(info->length());
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> DataPathOf(const std::string& dataRoot, const std::string& path, std::string* why) {
  SafePathResult joined = SafeJoin(dataRoot, path);
  if (!joined) {
    if (why != nullptr) *why = joined.error;
    return std::nullopt;
  }
  return joined.path->string();
}

bool NeedsRestart(const std::string& path) {
  return path.find(".dll") != std::string::npos || path.find("ShaderList") != std::string::npos;
}

}  // namespace hx
