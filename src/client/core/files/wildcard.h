#pragma once
// File-name patterns of the file helpers: "*" is any run of characters, "?" exactly one (a UTF-8
// sequence counts as one character); everything else matches itself, case-sensitively.

#include <string_view>

namespace hx {

bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace hx
