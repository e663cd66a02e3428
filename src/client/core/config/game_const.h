#pragma once
// The UI roots and cameras the rest of the system finds once: the scene camera (set by the scripts), the
// UI and popup cameras with their event-camera components, the UI root, and the floating-message root,
// made again under the UI root whenever it is missing. Main thread.

#include <memory>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace widgets {
class EventCamera;
class Root;
}  // namespace widgets

class GameConst {
 public:
  static inline std::shared_ptr<engine::Camera> mainCamera;
  static inline std::shared_ptr<engine::Camera> uiRootCamera;
  static inline std::shared_ptr<engine::Camera> uiRootPopCamera;
  static inline std::shared_ptr<widgets::EventCamera> uiRootUICamera;
  static inline std::shared_ptr<widgets::EventCamera> uiRootPopUICamera;
  static inline std::shared_ptr<widgets::Root> uiRoot;
  static inline std::shared_ptr<engine::Transform> uiRootTransform;

  // Finds "UI Root", "UICamera" and "PopCamera" in the current world; a missing object leaves its fields
  // empty.
  static void InitGameConst();

  // Makes "FloatMessageRootUI" under the UI root (position (0, 60, 0), scale 1, layer "GalleryCell" for it
  // and its children) when the field is empty or its object is gone.
  static std::shared_ptr<engine::Transform> FloatMessageRootUI();
  static void set_FloatMessageRootUI(std::shared_ptr<engine::Transform> root) { floatMessageRootUI = std::move(root); }

  static void ResetStatics();

  // The field behind the property (empty until the getter first runs).
  static inline std::shared_ptr<engine::Transform> floatMessageRootUI;
};
