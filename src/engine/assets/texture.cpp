#include "engine/assets/texture.h"

#include "engine/assets/asset_error.h"

namespace engine {

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::string name, std::vector<uint8_t> encoded) {
  auto info = ReadImageInfo(encoded);
  if (!info) throw AssetError("texture '" + name + "' is not a PNG or JPEG image with a readable size");
  return std::make_shared<Texture2D>(std::move(name), *info, std::move(encoded));
}

}  // namespace engine
