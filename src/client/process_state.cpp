#include "client/process_state.h"

#include "client/scripting/object_ids/object_id_manager.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/shell/config/base_config.h"
#include "client/shell/config/build_settings.h"
#include "client/shell/config/common.h"
#include "client/shell/config/common_variable.h"
#include "client/shell/config/platform.h"
#include "client/shell/log/debug_info_str.h"
#include "client/shell/log/log_manager.h"
#include "client/shell/log/redact.h"
#include "client/shell/prefs/cust_player_prefs.h"
#include "client/shell/prefs/language_manager.h"
#include "client/shell/prefs/view_visibility_manager.h"
#include "client/shell/scheduler/invoker.h"
#include "client/shell/scheduler/update_manager.h"
#include "client/shell/scheduler/update_time_state.h"
#include "client/shell/startup/init_game_progress_manager.h"
#include "client/shell/versions/commons.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/gui/gui.h"
#include "engine/web/tls_settings.h"
#include "engine/log/engine_log.h"

namespace hx {

void ResetProcessState() {
  // Users of the scheduler first, then the scheduler (which stops its thread).
  ObjectIDManager::ResetStatics();
  UpdateManager::ResetStatics();
  UpdateTimeState::ResetStatics();
  Invoker::ResetStatics();
  Commons::ResetStatics();
  InitGameProgressManager::ResetStatics();
  DataForLua::ResetStatics();
  DataForKesp::ResetStatics();
  BuildSettings::ResetStatics();
  CommonVariable::ResetStatics();
  BaseConfig::ResetStatics();
  Common::ResetStatics();
  Platform::ResetStatics();
  CustPlayerPrefs::ResetStatics();
  LanguageManager::ResetStatics();
  ViewVisibilityManager::ResetStatics();
  DebugInfoStr::ResetStatics();
  SecretRedactor::ResetStatics();
  TemplatePlugins::Log::LogManager::ResetStatics();
  engine::GUI::ResetStatics();
  engine::LoadedBundles::Reset();
  engine::Web::Reset();
  engine::EngineLog::Reset();
}

}  // namespace hx
