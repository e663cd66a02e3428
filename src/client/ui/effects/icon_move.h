#pragma once
// Icons that fly to a target: each waits, then hops in an arc from where it stood to the target and parks
// far away (at `outPosition`); the next send first puts it back home. The handler sends every child icon
// with one arc shape and tells when the first arrives.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/math.h"

namespace CS {

class MoveEffect final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  engine::Vector3 targetPosition;
  engine::Vector3 startPosition;
  // The icon's home, local; x -10000 means not recorded yet.
  engine::Vector3 positionRecord{-10000, 0, 0};
  // Where it parks, local.
  engine::Vector3 outPosition{0, 10000, 0};
  float delayTime = 1.27f;
  float jumpDistance = 10;
  float moveSpeed = 3;
  // Real time since start-up when the hop began.
  float moveStartTime = 0;
  float offsetY = 0;
  // The height of the arc's top above the straight line.
  float offsetYFactor = 0.38f;

  bool startMove() const { return startMove_; }
  void set_startMove(bool value) { startMove_ = value; }
  float moveTime() const { return moveTime_; }
  void set_moveTime(float value) { moveTime_ = value; }
  // Where in the hop (0..1) the arc is highest.
  float cValue() const { return cValue_; }
  void set_cValue(float value) { cValue_ = value; }

  // Back home when a home is known, then a 1.2 s wait and a hop of distance / moveSpeed seconds, kept to
  // 0.45..0.6; returns the wait and the hop together.
  float Init(engine::Vector3 targetPos, float cValue);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool startMove_ = false;
  float moveTime_ = 0;
  float cValue_ = 0;
};

class IconMoveHandler final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  engine::Vector3 targetPosition;
  // One per direct child, in child order; made on the first send and kept.
  std::vector<std::shared_ptr<MoveEffect>> meList;

  // Sends every child icon to the world point (x, y, z) with one arc shape drawn at random from [0.2, 0.6);
  // returns the earliest arrival (1000000 without icons). The time stamp is not used.
  float Init(float x, float y, float z, int64_t timestamp);

 private:
  bool listMade_ = false;
};

}  // namespace CS
