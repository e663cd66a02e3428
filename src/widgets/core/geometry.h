#pragma once
// Vertices of a widget: quads of four corners (bottom-left, top-left, top-right, bottom-right) with
// texture coordinates and colours. Widgets fill them in their own space; the panel pass moves them into
// the panel's space and the draw call concatenates them. One quad is kept inline (inline_list.h).

#include "engine/core/math.h"
#include "engine/render/pixel_image.h"
#include "widgets/core/inline_list.h"

namespace widgets {

struct Vertex {
  engine::Vector3 position;
  engine::Vector2 uv;
  engine::Color32 color;
};

struct Geometry {
  InlineList<Vertex, 4> vertices;  // a multiple of four

  void Clear() { vertices.clear(); }
  bool empty() const { return vertices.empty(); }
  size_t quadCount() const { return vertices.size() / 4; }
  // Corners x0,y0 .. x1,y1 and texture rectangle u0,v0 .. u1,v1; colours bottom and top.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, engine::Color32 bottom,
               engine::Color32 top) {
    vertices.push_back({{x0, y0, 0}, {u0, v0}, bottom});
    vertices.push_back({{x0, y1, 0}, {u0, v1}, top});
    vertices.push_back({{x1, y1, 0}, {u1, v1}, top});
    vertices.push_back({{x1, y0, 0}, {u1, v0}, bottom});
  }
};

}  // namespace widgets
