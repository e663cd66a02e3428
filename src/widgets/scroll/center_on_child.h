#pragma once
// Centres a scroll view on the child of this object that is nearest the panel's centre when a drag ends
// (or when Recenter is called), with a spring; onCenter hears which child it chose.

#include <functional>
#include <memory>

#include "engine/core/component.h"

namespace widgets {

class CenterOnChild final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivCenterOnChild"; }

  float springStrength = 8;
  std::function<void(std::shared_ptr<engine::SceneObject>)> onCenter;
  std::shared_ptr<engine::SceneObject> centeredObject() const { return centered_.lock(); }

  void Recenter();
  void CenterOn(const std::shared_ptr<engine::Transform>& target);

 protected:
  void Start() override;

 private:
  std::weak_ptr<engine::SceneObject> centered_;
};

}  // namespace widgets
