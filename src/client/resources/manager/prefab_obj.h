#pragma once
// A scene component that loads a template by name when it starts and places one instance of it (or of a
// named child of it) under itself, on its own layer.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/tasks/task.h"

class PrefabOBJ final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "PrefabOBJ"; }

  // Set in the editor: the logical name of the template, and optionally the child to copy instead.
  std::string res;
  std::string res_child_name;
  // The instance made, or null.
  std::shared_ptr<engine::SceneObject> prefabObj;

  void Load();
  // Destroys the instance.
  void Del();

 protected:
  void Start() override { Load(); }

 private:
  static engine::Task LoadAndPlace(std::weak_ptr<PrefabOBJ> owner, std::string res, std::string childName);
};
