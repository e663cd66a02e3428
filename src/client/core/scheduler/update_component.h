#pragma once
// What the interval scheduler calls, and how often.

#include <cstdint>

enum class UPDATE_SPACE : int32_t {
  NONE = 0,         // every tick
  TENTH = 1,        // 0.1 s
  HALF_SECOND = 2,  // 0.5 s
  SECOND = 3,       // 1 s
  MINUTE = 4,       // 60 s
};

class UpdateComponent {
 public:
  virtual ~UpdateComponent() = default;
  virtual void update(float deltaTime, float fixedDeltaTime, float realDeltaTime) = 0;
};
