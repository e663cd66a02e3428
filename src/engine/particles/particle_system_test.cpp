#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(ParticleSystemTest, EmitsMovesAgesAndExposesItsParticles) {
  World world;
  world.virtualClock()->set_frameDelta(0.1);
  auto object = world.CreateObject("fx");
  object->transform()->set_position({1, 0, 0});
  auto fx = object->AddComponent<ParticleSystem>();
  fx->emissionRate = 10;
  fx->startLifetime = 0.35f;
  fx->startSpeed = 2;
  EXPECT_TRUE(fx->isPlaying());  // plays on wake
  world.RunFrames(5);
  // One per 0.1 s, each living 0.35 s: the newest and the three before it.
  EXPECT_EQ(fx->particleCount(), 4);
  std::vector<Particle> buffer(8);
  ASSERT_EQ(fx->GetParticles(buffer), 4);
  EXPECT_NEAR(buffer[0].position.y, 0.6f, 1e-4);  // the oldest moved three times at 2 per second
  EXPECT_EQ(buffer[0].position.x, 1);

  buffer[0].position = {9, 9, 9};
  fx->SetParticles(buffer, 1);
  EXPECT_EQ(fx->particleCount(), 1);
  fx->Stop();
  world.RunFrames(5);
  EXPECT_TRUE(fx->isStopped());
  EXPECT_EQ(fx->particleCount(), 0);  // the rest died out
  fx->loop = false;
  fx->duration = 0.3f;
  fx->Play();
  world.RunFrames(4);
  EXPECT_FALSE(fx->isPlaying());
}

}  // namespace
}  // namespace engine
