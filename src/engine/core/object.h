#pragma once
// Base of every engine object (scene object, component, asset).
// Objects are shared; destroying one marks it and detaches it, so any reference kept elsewhere stays
// valid memory and "missing" is the single test !Alive(ref).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object() = default;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Unique per process, never reused; negative like the engine's ids so scripts never mistake one for a count.
  // Each thread takes them in blocks, so they fall one by one within a thread.
  int32_t GetInstanceID() const { return instanceId_; }

  bool destroyed() const { return destroyed_.load(std::memory_order_acquire); }

  // The registered type name ("Transform", "UIWidget", ...), used by reflection and the scripts.
  virtual const char* TypeName() const { return "Object"; }

  // A slot number the script binding keeps here while the object is in its script state (0: none), so
  // pushing the object again takes no lookup. Only one state at a time writes it; others read it and
  // check it against their own slots (states may live on other threads, hence the atomic).
  int32_t bindingSlot() const { return bindingSlot_.load(std::memory_order_relaxed); }
  void SetBindingSlot(int32_t slot) const { bindingSlot_.store(slot, std::memory_order_relaxed); }

  // This object as a shared pointer of its own type (it must be held by a shared_ptr).
  template <typename T>
  std::shared_ptr<T> SharedAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <typename T>
  std::shared_ptr<const T> SharedAs() const {
    return std::static_pointer_cast<const T>(shared_from_this());
  }

 protected:
  // Called once when the object is destroyed; subclasses detach themselves here.
  virtual void OnMarkedDestroyed() {}

 private:
  friend class World;
  friend void MarkDestroyed(Object& object);

  std::string name_;
  int32_t instanceId_;
  mutable std::atomic<int32_t> bindingSlot_{0};
  std::atomic<bool> destroyed_{false};
};

// Marks the object destroyed at once (no scene bookkeeping); the scene uses World::Destroy.
void MarkDestroyed(Object& object);

inline bool Alive(const Object* object) { return object != nullptr && !object->destroyed(); }
template <typename T>
bool Alive(const std::shared_ptr<T>& object) {
  return Alive(static_cast<const Object*>(object.get()));
}
template <typename T>
bool Alive(const std::weak_ptr<T>& object) {
  return Alive(object.lock());
}

}  // namespace engine
