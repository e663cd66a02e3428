#pragma once
// The script-facing SDK facade's result events. The SDK bridge raises them with the native module's results;
// the scripts' result forwarder subscribes when the scripts start. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "client/core/events/event.h"

namespace Varlin::Utils::Sdk::Ostav {

enum class ResponseState : int32_t { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// The result members as the native module sent them; null for a cancel.
using ResultData = std::shared_ptr<const nlohmann::json>;

struct SDKUtilCenter {
  using EventResultListener = std::function<void(int32_t reqID, ResponseState state, int32_t type, ResultData data)>;
};

}  // namespace Varlin::Utils::Sdk::Ostav

class SDKUtilHandler {
 public:
  using ResultEvent = hx::Event<void(int32_t, Varlin::Utils::Sdk::Ostav::ResponseState, int32_t,
                                     Varlin::Utils::Sdk::Ostav::ResultData)>;

  static SDKUtilHandler& Instance();
  static void ResetStatics();

  ResultEvent authSuccessHandler;
  ResultEvent showUserSuccessHandler;
  ResultEvent purchaseResultHandler;
  ResultEvent shareResultHandler;
  ResultEvent backToGameEnterHandler;
  ResultEvent exitErrorHandler;
  ResultEvent getuuid;
  ResultEvent sdkInitCallBack;
};
