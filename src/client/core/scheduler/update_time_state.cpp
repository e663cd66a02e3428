/*
 * Works as a stopwatch with running totals: a reset sets a mark, and each record adds the time
 * since the mark to one total and moves the mark on, so consecutive records leave no gap. Slots
 * and messages have separate marks and can be timed independently.
 */
#include "client/core/scheduler/update_time_state.h"

#include <algorithm>
#include <vector>

#include "client/core/text/composite_format.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace {
std::unique_ptr<UpdateTimeState> _instance;

float Now() { return static_cast<float>(engine::World::Current().realtimeSinceStartup()); }
}  // namespace

UpdateTimeState& UpdateTimeState::Instance() {
  if (!_instance) _instance = std::make_unique<UpdateTimeState>();
  return *_instance;
}

void UpdateTimeState::ResetStatics() { _instance.reset(); }

void UpdateTimeState::Reset() { fBeginTime = Now(); }

// A rejected index leaves the mark alone, so its time goes to the next valid slot: marks at 10.0,
// Record(100) at 10.3 and Record(4) at 10.5 give slot 4 the full 0.5.
void UpdateTimeState::Record(int32_t nIdx) {
  if (nIdx < 0 || nIdx >= static_cast<int32_t>(fCostArr.size())) return;
  const float now = Now();
  fCostArr[static_cast<size_t>(nIdx)] += now - fBeginTime;
  fBeginTime = now;
}

void UpdateTimeState::ResetSub() { fSubTime = Now(); }

void UpdateTimeState::RecordMessage(int32_t nMsg) {
  const float now = Now();
  mDictCost[nMsg] += now - fSubTime;
  fSubTime = now;
}

void UpdateTimeState::Clear() {
  fCostArr.fill(0);
  mDictCost.clear();
}

void UpdateTimeState::DumpCost() const {
  engine::EngineLog::Log("-----------UpdateTime Dump------------");
  for (size_t i = 0; i < fCostArr.size(); ++i) {
    if (fCostArr[i] > 0.01f) engine::EngineLog::Log(hx::FormatV("{0}\t{1:F}", static_cast<int32_t>(i), fCostArr[i]));
  }
}

void UpdateTimeState::DumpMessageCost() const {
  engine::EngineLog::Log("-----------MessageCost Dump------------");
  std::vector<std::pair<int32_t, float>> costs(mDictCost.begin(), mDictCost.end());
  // Costliest first; equal costs stay in key order.
  std::stable_sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const size_t shown = std::min<size_t>(10, costs.size());
  for (size_t i = 0; i < shown; ++i) {
    // Unsigned, so a negative key splits into halves of 0 to 65535: -1 prints as [65535,65535].
    const auto key = static_cast<uint32_t>(costs[i].first);
    engine::EngineLog::Log(hx::FormatV("[{0},{1}]\t{2:F}", key >> 16, key & 0xFFFFu, costs[i].second));
  }
}
