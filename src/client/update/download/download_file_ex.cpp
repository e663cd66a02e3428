/*
 * Drives one download at a time: the main thread starts an attempt, a thread of its own runs it
 * through DownloadAttempt, and update delivers the outcome to the call-back. m_State is the
 * handover between the two threads. The attempt writes its error, digest or buffer first and then
 * stores Success or Failed with release order; update reads the state with acquire order before it
 * calls back. After the call the worker returns to Idle, unless the call-back has started another
 * attempt, which m_nAttempt reveals.
 */
#include "client/update/download/download_file_ex.h"

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/update_manager.h"
#include "client/update/download/download_attempt.h"
#include "client/update/download/download_settings.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;

// Registration needs a shared_ptr to the worker, which does not exist yet inside the constructor,
// so it takes place here.
std::shared_ptr<DownloadFileEx> DownloadFileEx::Create() {
  auto worker = std::make_shared<DownloadFileEx>(Token{});
  UpdateManager::Instance().AddUpdateComponent(worker, UPDATE_SPACE::NONE);
  return worker;
}

// The last reference may be the one held by the attempt's thread, so this can run on that very
// thread; it asks for a stop and does not wait.
DownloadFileEx::~DownloadFileEx() {
  if (m_Thread) m_Thread->RequestStop();
}

// m_sWantMd5 and m_bStage are not parameters and are left as they are; set them before the call,
// because the attempt's thread reads them once started.
bool DownloadFileEx::DownloadFile(const std::string& sUrl, const std::string& sLocalFile, bool bSurportBreak,
                                  DownloadCallback callback, const std::string& sMainSiteUrl) {
  if (IsBusy()) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().info("DownloadMemory sUrl:{0} isbusy!!!", sUrl);
    return false;
  }
  Clear();
  m_sUrl = sUrl;
  m_sMainSiteUrl = sMainSiteUrl;
  m_sFilePath = sLocalFile;
  m_dCallBack = std::move(callback);
  m_bSurportBreak = bSurportBreak;
  // A new download counts from 0, so its first attempt runs without a wait and uses sUrl.
  m_nTryCnt.store(0, std::memory_order_relaxed);
  StartAttempt();
  return true;
}

bool DownloadFileEx::DownloadMemory(const std::string& sUrl, DownloadCallback callback, const std::string& sMainSiteUrl) {
  if (IsBusy()) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().info("DownloadMemory sUrl:{0} isbusy!!!", sUrl);
    return false;
  }
  Clear();
  m_sUrl = sUrl;
  m_sMainSiteUrl = sMainSiteUrl;
  m_dCallBack = std::move(callback);
  m_nTryCnt.store(0, std::memory_order_relaxed);
  StartAttempt();
  return true;
}

// Unlike the Download calls it leaves m_nTryCnt alone, so the wait grows and GetUrl can move to
// the main site. It may be called from the call-back, when the state is Success or Failed and no
// longer busy.
int32_t DownloadFileEx::Retry() {
  if (IsBusy()) return 1;
  if (m_sUrl.empty() || !m_dCallBack) return 2;
  if (m_bSurportBreak && m_sFilePath.empty()) return 3;
  Clear();
  StartAttempt();
  return 0;
}

std::string DownloadFileEx::GetUrl() const {
  // RunAttempt raises the count before it asks for the URL, so the first attempt sees 1 and the
  // second sees 2.
  if (TryCount() >= 2 && !m_sMainSiteUrl.empty()) return m_sMainSiteUrl;
  return m_sUrl;
}

// Drops the outcome of the last attempt but keeps the URL, file path, call-back and try count,
// which Retry needs.
void DownloadFileEx::Clear() {
  m_State.store(DownloadState::Idle, std::memory_order_release);
  m_nCurrent.store(0, std::memory_order_relaxed);
  // The last attempt has published its result and is only unwinding (it holds the worker as long as it
  // needs it); the main thread does not wait for its exit.
  if (m_Thread) m_Thread->Detach();
  m_Thread.reset();
  m_nLength.store(1, std::memory_order_relaxed);
  m_nSpeed = 0;
  m_sError.clear();
  m_sWrittenMd5.clear();
}

// Also forgets what was to be downloaded; with the URL gone, Retry returns 2.
void DownloadFileEx::Reset() {
  Clear();
  m_nTryCnt.store(0, std::memory_order_relaxed);
  m_sUrl.clear();
  m_dCallBack = nullptr;
  m_bSurportBreak = false;
  m_bStage = false;
  m_sFilePath.clear();
}

