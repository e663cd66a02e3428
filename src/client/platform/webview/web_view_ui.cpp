/*
 * Takes the page panel from creation to the moment the page is shown. Start creates the plug-in's
 * view, then places and loads it at once or leaves that to a coroutine. With the loading view, the
 * flags moveEnd and webLoadOver must both be set before the page shows; StartMoveEnd, the page's
 * own message and the time-out set them. Coroutines and the plug-in's callback hold the panel
 * weakly, so none of them keeps a closed panel alive.
 */
#include "client/platform/webview/web_view_ui.h"

#include <any>
#include <cmath>
#include <limits>

#include "client/core/config/base_config.h"
#include "client/core/config/game_const.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/scripting/records/data_for_lua.h"
#include "engine/assets/template_builder.h"
#include "engine/app/screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/render/camera.h"
#include "widgets/core/widget.h"

namespace CS {

using TemplatePlugins::Log::LogManager;

namespace {

constexpr const char* kTimeOutMessage = "ShowWebViewByTimeOver";

// A margin in whole pixels, cut toward zero; a value that is no number counts 0.
int32_t Pixels(float value) {
  // Converting NaN or an out-of-range float to an integer is undefined in C++, hence this check
  // and the clamps. An infinity also ends here and gives 0, not a limit.
  if (!std::isfinite(value)) return 0;
  if (value <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  // The int32_t maximum rounds up to 2147483648 as a float, which no longer fits, so equality has
  // to be caught as well.
  if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

void DebugInfo(const std::string& label, const std::optional<std::string>& url) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("{0}{1}", label, url.value_or(std::string()));
}

}  // namespace

WebViewUi::WebViewUi() {
  RegisterMessage("onloadcompleted", [this](const std::any&) { onloadcompleted(); });
  RegisterMessage(kTimeOutMessage, [this](const std::any&) { ShowWebViewByTimeOver(); });
}

void WebViewUi::Start() {
  UiCamera = GameConst::uiRootCamera;
  if (loadLoadingView) CommonsTaskHosts::StartCoroutine(LoadingView(SharedAs<WebViewUi>()));
  // Both branches below use webView without a null check, so it must exist first.
  CreateWebView();
  if (delayLoadTime == 0) {
    ImmediateStart();
  } else {
    // The second argument becomes moveEnd: without the loading view there is no movement to wait
    // for, with it StartMoveEnd or the time-out has to set the flag.
    StartCoroutine(DelayedStart(SharedAs<WebViewUi>(), !loadLoadingView));
  }
  if (loadLoadingView) Invoke(kTimeOutMessage, delayShowTime);
}

void WebViewUi::CreateWebView() {
  engine::World& world = engine::World::Current();
  std::shared_ptr<engine::Transform> parent;
  if (engine::Alive(WebBackground)) parent = WebBackground->transform()->parent();
  auto object = world.CreateObject("WebViewObject");
  // PlaceWebView writes the widget's local coordinates to this object, which is right only while
  // both have the same parent.
  if (parent) object->transform()->SetParent(parent, false);
  object->set_layer(gameObject()->layer());
  object->transform()->set_localScale(engine::Vector3::one());
  webView = object->AddComponent<native::WebViewObject>();
  std::weak_ptr<WebViewUi> self = SharedAs<WebViewUi>();
  webView->Init([self](const std::optional<std::string>& message) {
    if (auto panel = self.lock(); panel && engine::Alive(panel)) panel->CallBackFunc(message);
  });
}

void WebViewUi::ImmediateStart() {
  if (!loadLoadingView) webView->SetVisibility(showWeb);
  PlaceWebView(kInset, kInset, kInset, kInset);
  if (URLString) webView->LoadURL(*URLString);
  if (loadLoadingView) {
    // An immediate start counts the movement as over, so the end of loading or the time-out is
    // enough to show the page.
    moveEnd = true;
    webView->SetVisibility(false);
  }
}

engine::Vector3 WebViewUi::Project(engine::Vector3 world) const {
  // Without a camera the world point stands for the screen point.
  return engine::Alive(UiCamera) ? UiCamera->WorldToScreenPoint(world) : world;
}

void WebViewUi::PlaceWebView(float left, float top, float right, float bottom) {
  engine::Vector3 centre;
  engine::Vector2 size;
  if (engine::Alive(WebBackground)) {
    centre = WebBackground->transform()->localPosition();
    size = {static_cast<float>(WebBackground->width()), static_cast<float>(WebBackground->height())};
  }
  const auto& screen = engine::World::Current().screen();
  // The view's own transform serves as the probe: it is moved to an edge in local units, and its
  // world position is then projected to the screen.
  auto own = webView->transform();
  auto projectAt = [&](float x, float y) {
    own->set_localPosition({x, y, centre.z});
    return Project(own->position());
  };
  // The web view's object stays at the last point, as the plug-in expects nothing else of it.
  const int32_t l = Pixels(projectAt(centre.x - size.x / 2 + left, centre.y).x);
  // Screen points count up from the bottom left, margins inward from each edge, so top and right
  // are subtracted from the screen size. For a centred widget 400 high on a 720 screen with inset
  // 10, the top edge lies at 360 + 190 = 550 and the margin is 170.
  const int32_t t = Pixels(static_cast<float>(screen.height()) - projectAt(centre.x, centre.y + size.y / 2 - top).y);
  const int32_t r = Pixels(static_cast<float>(screen.width()) - projectAt(centre.x + size.x / 2 - right, centre.y).x);
  const int32_t b = Pixels(projectAt(centre.x, centre.y - size.y / 2 + bottom).y);
  webView->SetMargins(l, t, r, b);
}

engine::Task WebViewUi::DelayedStart(std::weak_ptr<WebViewUi> panel, bool moveEndValue) {
  {
    // The inner scope drops the strong pointer before the wait; kept in the coroutine frame, it
    // would hold the panel alive.
    auto p = panel.lock();
    if (!p) co_return;
    DebugInfo("delayLoadURL   1:", p->URLString);
    p->moveEnd = moveEndValue;
    if (!p->loadLoadingView) p->webView->SetVisibility(false);
  }
  // A fixed wait: the page waits for the opening movement, not for delayLoadTime.
  co_await engine::WaitForSeconds{kDelayedStartSeconds};
  auto p = panel.lock();
  if (!p || !p->webView) co_return;
  p->PlaceWebView(kInset, kInset, kInset, kInset);
  DebugInfo("delayLoadURL   2:", p->URLString);
  if (p->URLString) p->webView->LoadURL(*p->URLString);
  if (p->loadLoadingView) p->webView->SetVisibility(false);
}

engine::Task WebViewUi::LoadingView(std::weak_ptr<WebViewUi> panel) {
  auto loaded = std::make_shared<CoroutineParam>();
  co_await LoadResourceHook::LoadResource(kLoadingView, loaded, false, false, false, true, ".prefab");
  auto p = panel.lock();
  if (!p || !engine::Alive(p)) co_return;
  engine::World& world = engine::World::Current();
  auto prefab = engine::PrefabOf(world, loaded->param);
  // A failed load leaves the panel working without the animation.
  if (!prefab) co_return;
  auto instance = world.Instantiate(*prefab, p->gameObject());
  instance->transform()->set_localPosition(engine::Vector3());
  instance->transform()->set_localScale(engine::Vector3::one());
}

engine::Task WebViewUi::ShowAfter(std::weak_ptr<WebViewUi> panel, float seconds) {
  if (seconds > 0) co_await engine::WaitForSeconds{seconds};
  if (auto p = panel.lock(); p && p->webView) p->webView->SetVisibility(true);
}

void WebViewUi::UpdateCanShowWebView(bool _show) {
  // The countdown in Update usually overshoots to just below zero, so a non-zero value need not
  // mean a wait: ShowAfter then shows the page without one. Hiding is not delayed.
  if (_show && delayShowWebTimes != 0) {
    StartCoroutine(ShowAfter(SharedAs<WebViewUi>(), delayShowWebTimes));
    return;
  }
  if (webView) webView->SetVisibility(_show);
}

void WebViewUi::LoadURL(const std::string& _loadURL) {
  if (webView) webView->LoadURL(_loadURL);
}

void WebViewUi::SetActive(bool bActive) {
  if (webView) webView->SetVisibility(bActive);
}

void WebViewUi::StartMoveEnd() {
  if (!loadLoadingView) {
    UpdateCanShowWebView(true);
    return;
  }
  moveEnd = true;
  // Whichever of the two signals comes second shows the page.
  if (webLoadOver) UpdateCanShowWebView(true);
}

void WebViewUi::onloadcompleted() {
  webLoadOver = true;
  if (moveEnd) UpdateCanShowWebView(true);
}

void WebViewUi::ShowWebViewByTimeOver() {
  // With both signals in, the show has already been requested; returning here leaves alone a page
  // that the scripts have hidden since.
  if (moveEnd && webLoadOver) return;
  moveEnd = true;
  webLoadOver = true;
  UpdateCanShowWebView(true);
}

void WebViewUi::CallBackFunc(const std::optional<std::string>& _type) {
  if (!_type) return;
  const std::string& text = *_type;
  const size_t question = text.find('?');
  // Without a "?" the position is npos and the name is the whole text. "Close?now" gives the name
  // "Close" and the argument "now".
  const std::string name = text.substr(0, question);
  // Every component of the object with a handler of that name receives it.
  const bool handled = question == std::string::npos ? gameObject()->SendMessage(name)
                                                     : gameObject()->SendMessage(name, std::any(text.substr(question + 1)));
  if (!handled) engine::EngineLog::Error("SendMessage " + name + " has no receiver!");
  // The scripts get the unsplit text, even when no component handled the message.
  if (OnJsCallBack) OnJsCallBack(text);
}

void WebViewUi::Update() {
  if (delayShowWebTimes > 0) delayShowWebTimes -= engine::World::Current().time().deltaTime;
}

void WebViewUi::OnEnable() { DataForLua::currentWebView = SharedAs<WebViewUi>(); }

void WebViewUi::OnDisable() {
  // A panel enabled later may have taken the place, and that one must stay current.
  if (DataForLua::currentWebView.get() == this) DataForLua::currentWebView.reset();
}

}  // namespace CS
