/*
 * Writes two digits per byte through Append; the text overload views its characters as bytes and
 * uses the span overload.
 */
#include "engine/text/hex.h"

namespace engine::hex {

std::string Encode(std::span<const uint8_t> bytes, Case letters) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) Append(out, b, letters);
  return out;
}

std::string Encode(std::string_view bytes, Case letters) {
  return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), letters);
}

}  // namespace engine::hex
