#pragma once
// Flies the live particles of a particle system in straight lines to one point: each particle from where
// it was when the move began, over the same duration. A particle that has arrived leaves the system one
// frame later, and when every one has arrived the component writes an empty set and disables itself.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/particles/particle_system.h"

struct ParticleMoveData {
  engine::Particle particle;
  engine::Vector3 startPosition;
  engine::Vector3 endPosition;
  float duration = 0;
  float currentTime = 0;
  bool isFinished = false;
};

class ParticleMove final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override;

  std::vector<ParticleMoveData> dataList;
  // Room for the system's maximum particle count, made on the first move and kept.
  std::vector<engine::Particle> particleList;
  std::shared_ptr<engine::ParticleSystem> sys;
  bool inited = false;

  // The object's mover (added when missing) moves the first particle system on the object or below it.
  // Nothing for a missing object or one without a particle system.
  static void Move(const std::shared_ptr<engine::SceneObject>& go, float duration, engine::Vector3 targetPosition);
  // Nothing for a missing system.
  void Move(const std::shared_ptr<engine::ParticleSystem>& system, float duration, engine::Vector3 targetPosition);

 protected:
  void Update() override;
};
