/*
 * Drives the lifecycle of components on a scene object and passes their coroutines and delayed
 * calls to the world, reached through the weak link to the owner. Enabling runs Awake, then
 * OnEnable, then queues Start for the world to run; disabling and destruction undo only what the
 * flags record as done. A detached component finds no world, so it schedules and starts nothing.
 */
#include "engine/core/component.h"

#include <exception>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

std::shared_ptr<Transform> Component::transform() const {
  auto owner = owner_.lock();
  return owner ? owner->transform() : nullptr;
}

World* Component::world() const {
  auto owner = owner_.lock();
  return owner ? owner->world() : nullptr;
}

void Component::CopyFrom(const Component&, const ObjectRemap&) {}

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  auto owner = gameObject();
  // The flag is already changed here; outside the scene or under an inactive object only the
  // callbacks are skipped.
  if (!owner || !owner->inScene() || !owner->activeInHierarchy() || destroyed()) return;
  if (enabled) {
    DispatchEnable();
  } else {
    DispatchDisable();
  }
}

bool Behaviour::isActiveAndEnabled() const {
  if (!enabled_ || destroyed()) return false;
  auto owner = gameObject();
  return owner && owner->activeInHierarchy();
}

WenkBehaviour::~WenkBehaviour() = default;

// Exceptions end here, so a throwing callback does not stop the steps that follow it, such as the
// rest of DoDestroy.
void WenkBehaviour::RunGuarded(const char* what, const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    EngineLog::Exception(e.what());
  } catch (...) {
    EngineLog::Exception(std::string("unknown exception in ") + what);
  }
}

void WenkBehaviour::DoAwake() {
  if (awoken_) return;
  // Set before the call, so an Awake that throws or re-enters is not run twice.
  awoken_ = true;
  RunGuarded("Awake", [this] { Awake(); });
}

void WenkBehaviour::DoStart() {
  startQueued_ = false;
  if (started_) return;
  started_ = true;
  RunGuarded("Start", [this] { Start(); });
}

void WenkBehaviour::DoDestroy() {
  // OnDisable comes before OnDestroy, and only when an OnEnable is still unmatched; a behaviour
  // that never awoke gets neither.
  if (onEnableCalled_) DispatchDisable();
  StopAllCoroutines();
  CancelInvoke();
  if (awoken_) RunGuarded("OnDestroy", [this] { OnDestroy(); });
}

void WenkBehaviour::DispatchEnable() {
  DoAwake();
  if (!enabled() || destroyed()) return;  // Awake may disable or destroy it
  if (!onEnableCalled_) {
    // Set first, so an OnEnable that disables its own behaviour still gets the matching OnDisable.
    onEnableCalled_ = true;
    RunGuarded("OnEnable", [this] { OnEnable(); });
  }
  // Start runs once in a lifetime; startQueued_ keeps a disable and re-enable before it runs from
  // queueing it again.
  if (!started_ && !startQueued_) {
    if (World* w = world()) {
      startQueued_ = true;
      w->QueueStart(SharedAs<WenkBehaviour>());
    }
  }
}

void WenkBehaviour::DispatchDisable() {
  if (!onEnableCalled_) return;
  onEnableCalled_ = false;
  RunGuarded("OnDisable", [this] { OnDisable(); });
}

std::shared_ptr<Coroutine> WenkBehaviour::StartCoroutine(Task task) {
  World* w = world();
  if (w == nullptr || destroyed()) return nullptr;
  auto owner = gameObject();
  // The engine refuses to start a task on an inactive object.
  if (!owner || !owner->activeInHierarchy()) {
    EngineLog::Warning("Coroutine couldn't be started because the game object '" + (owner ? owner->name() : "") +
                       "' is inactive!");
    return nullptr;
  }
  return w->tasks().Start(SharedAs<WenkBehaviour>(), std::move(task));
}

void WenkBehaviour::StopCoroutine(const std::shared_ptr<Coroutine>& coroutine) {
  if (!coroutine) return;
  // A coroutine hosted by another behaviour is left running.
  if (coroutine->host().get() != this) return;
  coroutine->Stop();
}

void WenkBehaviour::StopAllCoroutines() {
  // The loop walks a local list, so whatever happens to coroutines_ during Stop cannot invalidate
  // it.
  auto coroutines = std::move(coroutines_);
  coroutines_.clear();
  for (auto& weak : coroutines) {
    if (auto c = weak.lock()) c->Stop();
  }
}

size_t WenkBehaviour::runningCoroutineCount() const {
  size_t n = 0;
  for (const auto& weak : coroutines_) {
    auto c = weak.lock();
    // The list may still hold expired or finished coroutines, which count as zero.
    n += (c && !c->isDone()) ? 1 : 0;
  }
  return n;
}

void WenkBehaviour::RegisterMessage(std::string name, MessageHandler handler) {
  messages_[std::move(name)] = std::move(handler);
}

bool WenkBehaviour::HandlesMessage(std::string_view name) const { return messages_.contains(std::string(name)); }

bool WenkBehaviour::ReceiveMessage(std::string_view name, const std::any& argument) {
  auto it = messages_.find(std::string(name));
  if (it == messages_.end()) return false;
  auto handler = it->second;  // the handler may replace itself while it runs
  handler(argument);
  return true;
}

void WenkBehaviour::Invoke(std::string name, float delaySeconds) {
  if (World* w = world()) w->ScheduleInvoke(SharedAs<WenkBehaviour>(), std::move(name), delaySeconds, 0);
}

void WenkBehaviour::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds) {
  if (World* w = world()) w->ScheduleInvoke(SharedAs<WenkBehaviour>(), std::move(name), delaySeconds, repeatSeconds);
}

void WenkBehaviour::CancelInvoke() {
  if (World* w = world()) w->CancelInvokes(this, {});
}

void WenkBehaviour::CancelInvoke(std::string_view name) {
  // The overload without a name hands the world an empty name, so an empty one passed on from here
  // would make that same call.
  if (name.empty()) return;
  if (World* w = world()) w->CancelInvokes(this, name);
}

bool WenkBehaviour::IsInvoking(std::string_view name) const {
  World* w = world();
  return w != nullptr && w->HasInvoke(this, name);
}

}  // namespace engine
