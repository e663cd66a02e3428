/*
 * Runs a script's load request as a coroutine and hands the loaded object to the call-back global
 * once the load has ended.
 */
#include "client/scripting/utility/lua_utility_function.h"

#include <memory>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/sink/ostav_callback.h"
#include "luabind/stack.h"

void LuaUtilityFunction::LoadResource(const std::string& res, const std::string& ext, int32_t actionID,
                                      int32_t bNoDelay, int32_t bInitialize, int32_t bInitializeGame) {
  // A switch counts as on only when it is exactly 1, so 2 or -1 is passed on as false.
  CommonsTaskHosts::StartCoroutine(LoadRes(res, ext, actionID, bNoDelay == 1, bInitialize == 1, bInitializeGame == 1));
}

// The texts are taken by value because the coroutine can outlive the references its caller was
// given.
engine::Task LuaUtilityFunction::LoadRes(std::string res, std::string ext, int32_t actionID, bool bNoDelay,
                                         bool bInitialize, bool bInitializeGame) {
  auto param = std::make_shared<CoroutineParam>();
  co_await ResourceManager::GetInstance().LoadResource(res, param, bNoDelay, bInitialize, bInitializeGame, true, ext);
  if (actionID == 0 || !param->param) co_return;
  // The global is fetched after the load, so the function in place by then is called; with none,
  // the result is dropped.
  if (auto callBack = OstavCallBack::OstavCallBackFunction()) callBack.Call(actionID, param->param);
}
