/*
 * Tasks are queued by Download and handed to idle workers by DispatchTask. When a worker finishes,
 * OnDownloadComplete gives it the next task, so the queue drains without a polling thread.
 * Progress is computed on demand from the lengths of ended tasks plus what running workers have
 * received so far. Destroy empties the worker list, after which new tasks would only queue until
 * Init fills it again.
 */
#include "client/update/download/download_pool.h"

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "engine/core/math.h"
#include "engine/log/engine_log.h"

using TemplatePlugins::Log::LogManager;

std::shared_ptr<DownloadPool> DownloadPool::Create() {
  auto pool = std::make_shared<DownloadPool>(Token{});
  pool->Init(MAX_THREAD_COUNT);
  return pool;
}

void DownloadPool::Init(int32_t nThreadCnt) {
  // Tops the pool up to the count, so a repeated call adds only missing workers and a smaller
  // count removes none.
  std::lock_guard lock(lock_);
  while (static_cast<int32_t>(m_Pool.size()) < nThreadCnt) m_Pool.push_back(DownloadFileEx::Create());
}

void DownloadPool::Download(const std::vector<DownloadTask>& tasks) {
  {
    std::lock_guard lock(lock_);
    for (const auto& task : tasks) {
      m_Task.push_back(task);
      // Saturates because listed lengths come from outside and a plain signed sum could overflow.
      // The total grows over successive calls until Reset.
      m_nTotalLen = engine::SaturatingAdd(m_nTotalLen, task.m_nLength);
    }
    if (BaseConfig::debugOutPut) engine::EngineLog::Log("Download size:" + std::to_string(m_nTotalLen));
  }
  DispatchTask();
}

void DownloadPool::Give(const std::shared_ptr<DownloadFileEx>& worker, DownloadTask task) {
  worker->m_Param = std::move(task.m_Callback);
  worker->m_sWantMd5 = task.m_sWantMd5;
  worker->m_bStage = task.m_bStage;
  // Callers hold lock_. The worker gets a weak pointer because the pool owns the worker, and a
  // strong one would make a cycle that keeps both alive.
  std::weak_ptr<DownloadPool> pool = weak_from_this();
  worker->DownloadFile(task.m_sUrl, task.m_sFilePath, false,
                       [pool](const std::shared_ptr<DownloadFileEx>& downloader) {
                         if (auto self = pool.lock()) self->OnDownloadComplete(downloader);
                       },
                       task.m_sMainSiteUrl);
}

void DownloadPool::DispatchTask() {
  std::lock_guard lock(lock_);
  for (const auto& worker : m_Pool) {
    if (m_Task.empty()) return;
    if (worker->CurrentState() != DownloadState::Idle) continue;
    DownloadTask task = std::move(m_Task.front());
    m_Task.pop_front();
    Give(worker, std::move(task));
  }
}

void DownloadPool::OnDownloadComplete(const std::shared_ptr<DownloadFileEx>& downloader) {
  std::lock_guard lock(lock_);
  // The call-back runs before the worker is reset, since it still needs the attempt's state, path
  // and digest.
  if (DownloadCallback callback = downloader->m_Param) callback(downloader);
  // A call-back that retried leaves the worker busy with the same task, so its length is not
  // counted yet and no new task is given.
  if (downloader->IsBusy()) return;
  m_nCurrentLen += downloader->Length();
  downloader->Reset();
  if (!m_Task.empty()) {
    DownloadTask task = std::move(m_Task.front());
    m_Task.pop_front();
    Give(downloader, std::move(task));
  }
}

int64_t DownloadPool::GetSpeed() {
  std::lock_guard lock(lock_);
  int64_t speed = 0;
  for (const auto& worker : m_Pool) {
    if (worker->CurrentState() == DownloadState::Downloading) speed += worker->Speed();
  }
  return speed;
}

int64_t DownloadPool::GetCurrent() {
  std::lock_guard lock(lock_);
  // With 500 bytes of ended tasks and two workers at 30 and 20, this returns 550.
  int64_t current = m_nCurrentLen;
  for (const auto& worker : m_Pool) {
    if (worker->CurrentState() == DownloadState::Downloading) current += worker->Current();
  }
  return current;
}

bool DownloadPool::IsComplete() {
  std::lock_guard lock(lock_);
  if (!m_Task.empty()) return false;
  for (const auto& worker : m_Pool) {
    if (worker->CurrentState() != DownloadState::Idle) return false;
  }
  return true;
}

void DownloadPool::Reset() {
  std::lock_guard lock(lock_);
  m_nTotalLen = 0;
  m_nCurrentLen = 0;
  m_Task.clear();
}

void DownloadPool::Destroy() {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("DownloadPool Destory");
  std::lock_guard lock(lock_);
  for (const auto& worker : m_Pool) worker->Destroy();
  m_Pool.clear();
  m_nTotalLen = 0;
  m_nCurrentLen = 0;
  m_Task.clear();
}

int64_t DownloadPool::TotalLength() {
  std::lock_guard lock(lock_);
  return m_nTotalLen;
}
