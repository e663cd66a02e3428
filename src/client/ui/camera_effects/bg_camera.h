#pragma once
// The frozen backdrop behind popups. `Open` draws every other camera (not the popup camera, which goes on
// drawing live) once into a snapshot and shows it on a full-screen texture widget that the backdrop's own
// camera sees; `Close` hides it two frames later. An `Open` while that close is pending cancels it and
// shows a fresh snapshot. The state is the class's: one backdrop at a time.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Camera;
class Coroutine;
}  // namespace engine

namespace widgets {
class TextureWidget;
}  // namespace widgets

namespace CS {

class BGCamera final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override;

  static inline std::shared_ptr<BGCamera> m_instance;
  // The camera on the component's object.
  static inline std::shared_ptr<engine::Camera> mCamera;
  // -1 never opened or closed, 1 open, 0 closed.
  static inline int32_t active = -1;
  // The snapshot widget, made on first use.
  static inline std::shared_ptr<widgets::TextureWidget> uiTex;

  static void Open();
  static void Close();
  // The backdrop camera's background to (74, 144, 232).
  static void ChangeColor();
  // The snapshot widget, made (again) when missing: a texture widget covering the screen at any aspect
  // ratio, in a panel of depth -100 under the UI root, both on the layer "GalleryCell".
  static std::shared_ptr<widgets::TextureWidget> GetUITexture();

  static void ResetStatics();

 protected:
  void Awake() override;

 private:
  static engine::Task Closing();
  static void TakeSnapshot();
  // The close that is waiting, if any.
  static inline std::weak_ptr<engine::Coroutine> closing_;
};

}  // namespace CS
