/*
 * Fills the static function slots of lower-level classes with targets that reach the script host,
 * the resource manager, the device layer and the widget toolkit, so those classes can call upward
 * without including what answers them. WireSystem makes the assignments in one pass. The lambdas
 * look up their singleton, entry or world when a slot is invoked, so these need not exist while
 * the wiring runs. A slot fired before WireSystem has run does not reach these targets.
 */
#include "client/shell/wiring/system_wiring.h"

#include "client/core/config/common.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/text/float_message_sink.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/copier/copy_res_componet.h"
#include "client/resources/fetch/slow_download_hook.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/resources/manager/resource_manager.h"
#include "client/resources/manager/shader_manager.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/notices/game_loading.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/wiring/component_types.h"
#include "client/ui/messages/float_message_manager.h"
#include "client/update/support/update_hooks.h"
#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "luabind/stack.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/core/shader_lookup.h"
#include "widgets/text/label.h"

namespace hx {

namespace {

// The avatar answer goes to the scripts' function, looked up at every call (a missing one is reported).
void CallScriptWithText(std::string_view functionName, const std::string& argument) {
  // Without a script host the text is dropped here, before Instance() is asked for one; a host
  // with no Lua state drops it too.
  if (!LuaManager::HasInstance()) return;
  const auto state = LuaManager::Instance().LuaState();
  if (!state) return;
  const luabind::LuaFunction function = state->GetFunction(std::string(functionName), true);
  if (function) function.Call(argument);
}

// The hot update's progress bars and labels are the widget toolkit's.
void WireUpdateDisplays() {
  UpdateHooks::ProgressValue = [](const std::shared_ptr<engine::Component>& bar, float value) {
    // The hook passes a plain component, and the cast gives null for a null pointer or another
    // type, so such a call changes nothing.
    if (auto progress = std::dynamic_pointer_cast<widgets::ProgressBar>(bar)) progress->set_value(value);
  };
  UpdateHooks::LabelText = [](const std::shared_ptr<engine::Component>& label, const std::string& text) {
    if (auto widget = std::dynamic_pointer_cast<widgets::Label>(label)) widget->set_text(text);
  };
  UpdateHooks::LabelTextOnObject = [](const std::shared_ptr<engine::SceneObject>& object, const std::string& text) {
    // The object is dereferenced untested, so callers must pass one; an object without a Label is
    // left as it is.
    if (auto widget = object->GetComponent<widgets::Label>()) widget->set_text(text);
  };
  UpdateHooks::ProgressBarOf = [](const std::shared_ptr<engine::SceneObject>& object) -> std::shared_ptr<engine::Component> {
    // The bar goes back as a plain Component, which ProgressValue casts to its widget type again.
    return object->GetComponent<widgets::ProgressBar>();
  };
  UpdateHooks::LabelOf = [](const std::shared_ptr<engine::SceneObject>& object) -> std::shared_ptr<engine::Component> {
    return object->GetComponent<widgets::Label>();
  };
}

}  // namespace

void WireSystem() {
  LuaManager::bindScripts = &LuaBinder::Bind;
  SlowDownloadHook::UpdateCurrentDownloadSlowlyFile = &GameLoading::UpdateCurrentDownloadSlowlyFile;
  DeviceCallBackManager::callScript = &CallScriptWithText;
  // The bridge is asked at each call, so no ID is fixed at wiring time.
  Common::channelID = [] { return ChannelBridge::Instance().ChannelID(); };
  CustPlayerPrefs::getLaunchCount = &CS::DeviceInterface::getLaunchCount;
  WireUpdateDisplays();
  // The screens' templates and the shader list come through the resource manager.
  LoadResourceHook::loader = [](std::string name, std::shared_ptr<CoroutineParam> param, bool bNoDelay,
                                bool bInitialize, bool bInitializeGame, bool checkCount, std::string extension) {
    // The strings and the shared pointer arrive by value and are moved on, while the four flags
    // keep their order.
    return ResourceManager::GetInstance().LoadResource(std::move(name), std::move(param), bNoDelay, bInitialize,
                                                      bInitializeGame, checkCount, std::move(extension));
  };
  LoadResourceHook::initShader = [](std::function<void()> callBack) {
    ResourceManager::GetInstance().InitShader(std::move(callBack));
  };
  // The copier compares the data folder with the entry's build version (the channel's version once read).
  CopyResComponet::BuildVersion = []() -> std::string {
    // With no entry the version comes from the current world's application, so that path needs a
    // world to exist by then.
    const std::shared_ptr<HxGameEntry> entry = HxGameEntry::MyHxGameEntry();
    return entry ? entry->strBuildVersion : engine::World::Current().application().version();
  };
  LuaManager::onCleared = &GameLoading::OnScriptHostCleared;
  // The validators' and the entry's notices become ordinary floating messages.
  FloatMessageSink::handler = [](const std::string& text) { FloatMessageManager::getInstance().AddMessage(text, false); };
  // The toolkit's materials take the game's shaders.
  widgets::ShaderLookup::Set(&ShaderManager::FindShader);
  RegisterComponentTypes();
}

}  // namespace hx
