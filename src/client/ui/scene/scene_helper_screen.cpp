/*
 * Moves points and pictures between the world, the screen and textures. ScreenShot writes a PNG
 * into the data folder, then starts sendScreenshot, which waits and passes the path to the device
 * bridge if the file is there. The camera helpers look up the cameras at each call and answer with
 * zero or false when one is gone. CombineTextures works on pixels in memory and leaves the upload
 * to its caller.
 */
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "client/core/config/base_config.h"
#include "client/core/config/game_const.h"
#include "client/core/files/safe_path.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/text/tick_date_time.h"
#include "client/platform/device/device_interface.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/render/camera.h"
#include "widgets/input/event_camera.h"
#include "widgets/render/screen_capture.h"

namespace TemplatePlugins::Utility {

namespace {

constexpr float kScreenshotWaitSeconds = 3;

// Zero padding gives 14 digits for a four-digit year, so names sort by time and fit the buffer
// with room to spare.
std::string TimeStampedName() {
  const hx::TickDateTime now = hx::TickDateTime::Now();
  char name[32];
  std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d.png", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  return name;
}

}  // namespace

engine::Vector3 SceneHelperFunc::WorldToGlivPoint(engine::Vector3 point) {
  // The component and the camera it holds are checked separately, as either may be gone.
  auto uiCamera = engine::Alive(GameConst::uiRootUICamera) ? GameConst::uiRootUICamera->camera() : nullptr;
  if (!engine::Alive(GameConst::mainCamera) || !engine::Alive(uiCamera)) return {};
  // Screen coordinates are the common ground of the two cameras: the main one projects into them
  // and the UI one projects back out. The depth is then dropped so that the point lies in the UI
  // plane.
  const engine::Vector3 screen = GameConst::mainCamera->WorldToScreenPoint(point);
  const engine::Vector3 world = uiCamera->ScreenToWorldPoint(screen);
  return {world.x, world.y, 0};
}

bool SceneHelperFunc::IsInScreen(engine::Vector3 pos, const std::shared_ptr<engine::Camera>& camera) {
  if (!engine::Alive(camera)) return false;
  const engine::Vector3 p = camera->WorldToScreenPoint(pos);
  const auto& screen = engine::World::Current().screen();
  // Both borders count as inside, so a screen 1280 wide accepts x from 0 to 1280.
  return p.x >= 0 && p.x <= static_cast<float>(screen.width()) && p.y >= 0 &&
         p.y <= static_cast<float>(screen.height());
}

void SceneHelperFunc::ScreenShot() {
  engine::World& world = engine::World::Current();
  const std::string fileName = TimeStampedName();
  const std::string folder = world.application().persistentDataPath();
  const std::string filePath = folder + "/" + fileName;
  try {
    widgets::ScreenCapture::WritePng(world, hx::SafeJoinOrThrow(folder, fileName));
  } catch (const std::exception& e) {
    // As a capture that wrote nothing: the native side is not called.
    engine::EngineLog::Warning(std::string("ScreenShot: ") + e.what());
  }
  // Started after a failed write as well; the file check in the coroutine then ends it.
  CommonsTaskHosts::StartCoroutine(sendScreenshot(filePath, fileName));
}

// The texts are taken by value because the coroutine outlives the call that started it, and
// references to that caller's locals would dangle.
engine::Task SceneHelperFunc::sendScreenshot(std::string filePath, std::string fileName) {
  co_await engine::WaitForSeconds{kScreenshotWaitSeconds};
  std::error_code ignored;
  // The error_code form does not throw, so a file that cannot be examined counts as missing.
  if (!std::filesystem::is_regular_file(filePath, ignored)) co_return;
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("开始截图");
  CS::DeviceInterface::screenShot(filePath, fileName);
}

std::shared_ptr<engine::Texture2D> SceneHelperFunc::CaptureScreenTexture(int32_t offsetX, int32_t offsetY,
                                                                         int32_t width, int32_t height) {
  auto texture = widgets::ScreenCapture::CaptureScreenTexture(engine::World::Current(), offsetX, offsetY, width, height);
  // Uploads the captured pixels, so the caller gets a texture ready to draw.
  texture->Apply();
  return texture;
}

bool SceneHelperFunc::CombineTextures(const std::shared_ptr<engine::Texture2D>& baseTex,
                                      const std::shared_ptr<engine::Texture2D>& coverTex, engine::Vector2 achorPos,
                                      int32_t achorPosType) {
  const int32_t W = baseTex->width(), H = baseTex->height();
  const int32_t w = coverTex->width(), h = coverTex->height();
  if (W < w || H < h) return false;
  engine::Vector2 anchor = achorPos;
  // Turns a distance from the top into one from the bottom, where row 0 is: a base 4 high, a cover
  // 2 high and y = 0 give 2.
  if (achorPosType == 0) anchor.y = static_cast<float>(H - h) - achorPos.y;
  // Checked before the first write, so a refused call leaves the base unchanged.
  if (anchor.x < 0 || anchor.y < 0 || anchor.x > static_cast<float>(W - w) || anchor.y > static_cast<float>(H - h)) {
    return false;
  }
  const std::vector<engine::Color32>& cover = coverTex->pixels().pixels();
  engine::PixelImage& base = baseTex->mutablePixels();
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (fx < anchor.x || fx >= anchor.x + static_cast<float>(w) || fy < anchor.y ||
          fy >= anchor.y + static_cast<float>(h)) {
        continue;
      }
      // Index into the cover, stored row by row: with the anchor at (2, 2) and w = 2, base pixel
      // (3, 2) reads 1 and (2, 3) reads 2.
      const float index = (fx - anchor.x) + static_cast<float>(w) * (fy - anchor.y);
      const auto i = static_cast<size_t>(std::trunc(index));
      // Nothing is blended: alpha 0 keeps the base pixel, and any other alpha replaces it whole,
      // alpha included.
      if (i < cover.size() && cover[i].a > 0) base.Set(x, y, cover[i]);
    }
  }
  return true;
}

}  // namespace TemplatePlugins::Utility
