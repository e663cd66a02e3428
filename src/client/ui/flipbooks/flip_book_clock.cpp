/*
 * Turns elapsed time into frame changes for a flip-book, with the timer, index and pass count kept
 * by the caller and changed through references.
 */
#include "client/ui/flipbooks/flip_book_clock.h"

#include <algorithm>
#include <limits>

float FlipBookClock::TickSeconds(int32_t fps) {
  return fps > 0 ? 1.0f / static_cast<float>(fps) : std::numeric_limits<float>::infinity();
}

void FlipBookClock::Enabled(int32_t delay, int32_t& index, int32_t& count) {
  // Subtracted in 64 bits, since a large delay could overflow 32.
  index = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{index} - delay, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  count = 0;
}

FlipBookClock::Step FlipBookClock::Advance(int32_t fps, int32_t playCount, int32_t frames, float delta, float& timer,
                                           int32_t& index, int32_t& count) {
  Step step;
  if (frames <= 0 || Finished(playCount, count)) return step;
  timer += delta;
  if (timer >= TickSeconds(fps)) {
    if (index >= 0 && index < frames) step.show = index;
    if (index < std::numeric_limits<int32_t>::max()) ++index;
    // Time beyond the tick is dropped, so one long frame moves the book by a single frame at most.
    timer = 0;
  }
  if (index >= frames) {
    index = 0;
    if (count < std::numeric_limits<int32_t>::max()) ++count;
    step.clearLater = playCount > 0;
  }
  return step;
}
