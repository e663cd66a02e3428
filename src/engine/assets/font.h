/*
 * Keeps a font's two sizes, fixed at construction, with its encoded bytes and a glyph record that
 * callers change through the non-const texture().
 */
#pragma once
// A font: its encoded bytes and the nominal size and line height the text measurer uses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/font_texture.h"
#include "engine/core/object.h"

namespace engine {

class Font final : public Object {
 public:
  Font(std::string name, int32_t fontSize, int32_t lineHeight, std::vector<uint8_t> data)
      : Object(std::move(name)),
        fontSize_(fontSize),
        lineHeight_(lineHeight),
        data_(std::make_shared<std::vector<uint8_t>>(std::move(data))) {}

  const char* TypeName() const override { return "Font"; }

  int32_t fontSize() const { return fontSize_; }
  int32_t lineHeight() const { return lineHeight_; }
  // Not null even when there are no bytes, since the constructor makes the vector. A copy of the
  // pointer shares the bytes and keeps them after the font is gone.
  const std::shared_ptr<std::vector<uint8_t>>& data() const { return data_; }
  FontTexture& texture() { return texture_; }
  const FontTexture& texture() const { return texture_; }

 private:
  int32_t fontSize_;
  int32_t lineHeight_;
  std::shared_ptr<std::vector<uint8_t>> data_;
  FontTexture texture_;
};

}  // namespace engine
