/*
 * Puts the client's process-wide state back to what it is at launch, so that the client can start
 * again in the same process. It resets one class after another, with users ahead of what they use:
 * entry, script host, networks, update, scheduler, resources, native services, UI, settings and
 * logs. At the end it connects the layers again. Static state without a reset in this list carries
 * over into the next run.
 */
#include "client/process_state.h"

#include "client/net/game_networks.h"
#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/funnel/user_behaviour_record.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/resources/copier/copy_res_componet.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/fetch/slow_download_hook.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/reference_count.h"
#include "client/resources/manager/resource_manager.h"
#include "client/resources/manager/shader_manager.h"
#include "client/resources/pool/game_object_pool.h"
#include "client/ui/buttons/btn_animation.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "client/resources/tables/csv_reader.h"
#include "client/resources/tables/local_text_table.h"
#include "client/resources/tables/param_table.h"
#include "client/scripting/fishing/logic_helper.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "client/scripting/sdk/lua_sdk_util_handler.h"
#include "client/scripting/sink/lua_client_network.h"
#include "client/scripting/sink/ostav_callback.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/update/apply/staged_update.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/download/download_settings.h"
#include "client/update/support/update_hooks.h"
#include "client/shell/wiring/system_wiring.h"
#include "client/scripting/notices/game_loading.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/config/game_const.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/shell/startup/launch_view.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/ui/messages/float_message_manager.h"
#include "client/ui/messages/message_box.h"
#include "client/ui/messages/popup_scroll_label_window.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "client/ui/camera_effects/bg_camera.h"
#include "client/ui/camera_effects/camera_grab_texture.h"
#include "client/ui/render_order/shader_queue.h"
#include "client/update/image_cache/dynamic_image.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/config/common.h"
#include "client/core/common_variable.h"
#include "client/core/config/platform.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/entry/crash_report_client.h"
#include "client/shell/game/hx_game.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/log_manager.h"
#include "client/shell/console/ostav_gui_console.h"
#include "client/core/log/redact.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/scheduler/invoker.h"
#include "client/core/scheduler/update_manager.h"
#include "client/core/scheduler/update_time_state.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "engine/assets/resources.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/gui/gui.h"
#include "engine/java/java_registry.h"
#include "engine/web/tls_settings.h"
#include "engine/log/engine_log.h"
#include "luabind/lua_state.h"
#include "widgets/core/toolkit.h"

