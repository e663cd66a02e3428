#pragma once
// The resource loader's requests (`ResourceManager.LoadResource` and `InitShader`) as the UI, the start-up
// screens and the web page panel make them. The wiring installs the loader; without one a request ends at
// once with nothing loaded, which every caller treats as a failed load.

#include <functional>
#include <memory>
#include <string>

#include "client/resources/manager/coroutine_param.h"
#include "engine/tasks/task.h"

class LoadResourceHook {
 public:
  using Loader = std::function<engine::Task(std::string resourceName, std::shared_ptr<CoroutineParam> param,
                                            bool bNoDelay, bool bInitialize, bool bInitializeGame, bool checkCount,
                                            std::string extension)>;
  static inline Loader loader;

  // The result is `param->param`: the loaded template, or null.
  static engine::Task LoadResource(std::string resourceName, std::shared_ptr<CoroutineParam> param, bool bNoDelay,
                                   bool bInitialize, bool bInitializeGame, bool checkCount, std::string extension);

  // `ResourceManager.InitShader`: loads the shader list once and then calls back. Without an installed loader
  // there is no list to load and the call-back runs at once.
  static inline std::function<void(std::function<void()> callBack)> initShader;
  static void InitShader(std::function<void()> callBack) {
    if (initShader) {
      initShader(std::move(callBack));
    } else if (callBack) {
      callBack();
    }
  }

  static void ResetStatics() {
    loader = nullptr;
    initShader = nullptr;
  }
};
