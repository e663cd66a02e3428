/*
 * Reads the root's design size and the screen afresh on each call and derives the factors from
 * them; nothing is cached, so a resize shows at the next call.
 */
#include "client/ui/screenfit/screen_measure.h"

#include <algorithm>

#include "client/core/config/game_const.h"
#include "engine/app/screen.h"
#include "engine/core/world.h"
#include "widgets/core/root.h"

std::optional<ScreenMeasure> ScreenMeasure::Current() {
  if (!engine::Alive(GameConst::uiRoot)) return std::nullopt;
  const auto& screen = engine::World::Current().screen();
  // Keeps the divisions below from meeting a zero.
  if (screen.width() <= 0 || screen.height() <= 0) return std::nullopt;
  ScreenMeasure m;
  m.mW = static_cast<float>(GameConst::uiRoot->manualWidth);
  m.mH = static_cast<float>(GameConst::uiRoot->manualHeight);
  m.Sw = static_cast<float>(screen.width());
  m.Sh = static_cast<float>(screen.height());
  m.a = m.mW / m.Sw;
  m.b = m.mH / m.Sh;
  // The larger factor makes the screen at least as large as the design both ways: 2340 x 1080
  // against 1280 x 720 gives 0.667, hence 1560 x 720 units.
  m.k = std::max(m.a, m.b);
  return m;
}

int32_t ScreenMeasure::Trunc(float value) { return engine::SaturatingToInt32(static_cast<double>(value)); }
