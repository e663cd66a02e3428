#pragma once
// The shared task hosts: "CoroutineBehaviour" for ordinary tasks, "CoroutineBehaviour1" for bundle reads and
// "PurchaseBehaviour" for the scripts' purchase tasks, each recreated when its object has been destroyed;
// and the entry component. Part of `Commons`.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

class CommonsTaskHosts {
 public:
  static std::shared_ptr<engine::WenkBehaviour> MainBehaviour() { return mainBehaviour; }
  static void set_MainBehaviour(std::shared_ptr<engine::WenkBehaviour> behaviour) { mainBehaviour = std::move(behaviour); }

  static std::shared_ptr<engine::WenkBehaviour> CoroutineBehaviour();
  static std::shared_ptr<engine::WenkBehaviour> CoroutineBehaviour1();
  static std::shared_ptr<engine::WenkBehaviour> PurchaseBehaviour();

  static std::shared_ptr<engine::Coroutine> StartCoroutine(engine::Task routine);
  // The component does not choose the host: the task runs on "CoroutineBehaviour" as well.
  static std::shared_ptr<engine::Coroutine> StartCoroutine(engine::Task routine, const engine::WenkBehaviour* component);
  static std::shared_ptr<engine::Coroutine> StartCoroutine_NotStop(engine::Task routine);
  static void StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine);
  // Drops every pending delayed call and requests a full collection; running tasks go on.
  static void StopCoroutine();

  static std::shared_ptr<engine::Coroutine> StartPurchaseCoroutine(engine::Task routine);
  static void StopPurchaseCoroutine(const std::shared_ptr<engine::Coroutine>& routine);
  static void StopPurchaseCoroutine();

  // What a "full collection" does: the script host hooks its collector in here; nothing by default.
  static inline std::function<void()> fullCollectionHook;

  static void ResetStatics();

 protected:
  static inline std::shared_ptr<engine::WenkBehaviour> mainBehaviour;
  static inline std::shared_ptr<engine::WenkBehaviour> coroutineBehaviour;
  static inline std::shared_ptr<engine::WenkBehaviour> coroutineBehaviour1;
  static inline std::shared_ptr<engine::WenkBehaviour> sPurchaseBehaviour;

 private:
  static std::shared_ptr<engine::WenkBehaviour>& Host(std::shared_ptr<engine::WenkBehaviour>& slot, const char* name);
  static void RequestFullCollection();
};
