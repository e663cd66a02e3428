#pragma once
// Small component utilities: the editor-set tag, the conditional SetActive and the generic singleton.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace TemplatePlugins::Utility {

// Set in the scene editor; readable and writable by the scripts. No behaviour.
class LocalTag final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "LocalTag"; }
  int32_t Local_tag_int = 0;
  uint32_t Local_tag_uint = 0;
  std::string Local_tag_name;
};

// Created on first use with T's default constructor, without locking (main thread only).
template <typename T>
class Singleton {
 public:
  static inline std::unique_ptr<T> m_Instance;
  static T& GetInstance() {
    if (!m_Instance) m_Instance = std::make_unique<T>();
    return *m_Instance;
  }
  static void ResetStatics() { m_Instance.reset(); }
};

}  // namespace TemplatePlugins::Utility

struct ExtendScript {
  // Changes the object's own active state only when it differs.
  static void SetActive2(engine::SceneObject* go, bool active) {
    if (go != nullptr && go->activeSelf() != active) go->SetActive(active);
  }
};
