#pragma once
// Test and benchmark only: the two objects an update run needs in place of the shell, the scheduler
// ticked every frame and a receiver counting the controller's "CallBackLogin" and the app's quits.

#include <any>

#include "client/core/scheduler/update_manager.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace hx::testing {

class SchedulerTicker final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "SchedulerTicker"; }

 protected:
  void Update() override {
    const auto& t = engine::World::Current().time();
    UpdateManager::Instance().Update(t.deltaTime, t.fixedDeltaTime, t.unscaledDeltaTime);
  }
};

class LoginReceiver final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "LoginReceiver"; }
  int calls = 0;
  int quits = 0;

 protected:
  void Awake() override {
    RegisterMessage("CallBackLogin", [this](const std::any&) { ++calls; });
  }
  void OnApplicationQuit() override { ++quits; }
};

}  // namespace hx::testing
