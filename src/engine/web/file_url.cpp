/*
 * Sorts an address into a local path or nothing; only the file URL form is percent-decoded, so a
 * "%20" in a plain path stays as it is.
 */
#include "engine/web/file_url.h"

#include <cctype>
#include <string>

#include "engine/text/percent.h"

namespace engine {
namespace {

// `prefix` must be lower case, because only `text` is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> LocalPathOf(std::string_view url) {
  constexpr std::string_view kFile = "file://";
  if (StartsWithNoCase(url, kFile)) {
    std::string_view rest = url.substr(kFile.size());
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    // "file:////abs" and "file:///abs" both name /abs.
    while (rest.size() > 1 && rest[0] == '/' && rest[1] == '/') rest.remove_prefix(1);
    return std::filesystem::path(PercentDecode(rest));
  }
  if (url.find("://") != std::string_view::npos) return std::nullopt;
  return std::filesystem::path(std::string(url));
}

}  // namespace engine
