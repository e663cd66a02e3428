/*
 * Plays a sprite sheet by moving a widget's UV rectangle over a table of cells computed
 * beforehand. The table is filled at the first enable or at the start, and FlipBookClock picks the
 * entry to show in each update. When the clock reports the end, a coroutine takes the texture off
 * the widget and keeps it for the next enable.
 */
#include "client/ui/flipbooks/ui_texture_animation.h"

#include "client/ui/flipbooks/flip_book_clock.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "widgets/sprites/texture_widget.h"

// Both counts must be above zero, or the divisions fail; BuildRects checks this first. With 10
// cells in 4 columns there are 2 + 1 = 3 rows, and cell 5 lies in column 1 of row 1: x = 0.25, y =
// 1 - 2/3 = 0.33, width 0.25, height 0.33.
engine::Rect UITextureAnimation::CellRect(int32_t i, int32_t columnCount, int32_t totalPictureNumber) {
  const int32_t rows = totalPictureNumber / columnCount + (totalPictureNumber % columnCount != 0 ? 1 : 0);
  const float columns = static_cast<float>(columnCount);
  const float height = 1.0f / static_cast<float>(rows);
  const int32_t row = i / columnCount;
  return {static_cast<float>(i % columnCount) / columns, 1.0f - static_cast<float>(row + 1) * height, 1.0f / columns,
          height};
}

void UITextureAnimation::BuildRects() {
  // Cleared before the check, so that settings without cells leave an empty table.
  rectList.clear();
  if (!HasCells()) return;
  rectList.reserve(static_cast<size_t>(totalPictureNumber));
  for (int32_t i = 0; i < totalPictureNumber; ++i) rectList.push_back(CellRect(i, columnCount, totalPictureNumber));
}

void UITextureAnimation::Start() { BuildRects(); }

void UITextureAnimation::OnEnable() {
  if (!sp && CachedGameObject) sp = CachedGameObject->GetComponent<widgets::TextureWidget>();
  FlipBookClock::Enabled(Delay, index, count);
  // The first enable comes before the start: the cells are made here for it.
  if (rectList.empty()) BuildRects();
  if (!engine::Alive(sp)) return;
  // A texture set on the widget in the meantime wins over the kept one, which is let go either
  // way.
  if (!sp->mainTexture() && clearedTexture_) sp->set_mainTexture(clearedTexture_);
  clearedTexture_.reset();
  if (!rectList.empty()) sp->set_uvRect(rectList.front());
}

void UITextureAnimation::OnDisable() { count = 0; }

void UITextureAnimation::Update() {
  const auto step = FlipBookClock::Advance(FPS, PlayCount, static_cast<int32_t>(rectList.size()),
                                           world()->time().deltaTime, timer, index, count);
  if (step.show >= 0 && engine::Alive(sp)) sp->set_uvRect(rectList[static_cast<size_t>(step.show)]);
  if (step.clearLater) StartCoroutine(ClearPicture(FlipBookClock::TickSeconds(FPS)));
}

engine::Task UITextureAnimation::ClearPicture(float after) {
  co_await engine::WaitForSeconds{after};
  if (!engine::Alive(sp)) co_return;
  // Only a present texture is kept, so clearing an already empty widget doesn't lose the one
  // stored earlier.
  if (auto texture = sp->mainTexture()) clearedTexture_ = std::move(texture);
  sp->set_mainTexture(nullptr);
}
