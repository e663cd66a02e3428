#pragma once
// Names from scripts and lists on their way to paths and URLs: lower-casing, the safe join under a
// source's root, and the percent-encoding of URL path segments.

#include <optional>
#include <string>
#include <string_view>

namespace hx {

// ASCII letters only; the rest of a UTF-8 name stays as it is.
std::string LowerName(std::string_view name);

// root + name as text when the name is safe under root; otherwise logs the refusal and gives none.
std::optional<std::string> JoinUnder(const std::string& root, const std::string& name);
// How a join's refusal of a resource name is logged.
void LogRefusedName(const std::string& name, const std::string& why);
// JoinUnder's checks of the name alone (logged likewise), for a caller whose open refuses every link itself.
std::optional<std::string> JoinNameUnder(const std::string& root, const std::string& name);

// Every byte outside the unreserved set becomes %XX; "/" stays as the separator between segments.
std::string PercentEncodePath(std::string_view path);

}  // namespace hx
