#pragma once
// A texture loaded from encoded PNG or JPEG bytes; its size comes from the image header. Pixels are not
// decoded: nothing is drawn, but the size and the encoded bytes are what callers read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_header.h"
#include "engine/core/object.h"

namespace engine {

class Texture2D final : public Object {
 public:
  Texture2D(std::string name, ImageInfo info, std::vector<uint8_t> encoded)
      : Object(std::move(name)), info_(info), encoded_(std::make_shared<std::vector<uint8_t>>(std::move(encoded))) {}

  // Throws AssetError when the bytes are not a PNG or JPEG with a readable size.
  static std::shared_ptr<Texture2D> FromEncoded(std::string name, std::vector<uint8_t> encoded);

  const char* TypeName() const override { return "Texture2D"; }

  int32_t width() const { return info_.width; }
  int32_t height() const { return info_.height; }
  ImageFormat format() const { return info_.format; }
  const std::shared_ptr<std::vector<uint8_t>>& encodedBytes() const { return encoded_; }

 private:
  ImageInfo info_;
  std::shared_ptr<std::vector<uint8_t>> encoded_;
};

}  // namespace engine
