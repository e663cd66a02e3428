/*
 * Clamps what it is given: a negative depth becomes 0, as the sizes are raised to 1.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth)
    : Texture("RenderTexture"), image_(std::max(1, width), std::max(1, height)), depth_(std::max(0, depth)) {}

}  // namespace engine
