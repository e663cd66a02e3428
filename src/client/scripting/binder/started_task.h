#pragma once
// A native frame-stepped task handed to the scripts: it runs on the common task host from the call on, and
// a script routine waits for it as for any asynchronous operation (coroutine.waitforoperation). It is done
// when the task ends, however it ends.

#include <memory>

#include "engine/core/async_operation.h"
#include "engine/tasks/task.h"

namespace binder {

class StartedTask final : public engine::AsyncOperation {
 public:
  static std::shared_ptr<engine::AsyncOperation> Start(engine::Task task);

 private:
  static engine::Task Run(engine::Task task, std::shared_ptr<StartedTask> operation);
};

}  // namespace binder
