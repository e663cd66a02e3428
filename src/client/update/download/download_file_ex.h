#pragma once
// The download worker of the hot update: each attempt of one HTTP download runs on a thread of its own,
// into memory or into a file, plain or resuming a ".temp" file; the result reaches the owner's call-back
// on the main thread, in the scheduler tick after the attempt ended. The worker never retries by itself;
// a retried attempt waits first (1, 2, 4 … s, from the download settings), so a failing server is never
// asked once per frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/files/common_variable_files.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/scheduler/update_component.h"
#include "client/update/download/download_task.h"

enum class DownloadState : int32_t { Idle = 0, Downloading = 1, Success = 2, Failed = 3, Over = 4 };

class DownloadFileEx final : public UpdateComponent, public std::enable_shared_from_this<DownloadFileEx> {
 public:
  static constexpr int32_t DOWNLOAD_BUFF_LEN = 8192;

  // Construction registers the worker on the scheduler's every-tick list; the list holds it weakly, so
  // the owner keeps it (and calls Destroy when done with it).
  static std::shared_ptr<DownloadFileEx> Create();
  struct Token {
    explicit Token() = default;
  };
  explicit DownloadFileEx(Token) {}
  ~DownloadFileEx() override;

  // False (and the busy line) while an attempt runs.
  bool DownloadFile(const std::string& sUrl, const std::string& sLocalFile, bool bSurportBreak, DownloadCallback callback,
                    const std::string& sMainSiteUrl);
  bool DownloadMemory(const std::string& sUrl, DownloadCallback callback, const std::string& sMainSiteUrl);
  // 0 started; 1 busy; 2 no URL or call-back; 3 resumable without a file.
  int32_t Retry();
  // The main-site URL from the second attempt on, when there is one.
  std::string GetUrl() const;
  bool IsBusy() const { return CurrentState() == DownloadState::Downloading; }
  void Clear();
  void Reset();
  void OnFailed(const std::string& sError);
  void OnSuccess() { m_State.store(DownloadState::Success, std::memory_order_release); }
  void update(float deltaTime, float fixedDeltaTime, float realDeltaTime) override;
  // Off the scheduler, the running attempt asked to stop; the worker is not used again.
  void Destroy();

  const std::string& FilePath() const { return m_sFilePath; }
  int32_t TryCount() const { return m_nTryCnt.load(std::memory_order_acquire); }
  int64_t Current() const { return m_nCurrent.load(std::memory_order_relaxed); }
  ByteBuffer MemoryBuffer() const { return m_MemBuffer; }
  int64_t Speed() const { return m_nSpeed; }
  const std::string& Error() const { return m_sError; }
  // The digest of the file the last successful plain attempt put in place (lower case); empty otherwise.
  const std::string& WrittenMd5() const { return m_sWrittenMd5; }
  int64_t Length() const { return m_nLength.load(std::memory_order_relaxed); }
  void set_Length(int64_t value) { m_nLength.store(value, std::memory_order_relaxed); }
  DownloadState CurrentState() const { return m_State.load(std::memory_order_acquire); }
  void set_CurrentState(DownloadState state) { m_State.store(state, std::memory_order_release); }

  std::string m_sWantMd5;
  std::string m_sUrl;
  std::string m_sMainSiteUrl;
  std::string m_sFilePath;
  bool m_bSurportBreak = false;
  DownloadCallback m_dCallBack;
  DownloadCallback m_Param;  // the pool keeps the task's own call-back here
  // Plain file downloads: a verified file stays as m_sFilePath + ".down" instead of replacing its target.
  bool m_bStage = false;

 private:
  void StartAttempt();
  void RunAttempt(std::stop_token stop);

  std::atomic<int32_t> m_nTryCnt{0};
  // Attempts started over the worker's life: tells the result just delivered from a newer one.
  std::atomic<uint64_t> m_nAttempt{0};
  std::atomic<int64_t> m_nLength{1};
  std::atomic<int64_t> m_nCurrent{0};
  std::shared_ptr<ManagedThread> m_Thread;
  ByteBuffer m_MemBuffer;
  std::atomic<DownloadState> m_State{DownloadState::Idle};
  int64_t m_nSpeed = 0;
  float m_fLastTick = 0;
  int64_t m_nLastLen = 0;
  std::string m_sError;
  std::string m_sWrittenMd5;
  bool destroyed_ = false;
};
