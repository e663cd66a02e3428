#pragma once
// Runs actions once a real-time delay has passed. Lives on its own scene object "Invoker".

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"

class Invoker final : public engine::WenkBehaviour {
 public:
  using Action = std::function<void()>;
  using CallBackParams = std::function<void(const std::vector<std::any>& param)>;

  struct InvokeData {
    float invokeTime = 0;  // due, in seconds of real time since start-up
    Action action;
    CallBackParams actionWithPatram;
    std::vector<std::any> paramList;
  };

  // The component; made (with its scene object) when there is none or the last one was destroyed.
  static std::shared_ptr<Invoker> Instance();
  static void set_Instance(std::shared_ptr<Invoker> invoker);
  static void ResetStatics();

  Invoker();
  const char* TypeName() const override { return "Invoker"; }

  // A delay of 0 or less runs the action at once, inside this call.
  void Invoke(Action action, float delay);
  void Invoke(CallBackParams action, float delay, std::vector<std::any> param);
  void ClearInvoker();

  size_t pendingCount() const { return dataList.size(); }

 protected:
  void Update() override;

 private:
  std::vector<InvokeData> dataList;
};
