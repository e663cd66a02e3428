/*
 * Runs particle systems through playing, paused and stopped states, where stopped means that
 * neither flag is set. Update feeds the frame time to Step, which moves and ages the live
 * particles, drops the dead ones and, while playing, advances the clock and calls Emit. The
 * control methods pass through ForSelfAndChildren, so one call can steer a whole object tree.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

template <typename Action>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Action&& action) {
  if (!withChildren) {
    action(*this);
    return;
  }
  auto owner = gameObject();
  if (!owner) {
    action(*this);
    return;
  }
  for (auto& system : owner->GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Awake() {
  // Children are left out, so a child with playOnAwake off is not started by its parent waking.
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    // Only a start from the stopped state rewinds the clock; resuming from a pause continues where
    // it was.
    if (!s.playing_ && !s.paused_) s.time_ = 0;
    s.playing_ = true;
    s.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    s.playing_ = false;
    s.paused_ = false;
    // Drops the unfinished fraction of a particle so that it does not carry into the next Play.
    // Live particles stay and age in Update.
    s.emitDebt_ = 0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    // Pausing a stopped system does nothing; otherwise its leftover particles would freeze instead
    // of dying out.
    if (s.playing_) {
      s.playing_ = false;
      s.paused_ = true;
    }
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int32_t count) {
  auto t = transform();
  const Vector3 origin = t ? t->position() : Vector3{};
  // A zero or negative count emits nothing, and whatever exceeds maxParticles is dropped.
  for (int32_t i = 0; i < count && particleCount() < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = emitDirection * startSpeed;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) { Step(seconds); }

void ParticleSystem::Update() {
  if (!playing_) {
    if (!paused_ && !particles_.empty()) Step(world()->time().deltaTime);  // stopped systems let theirs die out
    return;
  }
  Step(world()->time().deltaTime);
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.position = p.position + p.velocity * dt;
    p.remainingLifetime -= dt;
  }
  // Ageing and removal come before emission, so dead particles free room under maxParticles and
  // new ones start with their full lifetime.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_) return;
  time_ += dt;
  if (time_ >= duration) {
    if (loop) {
      // Keeps the overshoot: with a duration of 5, a time of 5.5 becomes 0.5. A zero duration is
      // handled apart because fmod by zero gives NaN.
      time_ = duration > 0 ? std::fmod(time_, duration) : 0;
    } else {
      playing_ = false;
      return;
    }
  }
  // Fractions carry over between steps: at rate 10 and dt 0.25 the debt is 2.5, so 2 are emitted
  // and 0.5 stays; the next step reaches 3 and emits 3.
  emitDebt_ += emissionRate * dt;
  const auto whole = static_cast<int32_t>(emitDebt_);
  emitDebt_ -= static_cast<float>(whole);
  Emit(whole);
}

int32_t ParticleSystem::GetParticles(std::span<Particle> buffer) const {
  const size_t n = std::min(buffer.size(), particles_.size());
  std::copy_n(particles_.begin(), n, buffer.begin());
  return static_cast<int32_t>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int32_t count) {
  // Negative values are raised to 0 before the cast, since as size_t they would become huge.
  const size_t n = std::min({particles.size(), static_cast<size_t>(std::max(0, count)),
                             static_cast<size_t>(std::max(0, maxParticles))});
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
