#pragma once
// The engine's random draws for gameplay (random phases, spinning numbers): a small generator each owner
// keeps for itself, seeded from the operating system, so nothing random is shared between objects or
// survives a world. Not for secrets.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  Random() : engine_(std::random_device{}()) {}
  explicit Random(uint32_t seed) : engine_(seed) {}

  // Uniform in [min, max], both ends included; min above max draws from [max, min].
  float Range(float min, float max) {
    const double unit = static_cast<double>(engine_() - Engine::min()) / static_cast<double>(Engine::max() - Engine::min());
    return static_cast<float>(static_cast<double>(min) + unit * (static_cast<double>(max) - static_cast<double>(min)));
  }
  // Uniform in [0, 1], both ends included.
  float Value() { return Range(0.0f, 1.0f); }

 private:
  using Engine = std::minstd_rand;
  Engine engine_;
};

}  // namespace engine
