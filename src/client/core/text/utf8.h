#pragma once
// The system reaches the platform's UTF-8 decoder and encoder under its own name.

#include "engine/text/utf8.h"

namespace hx {
namespace utf8 = engine::utf8;
}  // namespace hx
