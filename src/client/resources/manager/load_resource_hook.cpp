/*
 * Passes a load request on to the installed loader and waits for it; with none installed the task
 * ends at once and param stays untouched.
 */
#include "client/resources/manager/load_resource_hook.h"

engine::Task LoadResourceHook::LoadResource(std::string resourceName, std::shared_ptr<CoroutineParam> param,
                                            bool bNoDelay, bool bInitialize, bool bInitializeGame, bool checkCount,
                                            std::string extension) {
  if (!loader) co_return;
  co_await loader(std::move(resourceName), std::move(param), bNoDelay, bInitialize, bInitializeGame, checkCount,
                  std::move(extension));
}
