/*
 * Builds the launch screen from its own bundle and passes control on to the caller's action. Open
 * loads the bundle, instantiates the template and fills the statics; the engine later runs Start
 * on the new component, which asks for the shaders and starts the splash task independently. The
 * shader callback reaches OnFinished, which runs the stored action. The statics hold the screen,
 * bundle and texture until Close releases them.
 */
#include "client/shell/startup/launch_view.h"

#include <stdexcept>

#include "client/core/common_variable.h"
#include "client/core/config/game_const.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/resources/manager/load_resource_hook.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/world.h"
#include "engine/java/java_class.h"
#include "engine/java/player_class.h"
#include "widgets/sprites/texture_widget.h"

namespace {

constexpr int32_t kSplashFrames = 2;

engine::Task HideSplashLater() {
  co_await engine::WaitFrames{kSplashFrames};
  // A failing Java call ends the task; the engine logs it.
  engine::java::JavaClass player(engine::java::kPlayerClassName);
  auto activity = player.GetStatic<std::shared_ptr<engine::java::JavaObject>>("currentActivity");
  if (activity) activity->Call("hideSplash");
}

}  // namespace

void LaunchView::Open(std::function<void()> next) { LoadLauchView(std::move(next)); }

void LaunchView::LoadLauchView(std::function<void()> next) {
  const std::string file = kBundle + CommonVariable::abExt;
  assetbundleView = TemplatePlugins::Utility::FetchHelperFunc::GetAssetBundle(file);
  if (!assetbundleView) throw std::runtime_error("LaunchView: cannot load the bundle " + file);
  const auto assets = assetbundleView->LoadAllAssets();
  engine::World& world = engine::World::Current();
  // An empty bundle and a first asset that yields no template both end in a null prefab, so one
  // check covers both.
  auto prefab = assets.empty() ? nullptr : engine::PrefabOf(world, assets.front());
  if (!prefab) throw std::runtime_error("LaunchView: no screen template in " + file);
  auto screen = world.Instantiate(*prefab);
  screen->transform()->SetParent(GameConst::uiRootTransform, false);
  screen->transform()->set_localScale(engine::Vector3::one());
  view = screen->GetComponent<LaunchView>();
  if (!view) throw std::runtime_error("LaunchView: the template has no LaunchView");
  view->type = Type::SDK;
  // Stored before Start has run, because the shader callback that Start registers is what calls
  // it.
  view->actionNext = std::move(next);

  // Begins as a single pixel; loading the picture gives the texture its real size. When the file
  // cannot be read, the screen still opens with this one-pixel texture.
  texBackground = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::ARGB32, false);
  const ByteBuffer picture = TemplatePlugins::Utility::FetchHelperFunc::GetFile(kBackground, false, false);
  if (picture) texBackground->LoadImage(*picture);
  if (view->TxBack) view->TxBack->set_mainTexture(texBackground);
}

void LaunchView::Start() {
  if (NdFront) NdFront->SetActive(false);
  // Held weakly so that a pending shader load does not keep a closed screen alive; if the screen
  // has gone, the action is not run.
  std::weak_ptr<LaunchView> self = SharedAs<LaunchView>();
  LoadResourceHook::InitShader([self] {
    if (auto v = self.lock()) v->OnFinished();
  });
  CommonsTaskHosts::StartCoroutine(HideSplashLater());
}

void LaunchView::OnFinished() {
  if (actionNext) actionNext();
}

void LaunchView::OnDestroy() {
  if (!TxBack) return;
  if (auto picture = TxBack->mainTexture()) engine::World::Current().DestroyImmediate(picture);
}

// Each static is tested and then cleared, so a second call does nothing. The screen goes first,
// before the bundle and texture it was built from.
void LaunchView::Close() {
  engine::World& world = engine::World::Current();
  if (view) {
    world.Destroy(view->gameObject());
    view.reset();
  }
  if (assetbundleView) {
    assetbundleView->Unload(true);
    assetbundleView.reset();
  }
  if (texBackground) {
    world.DestroyImmediate(texBackground);
    texBackground.reset();
  }
}

// Only drops the references; unlike Close it destroys no object and unloads no bundle.
void LaunchView::ResetStatics() {
  view.reset();
  assetbundleView.reset();
  texBackground.reset();
}
