/*
 * Runs one HTTPS GET to its end on the calling thread and reports the outcome in a Result. For a
 * file, both routes give the HTTP client a sink that writes each piece through OutputFile, then
 * judge the finished transfer with TransferProblem. The plain route hashes the pieces as it writes
 * them; the resumable one lets the response head choose between appending, starting over and
 * refusing before the first piece arrives. Either way the file is closed before it is renamed, so
 * a late write error still stops the move. Progress leaves through the caller's atomic counters,
 * and a stop request comes in through an atomic flag.
 */
#include "client/update/download/download_attempt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <system_error>

#include "client/core/common_variable.h"
#include "client/core/crypto/digest.h"
#include "engine/text/hex.h"
#include "client/core/crypto/file_io.h"
#include "client/core/log/log_manager.h"
#include "client/core/paths/directories.h"
#include "client/core/text/composite_format.h"
#include "client/update/download/content_range.h"
#include "client/update/download/download_settings.h"
#include "engine/web/http_client.h"

namespace fs = std::filesystem;
namespace Crypto = TemplatePlugins::Utility::Crypto;
using TemplatePlugins::Log::LogManager;

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

// The error texts carry this as a point in time since the process's start-up, not as the duration
// of the download.
double SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

class AttemptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file written through one descriptor; a full device is reported as "Disk full", the text the package
// road looks for. A link in the file's place is never followed: a fresh file is written, and a kept one
// (append) is a link removed and started afresh, so a planted link cannot lead a write out of the data folder.
class OutputFile {
 public:
  OutputFile(const std::string& path, bool append) {
    // O_NONBLOCK: a planted pipe fails to open instead of waiting for a reader.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    fd_ = Crypto::ScopedFd(::open(path.c_str(), flags, 0644));
    // With O_NOFOLLOW a link as the last path component fails with ELOOP. unlink removes the link
    // itself, not what it points to, and the second open then creates an empty regular file, so a
    // resumed download starts from 0.
    if (!fd_ && errno == ELOOP && ::unlink(path.c_str()) == 0) fd_ = Crypto::ScopedFd(::open(path.c_str(), flags, 0644));
    if (!fd_) throw AttemptError("cannot open " + path + ": " + std::strerror(errno));
  }
  // What the file holds already (what a resumed download continues from).
  int64_t Size() const {
    struct stat status {};
    // The type check matters for the resumable route: the size becomes a range offset, which has a
    // meaning for regular files only.
    if (::fstat(fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      throw AttemptError(std::string("not a regular file: ") + std::strerror(errno));
    }
    return static_cast<int64_t>(status.st_size);
  }
  void Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // errno is copied at once, because building the message may run library calls that change
        // it.
        const int error = errno;
        throw AttemptError(error == ENOSPC ? "Disk full: no space left on the device" : std::strerror(error));
      }
      // write may take less than it was given: of 8192 bytes it may store 5000, and the loop goes
      // on with the remaining 3192.
      bytes = bytes.subspan(static_cast<size_t>(n));
    }
  }
  // No seek is needed afterwards: the resumable route opens with O_APPEND, so the next write lands
  // at the new end, offset 0.
  void Truncate() {
    if (::ftruncate(fd_.get(), 0) != 0) throw AttemptError(std::string("cannot truncate: ") + std::strerror(errno));
  }
  // Some file systems report a failed write only at close, so the result is checked. release gives
  // up ownership first, so that the destructor does not close the same descriptor number again.
  void Close() {
    if (::close(fd_.release()) != 0) throw AttemptError(std::string("cannot close: ") + std::strerror(errno));
  }

 private:
  Crypto::ScopedFd fd_;
};

// Turns a stop_token into the atomic flag that the HTTP request takes. flag is declared before
// callback for two reasons: a stop already requested runs the callback inside its constructor, and
// on destruction callback goes first, waiting for a call in progress on another thread while flag
// still exists.
struct StopFlag {
  explicit StopFlag(std::stop_token token)
      : callback(std::move(token), [this] { flag.store(true, std::memory_order_release); }) {}
  std::atomic<bool> flag{false};
  std::stop_callback<std::function<void()>> callback;
};

// Settings are read anew for each attempt. The request keeps only a pointer to the flag, so the
// caller's StopFlag must outlive the GET.
engine::HttpGetRequest BaseRequest(const DownloadAttempt::Request& r, const std::atomic<bool>* cancel) {
  const DownloadSettings settings = DownloadSettings::Current();
  engine::HttpGetRequest get;
  get.url = r.url;
  get.connectTimeout = settings.connectTimeout;
  get.readTimeout = settings.readTimeout;
  get.cancel = cancel;
  get.httpsOnly = true;
  return get;
}

// A null slot means the caller does not want this number. Relaxed order is enough, since the
// counters show progress and no other data is read on the strength of them.
void Publish(std::atomic<int64_t>* slot, int64_t value) {
  if (slot != nullptr) slot->store(value, std::memory_order_relaxed);
}
void Add(std::atomic<int64_t>* slot, int64_t value) {
  if (slot != nullptr) slot->fetch_add(value, std::memory_order_relaxed);
}

