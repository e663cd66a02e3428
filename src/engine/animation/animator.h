#pragma once
// The state-machine animation component as the scripts use it: a controller that names its states per
// layer, the state each layer is in, and playing a state again from a normalised time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class RuntimeAnimatorController final : public Object {
 public:
  // layers[i] lists the state names of layer i; the first one is the layer's default state.
  RuntimeAnimatorController(std::string name, std::vector<std::vector<std::string>> layers)
      : Object(std::move(name)), layers_(std::move(layers)) {}
  const char* TypeName() const override { return "RuntimeAnimatorController"; }
  const std::vector<std::vector<std::string>>& layers() const { return layers_; }

 private:
  std::vector<std::vector<std::string>> layers_;
};

struct AnimatorStateInfo {
  int32_t fullPathHash = 0;
  int32_t shortNameHash = 0;
  float normalizedTime = 0;
  float length = 1;
  bool IsName(std::string_view name) const;
};

class Animator final : public WenkBehaviour {
 public:
  const char* TypeName() const override { return "Animator"; }

  std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController() const { return controller_; }
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
  float speed = 1;

  static int32_t StringToHash(std::string_view name);
  int32_t layerCount() const { return static_cast<int32_t>(layers_.size()); }
  // A layer outside the controller gives an empty record.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;
  // An unknown state or layer changes nothing; a negative normalised time keeps the current one.
  void Play(int32_t stateNameHash, int32_t layer = 0, float normalizedTime = -1);
  void Play(std::string_view stateName, int32_t layer = 0, float normalizedTime = -1) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  int32_t playCount() const { return playCount_; }

 protected:
  void Update() override;

 private:
  struct LayerState {
    int32_t state = 0;  // index into the controller's layer
    float normalizedTime = 0;
  };
  std::shared_ptr<RuntimeAnimatorController> controller_;
  std::vector<LayerState> layers_;
  int32_t playCount_ = 0;
};

}  // namespace engine
