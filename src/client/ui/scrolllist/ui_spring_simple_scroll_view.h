#pragma once
// The recycling list's spring: added on demand to the list's "Parent_node", it moves its own object each
// frame a fraction of the way to `target` (the way cut into whole milliseconds of the real-time delta,
// each moving 0.001 × strength of what is left). Within 0.1 of the target it lands on it, disables itself
// and calls `onFinished` with `current` pointing at it. It moves only its object: it neither updates the
// list's bars nor recycles cells.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class UISpringSimpleScrollView : public engine::WenkBehaviour {
 public:
  using OnFinished = std::function<void()>;

  const char* TypeName() const override { return "UISpringSimpleScrollView"; }

  engine::Vector3 target;
  float strength = 8;
  OnFinished onFinished;

  // The spring whose finish call-back is running, else null.
  static UISpringSimpleScrollView* current() { return current_; }

  // The spring of `go` (added when it has none) set moving towards `pos`; null for a missing object.
  static std::shared_ptr<UISpringSimpleScrollView> Begin(const std::shared_ptr<engine::SceneObject>& go,
                                                         engine::Vector3 pos, float strength, OnFinished func);

 protected:
  void Start() override;
  void Update() override { AdvanceTowardsPosition(); }
  virtual void AdvanceTowardsPosition();

 private:
  static inline UISpringSimpleScrollView* current_ = nullptr;
  std::shared_ptr<engine::Transform> mTrans;
};
