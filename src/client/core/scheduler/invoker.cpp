/*
 * Holds delayed calls in one list and runs them from the per-frame Update once their due time is
 * reached. Both Invoke overloads turn a delay into an absolute real time, and Update compares that
 * with one clock reading per walk. The component is shared through a global handle and made on
 * demand.
 */
#include "client/core/scheduler/invoker.h"

#include <exception>

#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;

namespace {
std::shared_ptr<Invoker> g_invoker;
}

std::shared_ptr<Invoker> Invoker::Instance() {
  if (!engine::Alive(g_invoker)) {
    auto host = engine::World::Current().CreateObject("Invoker");
    g_invoker = host->AddComponent<Invoker>();
  }
  return g_invoker;
}

void Invoker::set_Instance(std::shared_ptr<Invoker> invoker) { g_invoker = std::move(invoker); }

void Invoker::ResetStatics() { g_invoker.reset(); }

Invoker::Invoker() { dataList.reserve(50); }

void Invoker::Invoke(Action action, float delay) {
  if (!action) return;
  if (delay <= 0) {
    // Runs outside Update's handlers, so an exception from the action reaches the caller.
    action();
    return;
  }
  const auto now = static_cast<float>(engine::World::Current().realtimeSinceStartup());
  // Only one of the two callables is set, which is how Update tells the kinds apart. At 12.0 s a
  // delay of 0.5 gives 12.5.
  dataList.push_back(InvokeData{now + delay, std::move(action), nullptr, {}});
}

void Invoker::Invoke(CallBackParams action, float delay, std::vector<std::any> param) {
  if (!action) return;
  if (delay <= 0) {
    action(param);
    return;
  }
  const auto now = static_cast<float>(engine::World::Current().realtimeSinceStartup());
  dataList.push_back(InvokeData{now + delay, nullptr, std::move(action), std::move(param)});
}

void Invoker::ClearInvoker() { dataList.clear(); }

void Invoker::Update() {
  if (dataList.empty()) return;
  const auto now = static_cast<float>(engine::World::Current().realtimeSinceStartup());
  // By position, reading the length before each step, so calls made meanwhile are examined in this walk.
  // A due entry leaves the list before it runs; the walk stays at that position so the entry behind it
  // is not skipped.
  size_t i = 0;
  while (i < dataList.size()) {
    if (now < dataList[i].invokeTime) {
      ++i;
      continue;
    }
    // Moved into a local first, so the running action stays intact even if it calls ClearInvoker;
    // the list is then empty and the loop ends.
    InvokeData due = std::move(dataList[i]);
    dataList.erase(dataList.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      if (due.action) {
        due.action();
      } else if (due.actionWithPatram) {
        due.actionWithPatram(due.paramList);
      }
    } catch (const std::exception& e) {
      LogManager::GetInstance().error(hx::TextWithTrace(e), std::span<const hx::FormatArg>{});
    } catch (...) {
      LogManager::GetInstance().error("delayed call failed", std::span<const hx::FormatArg>{});
    }
  }
}
