// ScreenShot writes the screen as a PNG into the data folder and hands it to the device bridge 3 s later;
// the file is decoded by an independent decoder and shows the widgets at their places.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "client/platform/device/device_interface.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/testing/client_test_env.h"
#include "engine/app/application.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/render/camera.h"
#include "native/host_classes.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/sprites/texture_widget.h"

namespace {

namespace fs = std::filesystem;
using TemplatePlugins::Utility::OstavEngineHelperFunc;

class ScreenShotTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseVirtualFrames(0.25);
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    CS::DeviceInterface::Init();
    // 1280 x 720 design on a 1280 x 720 screen: one UI unit is one pixel, the origin at the centre.
    auto root = world().CreateObject("UI Root");
    root->AddComponent<widgets::Root>();
    root->AddComponent<widgets::Panel>();
    auto camera = world().CreateObject("UICamera", root)->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    Square(root, "Red", {-300, 0, 0}, {255, 0, 0, 255});
    Square(root, "Blue", {300, 200, 0}, {0, 0, 255, 255});
  }
  void Square(const std::shared_ptr<engine::SceneObject>& root, const char* name, engine::Vector3 at,
              engine::Color32 colour) {
    auto object = world().CreateObject(name, root);
    object->transform()->set_localPosition(at);
    auto texture = object->AddComponent<widgets::TextureWidget>();
    texture->set_mainTexture(std::make_shared<engine::Texture2D>(name, engine::PixelImage(4, 4, colour)));
    texture->SetDimensions(100, 100);
  }
  // The decoder's output for the pixels (screen coordinates from the top left).
  static std::string Decode(const fs::path& png, const std::string& coordinates) {
    const fs::path out = png.parent_path() / "decoded.txt";
    const std::string command = "python3 '" HX_SOURCE_DIR "/src/client/ui/scene/testdata/png_pixels.py' '" +
                                png.string() + "' " + coordinates + " >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return (status == 0 ? "" : "failed: ") + hx::testing::ReadText(out);
  }

  native::HostClasses host_;
};

TEST_F(ScreenShotTest, ThePictureShowsTheWidgetsAndReachesTheDeviceBridge) {
  world().Step();
  OstavEngineHelperFunc::ScreenShot();
  const fs::path folder = app().persistentDataPath();
  fs::path shot;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), std::regex(R"(\d{14}\.png)"))) shot = entry.path();
  }
  ASSERT_FALSE(shot.empty());
  // Red centre at (640 - 300, 360), blue at (640 + 300, 360 - 200), black between.
  EXPECT_EQ(Decode(shot, "340 360 940 160 640 360 0 0"), "1280x720\n255 0 0 255\n0 0 255 255\n0 0 0 255\n0 0 0 255\n");

  world().RunFrames(10);  // 2.5 s: not yet
  EXPECT_TRUE(host_.deviceUtil->script().CallsOf("screenShot").empty());
  world().RunFrames(3);
  const auto calls = host_.deviceUtil->script().CallsOf("screenShot");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(engine::java::FromJava<std::string>(calls[0].args[0]), folder.string() + "/" + shot.filename().string());
  EXPECT_EQ(engine::java::FromJava<std::string>(calls[0].args[1]), shot.filename().string());
}

TEST_F(ScreenShotTest, AShotThatWroteNoFileIsNotHandedOn) {
  fs::remove_all(app().persistentDataPath());  // nowhere to write
  hx::testing::WriteText(app().persistentDataPath(), "a file where the folder should be");
  OstavEngineHelperFunc::ScreenShot();
  world().RunFrames(16);
  EXPECT_TRUE(host_.deviceUtil->script().CallsOf("screenShot").empty());
}

}  // namespace
