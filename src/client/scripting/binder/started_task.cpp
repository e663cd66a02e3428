#include "client/scripting/binder/started_task.h"

#include "client/core/scheduler/commons_task_hosts.h"

namespace binder {

std::shared_ptr<engine::AsyncOperation> StartedTask::Start(engine::Task task) {
  auto operation = std::make_shared<StartedTask>();
  CommonsTaskHosts::StartCoroutine(Run(std::move(task), operation));
  return operation;
}

engine::Task StartedTask::Run(engine::Task task, std::shared_ptr<StartedTask> operation) {
  // Done on every way out, a stop of the host included.
  struct Finish {
    StartedTask& operation;
    ~Finish() { operation.MarkDone(); }
  } finish{*operation};
  co_await std::move(task);
}

}  // namespace binder
