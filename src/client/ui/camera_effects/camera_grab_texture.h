#pragma once
// Makes cameras draw into a render texture of the screen's size and hands that texture to renderers as
// "_CamTexture": a texture of the component's own, or one that all shared-mode components hold together
// and the last of them to go destroys. Without renderers it feeds the renderers on its own object.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Camera;
class RenderTexture;
class Renderer;
}  // namespace engine

namespace CS {

class CameraGrabTexture final : public engine::WenkBehaviour {
 public:
  using CameraList = std::vector<std::shared_ptr<engine::Camera>>;
  using RendererList = std::vector<std::shared_ptr<engine::Renderer>>;

  const char* TypeName() const override;

  std::shared_ptr<CameraList> cameras = std::make_shared<CameraList>();
  // Absent or empty: the renderers on the component's own object.
  std::shared_ptr<RendererList> renderers = std::make_shared<RendererList>();
  bool isPrivate = false;
  std::shared_ptr<engine::RenderTexture> privateRT;
  static inline std::shared_ptr<engine::RenderTexture> publicRT;

  // How many shared-mode components hold publicRT.
  static int32_t publicHolders() { return publicHolders_; }
  static void ResetStatics();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ClearCameraTargets(const std::shared_ptr<engine::RenderTexture>& texture) const;

  static inline int32_t publicHolders_ = 0;
  bool holdsPublic_ = false;
};

}  // namespace CS