// What went wrong with a transfer that the HTTP client reported finished, or none.
std::optional<std::string> TransferProblem(const engine::HttpResponse& response, uint64_t expected) {
  if (!response.error.empty()) return response.error;
  if (response.status < 200 || response.status >= 300) return "HTTP status " + std::to_string(response.status);
  // A negative contentLength means that no length was announced; the byte count cannot be checked
  // then, and only the client's own error can reveal a short body.
  if (response.contentLength >= 0 && response.bytesReceived < static_cast<uint64_t>(response.contentLength)) {
    LogManager::GetInstance().error("读取到 0 字节");
    return "body ended after " + std::to_string(response.bytesReceived) + " of " + std::to_string(expected) + " bytes";
  }
  return std::nullopt;
}

// Only want is lowered, so got must be lower case already, as the digest Plain passes is: want
// "AB" matches got "ab", but got "AB" would match nothing.
bool Md5Matches(const std::string& want, const std::string& got) {
  if (want.size() != got.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(want[i])) != static_cast<unsigned char>(got[i])) return false;
  }
  return true;
}

}  // namespace

DownloadAttempt::Result DownloadAttempt::Plain(const Request& r) {
  Result result;
  StopFlag stop(r.stop);
  engine::HttpGetRequest get = BaseRequest(r, &stop.flag);
  get.onResponse = [&r](int64_t, int64_t length) { Publish(r.length, length); };

  if (r.filePath.empty()) {
    engine::HttpResponse response = engine::HttpClient::Get(get, result.memory);
    // The body goes straight into result.memory without a sink, so the counter moves once, at the
    // end, and not piece by piece.
    Add(r.current, static_cast<int64_t>(response.bytesReceived));
    if (auto problem = TransferProblem(response, static_cast<uint64_t>(std::max<int64_t>(response.contentLength, 0)))) {
      // What arrived before the failure is dropped, so a failed Result never carries part of a
      // body.
      result.memory.clear();
      result.error = hx::FormatV("下载文件[{0}] time:{1}, 异常:{2}", r.url, SecondsSinceStart(), *problem);
      return result;
    }
    // With no announced length the total is known only now; publishing it lets current and length
    // meet at the end.
    if (response.contentLength < 0) Publish(r.length, static_cast<int64_t>(result.memory.size()));
    result.ok = true;
    return result;
  }

  const std::string down = r.filePath + kPlainSuffix;
  std::optional<OutputFile> out;
  try {
    hx::MakeDirectories(fs::path(down).parent_path().string());
    std::error_code ec;
    // Clears a leftover of an earlier attempt. A missing file is no error here, and if the removal
    // fails, the open that follows decides.
    fs::remove(down, ec);
    out.emplace(down, false);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("CreateFile Failed:{0}", std::string(e.what()));
    result.error = hx::FormatV("下载失败:创建文件{0}失败", down);
    return result;
  }

  Crypto::StreamingDigest digest("MD5");
  std::string writeError;
  // The sink can answer only true or false, so a write error is caught here, its text kept in
  // writeError, and false returned to end the transfer.
  get.sink = [&](std::span<const uint8_t> piece) {
    try {
      out->Write(piece);
    } catch (const std::exception& e) {
      writeError = e.what();
      return false;
    }
    // Hashing comes after the write, so the digest covers just the bytes that were stored, and the
    // file need not be read back.
    digest.Update(piece);
    Add(r.current, static_cast<int64_t>(piece.size()));
    return true;
  };
  engine::HttpResponse response = engine::HttpClient::Get(get);
  // A write error goes first: the transfer was cut short because of it, and whatever the client
  // reports then is only a consequence.
  std::optional<std::string> problem =
      writeError.empty() ? TransferProblem(response, static_cast<uint64_t>(std::max<int64_t>(response.contentLength, 0)))
                         : std::optional<std::string>(writeError);
  try {
    // Closing comes before the digest check and the rename, so an error that shows up at close
    // leaves the old target untouched.
    if (!problem) out->Close();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (!problem) {
    Crypto::Md5Value value{};
    digest.Final(value);
    result.md5 = engine::hex::Encode(value);
    if (response.contentLength < 0) Publish(r.length, static_cast<int64_t>(response.bytesReceived));
    // An empty wantMd5 skips the comparison; result.md5 is filled in all the same.
    if (!r.wantMd5.empty() && !Md5Matches(r.wantMd5, result.md5)) {
      problem = "MD5 " + result.md5 + " differs from the expected " + r.wantMd5;
    }
  }
  if (!problem && !r.stageOnly) {
    // rename replaces the target in one step: a reader (or a crash) sees the old file or the new one.
    std::error_code ec;
    fs::rename(down, r.filePath, ec);
    if (ec) problem = "cannot move " + down + " into place: " + ec.message();
  }
  if (problem) {
    // Closes the descriptor if the transfer failed before Close, then the staged file goes. A
    // plain download has no use for a part, since its next attempt starts from byte 0.
    out.reset();
    std::error_code ec;
    fs::remove(down, ec);
    result.md5.clear();
    result.error = hx::FormatV("下载文件[{0}] time:{1}, 异常:{2}", r.url, SecondsSinceStart(), *problem);
    return result;
  }
  result.ok = true;
  return result;
}

DownloadAttempt::Result DownloadAttempt::Resumable(const Request& r) {
  Result result;
  const std::string partial = r.filePath + CommonVariable::BreakPointExtension;
  auto fail = [&](const std::string& why) {
    result.error = hx::FormatV("断点下载文件 {0} 失败 :\n{1}", r.url, why);
    return result;
  };

  int64_t start = 0;
  std::optional<OutputFile> out;
  try {
    hx::MakeDirectories(fs::path(partial).parent_path().string());
    // Opening in append mode keeps what an earlier attempt stored, and creates an empty file if
    // there was none.
    out.emplace(partial, true);
    start = out->Size();
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  StopFlag stop(r.stop);
  engine::HttpGetRequest get = BaseRequest(r, &stop.flag);
  get.rangeStart = static_cast<uint64_t>(start);
  // Progress starts at the part on disk and the sink adds to it: with 1000 bytes kept, a piece of
  // 500 makes it 1500.
  Publish(r.current, start);
  // Decided from the head, before the first body byte.
  enum class Mode { Undecided, Append, Restart, Refuse } mode = Mode::Undecided;
  std::string refusal;
  bool dropPartial = false;
  get.onHead = [&](const engine::HttpResponse& head) {
    if (start > 0 && head.status == 206) {
      const std::optional<ContentRange> range = ParseContentRange(head.contentRange);
      // The answer must begin exactly where the file ends. With 1000 bytes on disk, a range
      // starting at 0 would store the first 1000 bytes twice.
      if (!range || range->first != start) {
        mode = Mode::Refuse;
        refusal = "206 answer with Content-Range '" + head.contentRange + "' for a range from " + std::to_string(start);
        return;
      }
      mode = Mode::Append;
      // contentLength covers only the part being sent: 1000 on disk plus 19000 announced gives
      // 20000. The total from Content-Range is preferred, and -1 stands for unknown.
      Publish(r.length, range->total ? *range->total : (head.contentLength >= 0 ? start + head.contentLength : -1));
    } else if (head.status >= 200 && head.status < 300) {
      // The server sends the whole body, so the part on disk is not counted. The file itself is
      // cut later, when the first piece arrives.
      mode = Mode::Restart;
      Publish(r.current, 0);
      Publish(r.length, head.contentLength);
    } else {
      mode = Mode::Refuse;
      refusal = "HTTP status " + std::to_string(head.status);
      // 416 means the offset lies outside the resource, for example 20005 for a body of 20000
      // bytes. Keeping the file would repeat the same request on each retry.
      dropPartial = head.status == 416;
    }
  };
  std::string writeError;
  get.sink = [&](std::span<const uint8_t> piece) {
    // Keeps the body of an error answer out of the partial file, where a later attempt would take
    // it for content.
    if (mode == Mode::Refuse) return false;
    try {
      if (mode == Mode::Restart) {
        out->Truncate();
        // Switching to Append makes the truncation happen once, before the first piece; otherwise
        // each piece would wipe the one before it.
        mode = Mode::Append;
      }
      out->Write(piece);
    } catch (const std::exception& e) {
      writeError = e.what();
      return false;
    }
    Add(r.current, static_cast<int64_t>(piece.size()));
    return true;
  };
  engine::HttpResponse response = engine::HttpClient::Get(get);
  // Still Restart means that the sink never got a piece, so the old part is still there and would
  // be renamed into place as if it were the answer.
  if (mode == Mode::Restart) {
    // A 200 answer with an empty body: the file is empty.
    try {
      out->Truncate();
    } catch (const std::exception& e) {
      writeError = e.what();
    }
  }
  std::optional<std::string> problem;
  // The nearest cause wins: a failed write or a refusal ends the transfer itself, so the client's
  // report is consulted only without either.
  if (!writeError.empty()) {
    problem = writeError;
  } else if (mode == Mode::Refuse) {
    problem = refusal;
  } else {
    problem = TransferProblem(response, static_cast<uint64_t>(std::max<int64_t>(response.contentLength, 0)));
  }
  try {
    // Closed on failure too, because the part usually stays for the next attempt; an earlier
    // problem is not overwritten by a close error.
    out->Close();
  } catch (const std::exception& e) {
    if (!problem) problem = e.what();
  }
  out.reset();
  std::error_code ec;
  if (problem) {
    if (dropPartial) fs::remove(partial, ec);
    return fail(*problem);
  }
  // current holds the resumed part plus what arrived, so it is the size of the whole file, unlike
  // bytesReceived.
  if (response.contentLength < 0 && r.current != nullptr) Publish(r.length, r.current->load());
  fs::rename(partial, r.filePath, ec);
  if (ec) return fail("cannot move " + partial + " into place: " + ec.message());
  result.ok = true;
  return result;
}
