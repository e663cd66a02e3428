/*
 * Drives a sprite renderer from a list of sprites, with FlipBookClock deciding when to change and
 * this component applying the result. Enabling prepares the clock and shows the first sprite; each
 * update then passes timer, index and count to the clock, which keeps its state in them, and shows
 * the sprite it names.
 */
#include "client/ui/flipbooks/sprite_renderer_anima.h"

#include "client/ui/flipbooks/flip_book_clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace CS {

void SpriteRendererAnima::OnEnable() {
  if (!sp) sp = gameObject()->GetComponent<engine::SpriteRenderer>();
  FlipBookClock::Enabled(Delay, index, count);
  if (engine::Alive(sp) && Frames() > 0) sp->sprite = splist->front();
}

// Passes are counted afresh after a disable, while index is left alone here.
void SpriteRendererAnima::OnDisable() { count = 0; }

void SpriteRendererAnima::Update() {
  // The list size is taken anew in each update because scripts may change or replace the list
  // while it plays.
  const auto step =
      FlipBookClock::Advance(FPS, PlayCount, Frames(), world()->time().deltaTime, timer, index, count);
  if (step.show >= 0 && engine::Alive(sp)) sp->sprite = (*splist)[static_cast<size_t>(step.show)];
  if (step.clearLater) StartCoroutine(ClearPicture(FlipBookClock::TickSeconds(FPS)));
}

engine::Task SpriteRendererAnima::ClearPicture(float after) {
  // The renderer can be destroyed during the wait, so it is checked again afterwards.
  co_await engine::WaitForSeconds{after};
  if (engine::Alive(sp)) sp->sprite = nullptr;
}

}  // namespace CS
