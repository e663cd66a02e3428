/*
 * Builds the player's start scene in a world and fills its components from an optional JSON file.
 * FirstScene::Load parses that file whole into a SceneValues before it touches the world, then
 * names the layers, makes the UI root with its two cameras, the main camera and last the object
 * carrying the configuration and the entry. SceneValues::Read overwrites a field only when the
 * file holds a value for it, so the component's own default stands otherwise. Order matters:
 * "Main" must have its values before it is activated.
 */
#include "first_scene.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "client/core/config/global_config.h"
#include "client/shell/entry/hx_game_entry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/input/event_camera.h"

namespace player {

namespace {

using nlohmann::json;

// The UI cameras draw the design space 1:1 onto the screen: the UI camera the UI layer over a black
// background, the popup camera (above it) what the popups put on their own layers.
void AddUiCamera(engine::World& world, const std::shared_ptr<engine::SceneObject>& root, const char* name,
                 int32_t depth, int32_t cullingMask) {
  auto object = world.CreateObject(name, root);
  object->set_layer(root->layer());
  auto camera = object->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1;
  camera->nearClipPlane = -10;
  camera->farClipPlane = 10;
  camera->depth = static_cast<float>(depth);
  camera->cullingMask = cullingMask;
  // The camera at depth 0 wipes the screen to black; the one at depth 1 clears depth alone, so the
  // picture beneath it stays visible.
  camera->clearFlags = depth == 0 ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Depth;
  camera->backgroundColor = {0, 0, 0, 1};
  object->AddComponent<widgets::EventCamera>();
}

class SceneValues {
 public:
  // An empty path leaves values_ an empty object, so a later Read returns at its first test.
  SceneValues(const std::filesystem::path& file) : file_(file) {
    if (file.empty()) return;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("--scene: '" + file.string() + "' cannot be read");
    // With exceptions off, broken syntax yields a discarded value, which is no object: bad JSON
    // and a top-level array end in the same error.
    values_ = json::parse(in, nullptr, false);
    if (!values_.is_object()) throw std::runtime_error("--scene: '" + file.string() + "' is not a JSON object");
  }

  // The type of `target` picks the JSON type accepted. For an integral field 3 is taken, while 3.0
  // and "3" throw; a missing key or a null leaves `target` as it was.
  template <typename T>
  void Read(const char* component, const char* key, T& target) const {
    if (!values_.contains(component)) return;
    const json& fields = values_[component];
    if (!fields.is_object()) throw Wrong(component, "an object");
    if (!fields.contains(key) || fields[key].is_null()) return;
    const json& value = fields[key];
    // bool is itself an integral type, so it has to be tested first, or true and false would be
    // refused as no whole number.
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) throw Wrong(std::string(component) + "." + key, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
      if (!value.is_number_integer()) throw Wrong(std::string(component) + "." + key, "a whole number");
    } else {
      if (!value.is_string()) throw Wrong(std::string(component) + "." + key, "a text");
    }
    target = value.get<T>();
  }

 private:
  std::runtime_error Wrong(const std::string& key, const char* expected) const {
    return std::runtime_error("--scene: '" + file_.string() + "': " + key + " must be " + expected);
  }

  std::filesystem::path file_;
  json values_ = json::object();
};

}  // namespace

std::shared_ptr<HxGameEntry> FirstScene::Load(engine::World& world, const std::filesystem::path& sceneFile,
                                              const std::optional<std::string>& buildVersion) {
  const SceneValues values(sceneFile);
  // The game's own layers (its project settings) beside the engine's built-in ones: the entry looks up
  // "Hide"; the floating messages, the popups and the backdrop draw on "GalleryCell".
  world.layers().SetName(8, "Hide");
  world.layers().SetName(9, "GalleryCell");

  auto uiRoot = world.CreateObject("UI Root");
  const int32_t uiLayer = world.layers().NameToLayer("UI");
  // Set before the cameras are made, since AddUiCamera copies the root's layer to them.
  uiRoot->set_layer(uiLayer);
  uiRoot->AddComponent<widgets::Root>();
  uiRoot->AddComponent<widgets::Panel>();
  // The mask holds one bit per layer: were "UI" layer 5, it would be 1 << 5 = 32. The popup camera
  // starts with mask 0 and so with no layer to draw.
  AddUiCamera(world, uiRoot, "UICamera", 0, 1 << uiLayer);
  AddUiCamera(world, uiRoot, "PopCamera", 1, 0);

  // The 3D scene's camera: nothing of the start-up is drawn by it.
  auto mainCamera = world.CreateObject("Main Camera");
  mainCamera->set_tag("MainCamera");
  auto camera = mainCamera->AddComponent<engine::Camera>();
  camera->depth = -1;
  camera->cullingMask = 0;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = {0, 0, 0, 1};

  // Inactive while its components get their editor values, as a scene file is read.
  auto main = world.CreateObject("Main");
  main->SetActive(false);
  auto config = main->AddComponent<GlobalConfig>();
  values.Read("GlobalConfig", "dynamicLoad", config->dynamicLoad);
  values.Read("GlobalConfig", "showMillesimal", config->showMillesimal);
  values.Read("GlobalConfig", "showGizmos", config->showGizmos);
  values.Read("GlobalConfig", "showWebTest", config->showWebTest);
  values.Read("GlobalConfig", "splitResources", config->splitResources);
  values.Read("GlobalConfig", "assetsConfuse", config->assetsConfuse);
  values.Read("GlobalConfig", "pathBlur", config->pathBlur);
  values.Read("GlobalConfig", "guidebug", config->guidebug);
  values.Read("GlobalConfig", "skinID", config->skinID);
  auto entry = main->AddComponent<HxGameEntry>();
  values.Read("HxGameEntry", "strBuildVersion", entry->strBuildVersion);
  // Comes after the scene's value so as to replace it; a strBuildVersion of the wrong type in the
  // file still throws.
  if (buildVersion) entry->strBuildVersion = *buildVersion;
  // Read into a local first, so that an empty text, like a missing key, keeps the component's own
  // reversion.
  std::string revision;
  values.Read("HxGameEntry", "reversion", revision);
  if (!revision.empty()) entry->reversion = revision;
  values.Read("HxGameEntry", "gameserverIp", entry->gameserverIp);
  values.Read("HxGameEntry", "gameserverPort", entry->gameserverPort);
  main->SetActive(true);
  return entry;
}

}  // namespace player
