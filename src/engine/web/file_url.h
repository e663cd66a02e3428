#pragma once
// Local file addresses of web requests: "file://" URLs ("file:///abs", "file:////abs", "file://localhost/abs",
// percent-escapes decoded) and plain paths (anything without a "scheme://").

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The local path a URL names; nothing for network URLs (http, https, ...).
std::optional<std::filesystem::path> LocalPathOf(std::string_view url);

}  // namespace engine
