/*
 * Takes a snapshot of a particle system's live particles, then on each frame moves the copies
 * along straight lines and hands them back as the system's whole set. The instance Move fills
 * dataList and enables the component; Update works through that list and disables the component
 * when nothing is left to write or the system is gone. particleList is a transfer buffer, filled
 * in Move and refilled in Update.
 */
#include "client/ui/effects/particle_move.h"

#include <algorithm>
#include <span>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace {

const bool kParticleMoveRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<ParticleMove>("ParticleMove"));
  return true;
}();

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

const char* ParticleMove::TypeName() const { return "ParticleMove"; }

void ParticleMove::Move(const std::shared_ptr<engine::SceneObject>& go, float duration, engine::Vector3 targetPosition) {
  if (!engine::Alive(go)) return;
  auto system = go->GetComponentInChildren<engine::ParticleSystem>();
  if (!system) return;
  auto mover = go->GetComponent<ParticleMove>();
  if (!mover) mover = go->AddComponent<ParticleMove>();
  mover->Move(system, duration, targetPosition);
}

void ParticleMove::Move(const std::shared_ptr<engine::ParticleSystem>& system, float duration,
                        engine::Vector3 targetPosition) {
  if (!engine::Alive(system)) return;
  sys = system;
  if (!inited) {
    particleList.resize(static_cast<size_t>(std::max(0, sys->maxParticles)));
    inited = true;
  }
  const int32_t count = sys->GetParticles(particleList);
  // A second move drops an unfinished one and starts from where the particles are now.
  dataList.clear();
  dataList.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const engine::Particle& particle = particleList[static_cast<size_t>(i)];
    dataList.push_back({particle, particle.position, targetPosition, duration, 0, false});
  }
  set_enabled(true);
}

void ParticleMove::Update() {
  if (!engine::Alive(sys)) {
    set_enabled(false);
    return;
  }
  const float dt = world()->time().deltaTime;
  size_t copied = 0;
  for (ParticleMoveData& data : dataList) {
    if (data.isFinished) continue;
    // No duration: at the end at once.
    const float t = data.duration > 0 ? std::clamp(data.currentTime / data.duration, 0.0f, 1.0f) : 1.0f;
    data.particle.position = Lerp(data.startPosition, data.endPosition, t);
    // Tested before the time is added, so the particle is still written on the frame that finishes
    // it. With duration 1 and steps of 0.25, the sixth update has 1.25, clamps t to 1 and
    // finishes; the seventh skips it.
    if (!(data.currentTime <= data.duration)) data.isFinished = true;
    data.currentTime += dt;
    if (copied < particleList.size()) particleList[copied++] = data.particle;
  }
  // Every particle arrived before this frame: the system is left without them.
  sys->SetParticles(std::span<const engine::Particle>(particleList.data(), copied), static_cast<int32_t>(copied));
  if (copied == 0) set_enabled(false);
}
