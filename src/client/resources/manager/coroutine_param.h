#pragma once
// The result record of loader, pool and sound tasks: the caller makes a fresh one per request and the task
// fills it. Shared, so a caller that goes away never leaves a task writing into freed memory.

#include <cstdint>
#include <functional>
#include <memory>

#include "client/resources/manager/local_res_type.h"
#include "engine/core/object.h"

class CoroutineParam {
 public:
  // The loaded object; null until a result exists and after a failed load.
  std::shared_ptr<engine::Object> param;
  // Completion actions for callers that need them; the loader calls neither.
  std::function<void()> handle;
  std::function<void(std::shared_ptr<engine::Object>)> handleWithParam;
  // The script's action id for the call-back; 0 means none.
  int32_t actionID = 0;
  CS::LOCAL_RES_TYPE restype = CS::LOCAL_RES_TYPE::UNKNOWN;
  float fLoadBegin = -1;
  // For callers and scripts; the loader never sets it.
  bool bOk = false;
};
