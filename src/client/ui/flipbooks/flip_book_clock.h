#pragma once
// The clock the sheet and sprite-list flip-books share: FPS frame changes a second, `Delay` ticks of
// waiting at each enable (a negative index counts them down), PlayCount passes (0 or less: endless).
// The owner shows what a tick asks for and clears its picture one frame time after a counted pass ends.

#include <cstdint>

struct FlipBookClock {
  // What one frame of time asks of the owner.
  struct Step {
    int32_t show = -1;         // the frame to show now; -1: none
    bool clearLater = false;   // a counted pass ended: clear the picture one frame time from now
  };

  // Seconds between two ticks; never for an FPS that is not above 0.
  static float TickSeconds(int32_t fps);
  // An enable: the index goes back by `delay` ticks (it is not reset) and the passes count from 0.
  static void Enabled(int32_t delay, int32_t& index, int32_t& count);
  // Whether every pass is played.
  static bool Finished(int32_t playCount, int32_t count) { return playCount > 0 && count >= playCount; }
  // One frame: adds `delta` to `timer`; on a tick shows `index` (when it is a frame) and moves on; at the
  // end of the frames starts the next pass from frame 0. Nothing for a book without frames.
  static Step Advance(int32_t fps, int32_t playCount, int32_t frames, float delta, float& timer, int32_t& index,
                      int32_t& count);
};
