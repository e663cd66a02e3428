#pragma once
// Components and the script-component base. A component lives on one scene object; behaviours can be
// enabled and disabled; `WenkBehaviour` adds the lifecycle callbacks, frame-stepped tasks, named messages and
// delayed calls by name.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Task;
class Coroutine;
class ObjectRemap;
struct ComponentType;
class TypeRegistry;

class Component : public Object {
 public:
  Component() = default;

  // The owning scene object, or null once detached (destroyed).
  std::shared_ptr<SceneObject> gameObject() const { return owner_.lock(); }
  std::shared_ptr<Transform> transform() const;
  World* world() const;

  const char* TypeName() const override { return "Component"; }

  // Instantiate, after the fields registered in the type registry are copied: state of `source` (same
  // type) beyond those fields; references to objects inside the copied tree go through `remap`. The
  // default copies nothing more.
  virtual void CopyFrom(const Component& source, const ObjectRemap& remap);

 private:
  friend class SceneObject;
  friend struct ComponentType;
  friend class TypeRegistry;
  std::weak_ptr<SceneObject> owner_;
  // The registry entry it was made from (null when made by its C++ type).
  const ComponentType* registeredType_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  const char* TypeName() const override { return "Behaviour"; }

 protected:
  // Lifecycle hooks the scene drives; only WenkBehaviour exposes them to subclasses.
  virtual void DispatchEnable() {}
  virtual void DispatchDisable() {}

 private:
  friend class SceneObject;
  bool enabled_ = true;
};

// The engine's script-component base.
class WenkBehaviour : public Behaviour {
 public:
  WenkBehaviour() = default;
  ~WenkBehaviour() override;

  const char* TypeName() const override { return "WenkBehaviour"; }

  // --- Frame-stepped tasks (stopped when the object is deactivated or destroyed).
  std::shared_ptr<Coroutine> StartCoroutine(Task task);
  void StopCoroutine(const std::shared_ptr<Coroutine>& coroutine);
  void StopAllCoroutines();
  size_t runningCoroutineCount() const;

  // --- Named messages: handlers registered by name, called synchronously by SendMessage.
  using MessageHandler = std::function<void(const std::any& argument)>;
  void RegisterMessage(std::string name, MessageHandler handler);
  bool HandlesMessage(std::string_view name) const;
  // Calls this behaviour's handler; false when it has none.
  bool ReceiveMessage(std::string_view name, const std::any& argument);

  // --- Delayed calls of a named message (scaled game time; they fire while the object is inactive too).
  void Invoke(std::string name, float delaySeconds);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // The immediate-mode GUI pass (the world calls it once per frame for behaviours that opt in).
  virtual void OnGUI() {}
  virtual bool WantsGUI() const { return false; }

  void DispatchEnable() override;
  void DispatchDisable() override;

 private:
  friend class World;
  friend class SceneObject;
  friend class TaskScheduler;

  enum class Phase { Awake, Start, Update, LateUpdate, FixedUpdate, Destroy, GUI };
  // Runs one lifecycle callback, logging an escaping exception the way the engine logs it.
  void RunGuarded(const char* what, const std::function<void()>& callback);
  void DoAwake();
  void DoStart();
  void DoDestroy();

  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool onEnableCalled_ = false;
  bool wantsGUI_ = false;
  std::unordered_map<std::string, MessageHandler> messages_;
  std::vector<std::weak_ptr<Coroutine>> coroutines_;
};

}  // namespace engine
