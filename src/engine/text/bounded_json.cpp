#include "engine/text/bounded_json.h"

namespace engine {
namespace {

// The depth is measured by a scan of its own ahead of the parse: the parser's callback form, the other way
// to watch its nesting, walks the enclosing container again at the end of every object, which makes an
// array of many small objects (a bundle manifest) quadratic. Text that is not JSON is left to the parser.
bool NestsDeeperThan(const char* first, const char* last, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

nlohmann::json Parse(const char* first, const char* last, int maxDepth) {
  if (NestsDeeperThan(first, last, maxDepth)) {
    throw JsonReadError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
  }
  try {
    return nlohmann::json::parse(first, last, nullptr, /*allow_exceptions=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw JsonReadError(std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, int maxDepth) {
  return Parse(text.data(), text.data() + text.size(), maxDepth);
}

nlohmann::json ParseJson(std::span<const uint8_t> bytes, int maxDepth) {
  const auto* first = reinterpret_cast<const char*>(bytes.data());
  return Parse(first, first + bytes.size(), maxDepth);
}

std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string* why, int maxDepth) {
  try {
    return ParseJson(text, maxDepth);
  } catch (const JsonReadError& e) {
    if (why != nullptr) *why = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
