#pragma once
// Fades a material's cut-out value "_TransCutOut" from 1 to 0 over a duration that starts after a delay,
// then removes itself (its scene object stays). The material is the shared one of the object's mesh
// renderer.

#include <memory>

#include "engine/core/component.h"

namespace engine {
class Material;
}  // namespace engine

namespace CS {

class BackGroundColorChange final : public engine::WenkBehaviour {
 public:
  BackGroundColorChange();
  const char* TypeName() const override;

  bool start = false;
  float duration = 0;
  // Seconds of the fade so far.
  float time = 0;
  float delay = 0;
  std::shared_ptr<engine::Material> material;

  // The value to 1 now and the fade after `_delay` seconds; `_inverse` changes nothing. Throws
  // std::runtime_error for an object without a mesh renderer or one without a material. A fade asked for
  // again starts over; the start asked for before still comes at its own time.
  void StartColorChange(float _duration, float _delay, bool _inverse);
  void StartChange() { start = true; }

 protected:
  void Update() override;
};

}  // namespace CS