void DownloadFileEx::OnFailed(const std::string& sError) {
  // The text is stored before the state: the main thread reads it once it sees Failed, and the
  // release store makes it visible by then.
  m_sError = sError;
  m_State.store(DownloadState::Failed, std::memory_order_release);
  LogManager::GetInstance().error(sError, std::span<const hx::FormatArg>{});
}

void DownloadFileEx::StartAttempt() {
  // Raised before the thread starts, so that update can tell a new attempt from the one it is
  // delivering, however quickly the new one ends.
  m_nAttempt.fetch_add(1, std::memory_order_acq_rel);
  // Set here and not on the new thread: the worker is busy as soon as the call returns, and a
  // quick result cannot be overwritten by a late Downloading.
  m_State.store(DownloadState::Downloading, std::memory_order_release);
  // The attempt keeps the worker alive until it ends, whatever its owner does meanwhile.
  m_Thread = ThreadManager::GetInstance().StartThread(
      [self = shared_from_this()](std::stop_token stop) { self->RunAttempt(std::move(stop)); });
}

void DownloadFileEx::RunAttempt(std::stop_token stop) {
  const int32_t attempt = m_nTryCnt.fetch_add(1, std::memory_order_acq_rel) + 1;
  // With the default settings attempt 1 waits 0 ms, attempt 2 waits 1000 ms and attempt 3 waits
  // 2000 ms. A stop during the wait ends the attempt with no result.
  if (!ThreadManager::SleepFor(stop, DownloadSettings::Current().BackoffBefore(attempt))) return;
  DownloadAttempt::Request request;
  request.url = GetUrl();
  request.filePath = m_sFilePath;
  request.wantMd5 = m_sWantMd5;
  request.stageOnly = m_bStage;
  request.stop = stop;
  request.length = &m_nLength;
  request.current = &m_nCurrent;

  DownloadAttempt::Result result;
  if (m_bSurportBreak) {
    std::error_code ec;
    // A resumable target gets its name only after a complete transfer, so an existing one counts
    // as done and no request is sent.
    if (std::filesystem::exists(m_sFilePath, ec)) {
      OnSuccess();
      return;
    }
    result = DownloadAttempt::Resumable(request);
  } else {
    result = DownloadAttempt::Plain(request);
  }
  // A stopped attempt publishes nothing, not even a success, so it causes no call-back.
  if (stop.stop_requested()) return;
  if (!result.ok) {
    OnFailed(result.error);
    return;
  }
  if (m_sFilePath.empty()) m_MemBuffer = std::make_shared<std::vector<uint8_t>>(std::move(result.memory));
  m_sWrittenMd5 = std::move(result.md5);
  OnSuccess();
}

void DownloadFileEx::update(float, float, float) {
  if (destroyed_) return;
  const DownloadState state = CurrentState();
  if (state == DownloadState::Success || state == DownloadState::Failed) {
    m_nSpeed = 0;
    // The call-back may destroy the worker or hand it a new download; keep it alive through the call.
    auto self = shared_from_this();
    const uint64_t attempt = m_nAttempt.load(std::memory_order_acquire);
    // The call goes through a copy, because the call-back may replace or clear m_dCallBack while
    // it is running.
    if (DownloadCallback callback = m_dCallBack) callback(self);
    // Only the result just delivered goes back to Idle: an attempt the call-back started may have ended
    // already, and its result is the next tick's to deliver.
    if (m_nAttempt.load(std::memory_order_acquire) == attempt) {
      DownloadState delivered = state;
      // The exchange succeeds only if the delivered state still stands; a state set during the
      // call-back, such as by Clear, is kept.
      m_State.compare_exchange_strong(delivered, DownloadState::Idle, std::memory_order_acq_rel);
    }
    return;
  }
  if (state == DownloadState::Downloading) {
    engine::World* world = engine::World::TryCurrent();
    const float now = world != nullptr ? static_cast<float>(world->time().time) : 0.0f;
    // m_fLastTick holds the time after which to sample again: a sample at 10.0 sets it to 11.0, so
    // m_nSpeed is the bytes gained in about a second. Without a world now is 0 and no first sample
    // is taken.
    if (now > m_fLastTick) {
      m_fLastTick = now + 1.0f;
      const int64_t current = Current();
      m_nSpeed = current - m_nLastLen;
      m_nLastLen = current;
    }
  }
}

void DownloadFileEx::Destroy() {
  // Set first, so that a further update returns before it delivers anything.
  destroyed_ = true;
  UpdateManager::Instance().DelUpdateComponent(this, UPDATE_SPACE::NONE);
  m_dCallBack = nullptr;
  m_Param = nullptr;
  if (m_Thread) {
    if (BaseConfig::debugOutPut) LogManager::GetInstance().info("DownloadFileEx Destory");
    ThreadManager::GetInstance().StopThread(m_Thread);
  }
}
