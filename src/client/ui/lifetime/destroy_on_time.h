#pragma once
// A timed end: from its start the widget on its object fades (a full fade takes 1 s), and _time seconds
// after the start the object leaves its parent for the scene root and is destroyed, or, with a call-back
// set, is handed to the call-back instead and left alone. Main thread.

#include <functional>
#include <memory>

#include "engine/core/component.h"

namespace widgets {
class Widget;
}

class DestroyOnTime final : public engine::WenkBehaviour {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kClean = "clean";

  DestroyOnTime();
  const char* TypeName() const override { return "DestroyOnTime"; }

  // Detaches the object; calls the call-back when set, destroys the object otherwise.
  void clean();
  // Cancels every pending delayed call and schedules clean _time seconds from now.
  void ResetTime();
  // Replaces the call-back.
  void AddOnFinished(Callback callback) { cb_ = std::move(callback); }
  const Callback& cb() const { return cb_; }
  void set_cb(Callback callback) { cb_ = std::move(callback); }
  float Times() const { return _time; }
  void set_Times(float value) { _time = value; }

  // The widget on the same object, found at start; may be absent.
  std::shared_ptr<widgets::Widget> alpha;
  float _time = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  Callback cb_;
};
