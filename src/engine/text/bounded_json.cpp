#include "engine/text/bounded_json.h"

namespace engine {
namespace {

struct TooDeep {};

nlohmann::json Parse(const char* first, const char* last, int maxDepth) {
  // The parser reports each opening bracket with the number of containers already open around it.
  const nlohmann::json::parser_callback_t limit = [maxDepth](int depth, nlohmann::json::parse_event_t event,
                                                             nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(first, last, limit, /*allow_exceptions=*/true);
  } catch (const TooDeep&) {
    throw JsonReadError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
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