namespace hx {

// The order of the calls is the contract here, so a new reset belongs after the classes that use
// its state and before those it relies on. There is no error handling: an exception from one reset
// would skip the rest and the wiring at the end.
void ResetProcessState() {
  // The entry before everything: its threaded log callback must stop before the statics it reads are reset.
  HxGameEntry::ResetStatics();
  CrashReportClient::ResetStatics();
  // The script host first: its handles belong to the state it disposes of.
  LuaSDKUtilHandler::ResetStatics();
  // Its subscribers are callables with whatever they captured. They go while the script state
  // still exists, so a script handle among the captures can still be released into it.
  SDKUtilHandler::ResetStatics();
  LuaClientNetWork::ResetStatics();
  OstavCallBack::ResetStatics();
  GameLoading::ResetStatics();
  LuaManager::ResetStatics();
  // Comes after LuaManager, which disposes of the state that the binding layer serves.
  luabind::ResetStatics();
  // The game object before the networks that hold its connections.
  Varlin::Q9::HxGame::ResetStatics();
  Varlin::Q9::GGameNetwork::ResetStatics();
  Varlin::Q9::CChatServerNetwork::ResetStatics();
  // The hot update: its controller (which stops its workers), the copier's source, the dialog and step
  // hooks and the download settings.
  DynamicDownload::ResetStatics();
  CopyResComponet::ResetStatics();
  hx::UpdateHooks::ResetStatics();
  DownloadSettings::ResetStatics();
  StagedUpdate::ResetStatics();
  // Users of the scheduler first, then the scheduler (which stops its thread).
  CS::LogicHelper::ResetStatics();
  ObjectIDManager::ResetStatics();
  // Once the scheduler's thread has ended, the resets further down no longer compete with work it
  // might run.
  UpdateManager::ResetStatics();
  UpdateTimeState::ResetStatics();
  Invoker::ResetStatics();
  Commons::ResetStatics();
  InitGameProgressManager::ResetStatics();
  // Holds currentWebView among other things. A web page panel clears that entry only when it is
  // disabled, so one left enabled would otherwise still be current in the next run.
  DataForLua::ResetStatics();
  DataForKesp::ResetStatics();
  LocalTextTable::ResetStatics();
  LocalTextBakTable::ResetStatics();
  ParamTable::ResetStatics();
  CSVReaderGetter::ResetStatics();
  ResourceManagerPaths::ResetStatics();
  // Resources, the pool and sound: the users of the resource manager first, then the manager and its counts.
  BtnAnimation::ResetStatics();
  TemplatePlugins::AudioMgr::AudioPlay::ResetStatics();
  TemplatePlugins::AudioMgr::AudioManager::ResetStatics();
  GameObjectPool::ResetStatics();
  ResourceManager::ResetStatics();
  DependenciesConfig::ResetStatics();
  OtherAssetsConfig::ResetStatics();
  // Follows the pool and the manager, so that anything they release during their own reset still
  // finds its counts.
  ReferenceCount::ResetStatics();
  ShaderManager::ResetStatics();
  // The engine's resource state goes after the client classes built on top of it.
  engine::Resources::Reset();
  hx::SlowDownloadHook::ResetStatics();
  // Native services: the recorder, channel settings and web page hooks.
  UserLostAnalysis::ResetStatics();
  UserBehaviourRecord::ResetStatics();
  ChannelBridge::ResetStatics();
  CS::DeviceInterface::ResetStatics();
  DeviceCallBackManager::ResetStatics();
  // Stays until the device and channel classes above are done, as they may reach Java through it.
  engine::java::Registry::ResetStatics();
  TemplatePlugins::Utility::OstavEngineHelperFunc::ResetStatics();
  hx::FloatMessageSink::ResetStatics();
  // The UI helpers, messages, start-up screens and image cache.
  LoginBGView::ResetStatics();
  LaunchView::ResetStatics();
  FloatMessageManager::ResetStatics();
  MessageBox::ResetStatics();
  PopupScrollLabelWindow::ResetStatics();
  UpdateCenterShowChild::ResetStatics();
  CS::BGCamera::ResetStatics();
  CS::CameraGrabTexture::ResetStatics();
  ShaderQueue::ResetStatics();
  CS::DynamicImage::ResetStatics();
  // The loader kept here is a replaceable callable. One that captured locals by reference, as the
  // web view test's does, must not be called after they are gone.
  LoadResourceHook::ResetStatics();
  // Lets go of the UI root camera. A web page panel copies it at start, and would otherwise
  // project its margins through the previous run's camera.
  GameConst::ResetStatics();
  BuildSettings::ResetStatics();
  CommonVariable::ResetStatics();
  // Carries the debug output switch that other classes, such as the web page panel, read before
  // logging, so it goes after them.
  BaseConfig::ResetStatics();
  Common::ResetStatics();
  Platform::ResetStatics();
  CustPlayerPrefs::ResetStatics();
  LanguageManager::ResetStatics();
  ViewVisibilityManager::ResetStatics();
  OstavGuiConsole::ResetStatics();
  DebugInfoStr::ResetStatics();
  SecretRedactor::ResetStatics();
  // Placed after the client classes that write to the log, so a line logged during one of their
  // resets still meets a manager in its normal state.
  TemplatePlugins::Log::LogManager::ResetStatics();
  engine::GUI::ResetStatics();
  widgets::ResetStatics();
  // Bundles follow the resource manager and the widgets, which may still refer to assets from
  // them.
  engine::LoadedBundles::Reset();
  engine::Web::Reset();
  // The last of the resets, so that errors reported by those above are not carried into the next
  // run.
  engine::EngineLog::Reset();
  // Back to the state the player starts in: the floors connected.
  WireSystem();
}

}  // namespace hx
