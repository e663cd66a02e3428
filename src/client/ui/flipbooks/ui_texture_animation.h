#pragma once
// A flip-book over the cells of a sprite sheet on a UI texture widget: the widget's UV rectangle steps
// through totalPictureNumber cells, columnCount to a row, the first row at the top of the texture. Each
// enable shows cell 0 at once and continues from where the book stopped, Delay ticks later; after
// PlayCount passes (0 or less: endless) the picture is cleared one frame time later, and the texture
// comes back at the next enable. Without cells or columns it does nothing. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"

namespace engine {
class Texture2D;
}
namespace widgets {
class TextureWidget;
}

class UITextureAnimation final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "UITextureAnimation"; }

  // The UV rectangle of cell i: x = (i mod columns) / columns, row r = i div columns at
  // y = 1 − (r + 1) / rows, one cell wide and high. rows = cells / columns rounded up.
  static engine::Rect CellRect(int32_t i, int32_t columnCount, int32_t totalPictureNumber);

  int32_t FPS = 0;
  int32_t PlayCount = 0;
  // Ticks of waiting, taken off `index` at each enable.
  int32_t Delay = 0;
  // The widget; found on the own object when enabled, when not set.
  std::shared_ptr<widgets::TextureWidget> sp;
  int32_t columnCount = 1;
  int32_t totalPictureNumber = 0;
  float timer = 0;
  // The next frame to show; negative values are ticks still to wait.
  int32_t index = 1;
  // Passes completed.
  int32_t count = 0;
  std::vector<engine::Rect> rectList;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool HasCells() const { return columnCount > 0 && totalPictureNumber > 0; }
  void BuildRects();
  engine::Task ClearPicture(float after);

  // The texture a finished pass took off the widget, put back at the next enable.
  std::shared_ptr<engine::Texture2D> clearedTexture_;
};
