#pragma once
// A particle system as state: settings, the live particles (readable and writable), and a deterministic
// simulation stepped each frame while playing — particles are emitted at the object's position at the set
// rate, move with their velocity and die when their lifetime runs out.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color startColor = Color::white();
  float rotation = 0;
};

class ParticleSystem final : public WenkBehaviour {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }

  // Settings.
  bool loop = true;
  bool playOnAwake = true;
  float duration = 5;
  int32_t maxParticles = 1000;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float emissionRate = 10;  // particles per second
  Vector3 emitDirection{0, 1, 0};

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int32_t count);
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  float time() const { return time_; }
  int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }

  // Copies up to buffer.size() live particles; returns how many.
  int32_t GetParticles(std::span<Particle> buffer) const;
  // Replaces the live particles with the first `count` of `particles` (at most maxParticles).
  void SetParticles(std::span<const Particle> particles, int32_t count);

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <typename Action>
  void ForSelfAndChildren(bool withChildren, Action&& action);
  void Step(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
};

}  // namespace engine
