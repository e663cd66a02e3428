#pragma once
// A timing aid for diagnosis: per-slot and per-message costs in real time, dumped to the engine log.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class UpdateTimeState {
 public:
  static UpdateTimeState& Instance();
  static void ResetStatics();

  std::array<float, 100> fCostArr{};
  std::map<int32_t, float> mDictCost;
  float fBeginTime = 0;
  float fSubTime = 0;

  void Reset();
  void Record(int32_t nIdx);  // indexes outside 0..99 are ignored
  void ResetSub();
  void RecordMessage(int32_t nMsg);
  void Clear();
  void DumpCost() const;
  void DumpMessageCost() const;
};
