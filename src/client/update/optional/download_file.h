#pragma once
// The single-file downloader of the in-game content fetch: one thread per file, the body into memory
// (written into the data folder when asked) or, in its resumable mode, into a ".temp" file kept beside a
// ".cfg" version file. The result reaches the call-back on the main thread in the scheduler's tick.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/files/common_variable_files.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/scheduler/update_component.h"

class DownloadFile final : public UpdateComponent, public std::enable_shared_from_this<DownloadFile> {
 public:
  using DownloadCallback =
      std::function<void(bool succeed, const std::string& fileName, const ByteBuffer& buffer, const std::string& error)>;
  static constexpr int32_t c_ReadLength = 8192;

  // Plain mode: HttpDataDownLoadPath + platform + "/" + name [+ "?" + versionCode].
  static std::shared_ptr<DownloadFile> Create(const std::string& name, DownloadCallback callBack, bool save,
                                              const std::string& versionCode);
  // The same after setting HttpDataDownLoadPath to baseUrl.
  static std::shared_ptr<DownloadFile> Create(const std::string& baseUrl, const std::string& name,
                                              DownloadCallback callBack, bool save, const std::string& versionCode);
  // Resumable mode, keyed by the wanted version; nothing is fetched when localVersion >= version.
  static std::shared_ptr<DownloadFile> Create(const std::string& name, DownloadCallback callBack, int64_t version,
                                              int64_t localVersion);

  struct Token {
    explicit Token() = default;
  };
  explicit DownloadFile(Token) {}
  ~DownloadFile() override;

  const std::string& Name() const { return name; }
  int64_t Length() const { return length.load(std::memory_order_relaxed); }
  int64_t Current() const { return current.load(std::memory_order_relaxed); }
  int64_t Speed() const { return speed; }
  float Percent() const;
  bool WriteComplete() const { return writeComplete.load(std::memory_order_acquire); }

  void update(float deltaTime, float fixedDeltaTime, float realDeltaTime) override;
  // Stores the result, then publishes it.
  void Finshed(bool succeed, ByteBuffer buffer, std::string error);
  void Destroy();

 private:
  void Initialize(std::string fileName, DownloadCallback callBack, bool saveFile, const std::string& versionCode,
                  bool resumable, int64_t wanted, int64_t present);
  void RunPlain(std::stop_token stop);
  void RunResumable(std::stop_token stop);

  std::atomic<bool> bOver{false};
  std::atomic<bool> bFinshed{false};
  bool bSucceed = false;
  ByteBuffer mBuffer;
  std::string mError;
  bool save = false;
  bool breakpoint = false;
  int64_t version = 0;
  int64_t localVersion = 0;
  std::string name;
  std::string url;
  std::atomic<int64_t> length{1};
  std::atomic<int64_t> current{1};
  int64_t speed = 0;      // main thread only, as is lastCount
  int64_t lastCount = 0;
  float lastTime = 0;
  std::shared_ptr<ManagedThread> thread;
  DownloadCallback callBack;
  std::atomic<bool> writeComplete{false};
};
