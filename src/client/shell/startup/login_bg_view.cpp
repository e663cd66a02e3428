/*
 * Carries the start-up from the launch screen to the scripts' login view. OpenLoginBGView starts a
 * task that loads and places the screen; Awake publishes the instance and the order of actions,
 * Start sets the Lua state going, and Update then polls the shared progress registry every frame
 * until nothing reported is unfinished. The static loginViewOpened ties these together: opening
 * clears it, the hand-over sets it, and it stops both a repeated script call and a screen whose
 * load ends too late.
 */
#include "client/shell/startup/login_bg_view.h"

#include <cmath>
#include <exception>

#include "client/core/config/game_const.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/text/composite_format.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/resources/tables/local_text_table.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/startup/launch_view.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/assets/template_builder.h"
#include "engine/core/world.h"
#include "luabind/stack.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/text/label.h"

namespace {

using Action = E_INITGAME_ACTION;
using TemplatePlugins::Utility::SceneHelperFunc;

// An empty table text is treated like a missing one, so the player sees the built-in default
// instead of a blank label.
std::string LocalText(int32_t id, const std::string& fallback) {
  std::string text = LocalTextTable::Instance().GetLocalString(id, "");
  return text.empty() ? fallback : text;
}

// Looks for the kind anywhere in the string, so a longer name that contains "4G" also counts as
// mobile.
bool IsMobileNetwork(const std::string& type) {
  for (const char* kind : {"3G", "4G", "2G", "5G"}) {
    if (type.find(kind) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

void LoginBGView::ResetStatics() {
  instance.reset();
  loginViewOpened = false;
  go_loginBGView.reset();
}

void LoginBGView::OpenLoginBGView() {
  loginViewOpened = false;
  CommonsTaskHosts::StartCoroutine(LoadLoginBGView());
}

engine::Task LoginBGView::LoadLoginBGView() {
  loginViewOpened = false;
  auto param = std::make_shared<CoroutineParam>();
  co_await LoadResourceHook::LoadResource(loginBGViewRes, param, false, false, false, true, ".prefab");
  // The load takes time; if the login view was opened meanwhile, the background screen is no
  // longer wanted and is not created.
  if (loginViewOpened) co_return;
  engine::World& world = engine::World::Current();
  auto prefab = engine::PrefabOf(world, param->param);
  if (!prefab) co_return;
  go_loginBGView = world.Instantiate(*prefab);
  SceneHelperFunc::AddChild(GameConst::uiRootTransform, go_loginBGView->transform());
}

void LoginBGView::Awake() {
  CachedWenkBehaviour::Awake();
  instance = SharedAs<LoginBGView>();
  // The order is the display priority: Update stops at the first unfinished entry, so moving one
  // changes which text and percentage appear.
  actionList = {Action::COPYFILES, Action::CHECKUPDATE, Action::UPDATE, Action::UPDATEAPK,
                Action::INITLUA,   Action::LOADRES,     Action::NONE};
}

void LoginBGView::Start() {
  LaunchView::Close();
  // This puts INITLUA into the registry below 100, which keeps Update from finding everything
  // finished and opening the login view before the scripts are ready.
  LuaManager::Instance().InitLuaState();
  if (label_desc) {
    label_desc->set_text(IsMobileNetwork(CS::DeviceInterface::getApnType())
                             ? std::string()
                             : LocalText(50130, "您正在WIFI环境下进行游戏，下载不会消耗流量"));
  }
  const ChannelBridge& channel = ChannelBridge::Instance();
  if (channel.NoQRBLabel()) {
    if (go_label_qrb) go_label_qrb->SetActive(false);
  }
  currentProgress = 0;
  if (bar_progress) bar_progress->set_value(0);
  if (channel.LoadDetail() && bar_progress) SceneHelperFunc::SetActive(bar_progress->gameObject(), false);
}

void LoginBGView::Update() {
  bool allDone = true;
  InitGameProgressManager::Instance().WithLock([&](const std::map<Action, uint32_t>& actionProgress) {
    for (Action action : actionList) {
      auto it = actionProgress.find(action);
      // An action that has not reported is skipped just like a finished one, so an empty registry
      // counts as all done.
      if (it == actionProgress.end() || it->second >= 100) continue;
      allDone = false;
      const float target = static_cast<float>(it->second);
      // With a target of 25 the value goes 0, 20, 24, 24.8. If the next action then stands at 10,
      // it drops to 10 in one frame instead of sliding back.
      currentProgress = currentProgress < target ? currentProgress + (target - currentProgress) * kSmoothing : target;
      // Rounded up because the smoothed value only creeps towards its target: 24.8 is shown as 25.
      const auto shown = static_cast<uint32_t>(std::ceil(currentProgress));
      if (label_progress) label_progress->set_text(GetDescText(action, shown));
      if (bar_progress) bar_progress->set_value(currentProgress / 100.0f);
      // Leaves the callback only; allDone is already false, so Update does not open the login view
      // this frame.
      return;
    }
  });
  // Called after WithLock has returned, so the script function does not run while the registry's
  // lock is held.
  if (allDone) OpenLoginView();
}

void LoginBGView::OpenLoginView() {
  if (loginViewOpened) return;
  // Set first: a failing script function is reported once, not called again every frame.
  loginViewOpened = true;
  if (!LuaManager::HasInstance()) return;
  auto state = LuaManager::Instance().LuaState();
  if (!state) return;
  try {
    // A script state without this function gives an empty handle, and nothing is called.
    if (const luabind::LuaFunction open = state->GetFunction("OpenLoginView")) open.Call(go_loginBGView);
  } catch (const std::exception& e) {
    TemplatePlugins::Log::LogManager::GetInstance().error("OpenLoginView: {0}", std::string(e.what()));
  }
}

std::string LoginBGView::GetDescText(E_INITGAME_ACTION action, uint32_t progress) {
  auto& registry = InitGameProgressManager::Instance();
  const bool detail = ChannelBridge::Instance().LoadDetail();
  std::string text;
  switch (action) {
    case Action::COPYFILES:
      text = detail ? hx::FormatV(LocalText(70001, " 正在拷贝资源{0}（不消耗流量），请稍候"),
                                  registry.GetCurrentCopyFileName())
                    : LocalText(70009, "正在拷贝资源（不消耗流量），请稍候");
      break;
    case Action::CHECKUPDATE:
      text = LocalText(50036, "正在检查更新（不消耗流量），请稍候");
      break;
    case Action::UPDATE:
    case Action::UPDATEAPK:
      // Returns at once, so the downloader's own text gets no percentage added.
      return registry.downloadInfoStr();
    case Action::INITLUA:
      text = LocalText(50037, "正在加载脚本（不消耗流量），请稍候");
      break;
    case Action::LOADRES:
      text = detail ? hx::FormatV(LocalText(70002, "正在加载{0}（不消耗流量），请稍候"),
                                  registry.GetCurrentLoadResFileName())
                    : LocalText(70008, "正在加载资源（不消耗流量），请稍候");
      break;
    default:
      text = LocalText(50039, "正在加载中（不消耗流量），请稍候");
      break;
  }
  // A progress of 0 adds no suffix: INITLUA at 0 shows the bare sentence, COPYFILES at 40 ends in
  // " 40%".
  if (progress != 0) text += hx::FormatV(" {0}%", progress);
  return text;
}

std::string LoginBGView::ShownDescText(E_INITGAME_ACTION action, uint32_t progress) {
  const auto screen = Instance();
  if (!screen || !screen->label_progress || !LocalTextTable::IsLoaded()) return {};
  return GetDescText(action, progress);
}

void LoginBGView::OnDestroy() {
  // A newer screen may already have registered itself in Awake; the comparison keeps the older
  // one's destruction from clearing that entry.
  if (instance.lock().get() == this) instance.reset();
}
