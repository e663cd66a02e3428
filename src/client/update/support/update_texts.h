#pragma once
// Local texts for the hot update's prompts and progress: the shipped table's text, or the caller's
// built-in default when the table lacks it or cannot be read (a prompt is never lost to a table error).

#include <cstdint>
#include <string>

namespace hx {

std::string UpdateText(int32_t id, const std::string& fallback = {});

}  // namespace hx
