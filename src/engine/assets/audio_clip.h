#pragma once
// A sound clip as state: sample count, frequency and channels (length follows), its encoded bytes, and
// whether its sample data is loaded (a clip can let its data go and load it again).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// The engine's numbering.
enum class AudioDataLoadState : int32_t { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip final : public Object {
 public:
  AudioClip(std::string name, int32_t samples, int32_t frequency, int32_t channels, std::vector<uint8_t> data)
      : Object(std::move(name)),
        samples_(samples),
        frequency_(frequency),
        channels_(channels),
        data_(std::make_shared<std::vector<uint8_t>>(std::move(data))) {}

  const char* TypeName() const override { return "AudioClip"; }

  int32_t samples() const { return samples_; }
  int32_t frequency() const { return frequency_; }
  int32_t channels() const { return channels_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
  const std::shared_ptr<std::vector<uint8_t>>& data() const { return data_; }

  AudioDataLoadState loadState() const { return loadState_; }
  // The encoded bytes stay with the clip, so loading again always succeeds.
  bool LoadAudioData() {
    loadState_ = AudioDataLoadState::Loaded;
    return true;
  }
  bool UnloadAudioData() {
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
  }

 private:
  int32_t samples_;
  int32_t frequency_;  // > 0, checked by the loader
  int32_t channels_;
  std::shared_ptr<std::vector<uint8_t>> data_;
  AudioDataLoadState loadState_ = AudioDataLoadState::Loaded;
};

}  // namespace engine
