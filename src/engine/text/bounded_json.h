#pragma once
// The one way JSON from outside the process (server replies, native and SDK answers, stored preferences,
// bundle manifests) becomes a value. Nesting is limited while parsing: the parser itself copes with any
// depth, but every walk over the value afterwards (a copy, a comparison, dump, the crossing into Lua)
// recurses once per level, and a document of a hundred thousand brackets would overflow the stack there.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another at most this deep, the outermost counting as 1. Walks over JSON
// values (redaction, copies into Lua) stop at the same depth.
inline constexpr int kMaxJsonDepth = 64;

class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One JSON value spanning the whole text. Throws JsonReadError for a syntax error (the message names its
// place) and for nesting deeper than maxDepth, refused before the parse begins.
nlohmann::json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);
nlohmann::json ParseJson(std::span<const uint8_t> bytes, int maxDepth = kMaxJsonDepth);

// The same without exceptions: none for a refused text, with the reason in *why when asked.
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string* why = nullptr,
                                           int maxDepth = kMaxJsonDepth);

}  // namespace engine
