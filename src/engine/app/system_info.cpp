/*
 * Reads model, memory and uptime from Linux interfaces and keeps a per-installation id in a file.
 * The constructor takes the machine's readings once, while the id waits for its first request.
 * That request looks in the cache, then in the file, and only then makes a random id, which is
 * published only if no file is there yet, so instances starting together settle on one.
 */
#include "engine/app/system_info.h"

#include <sys/random.h>
#include <time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/engine_log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/text/hex.h"

namespace engine {
namespace {

constexpr size_t kIdBytes = 16;

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop resumes
// at the filled offset until all 16 bytes are in. Other errors throw, so a partly zero id is never
// returned.
std::string NewDeviceId() {
  std::array<unsigned char, kIdBytes> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<size_t>(got);
  }
  return hex::Encode(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

// Accepts just the form NewDeviceId produces. Upper-case digits fail, and so does an id followed
// by a newline, which is 33 characters long.
bool IsDeviceId(const std::string& text) {
  if (text.size() != kIdBytes * 2) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The stored id, or nothing when the file is missing or does not hold one.
std::optional<std::string> ReadDeviceId(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  text.resize(kIdBytes * 2 + 1);  // one more, so a longer file is not mistaken for an id
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A valid file ends before the 33 requested characters, which puts the stream in a failed state,
  // so the count decides: 32 for an id, 33 for anything longer.
  text.resize(static_cast<size_t>(in.gcount()));
  if (!IsDeviceId(text)) return std::nullopt;
  return text;
}

std::string UnameText(bool forModel) {
  utsname names{};
  if (::uname(&names) != 0) return forModel ? "PC" : "Linux";
  if (forModel) return std::string("PC (") + names.machine + ")";
  return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

}  // namespace

double ReadSystemUptimeSeconds() {
  timespec now{};
  if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int32_t ReadSystemMemoryMegabytes() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long kilobytes = 0;
    // The key is read with its colon. The value is in units of 1024 bytes, so 16384000 gives 16000
    // megabytes.
    if (fields >> key >> kilobytes && key == "MemTotal:" && kilobytes > 0) {
      return static_cast<int32_t>(std::min<long long>(kilobytes / 1024, INT32_MAX));
    }
  }
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int32_t>(std::min<long long>(static_cast<long long>(pages) * pageSize / (1024 * 1024), INT32_MAX));
}

ProcessMemory ReadProcessMemory() {
  std::ifstream in("/proc/self/statm");
  long long sizePages = 0, residentPages = 0, sharedPages = 0;
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (!(in >> sizePages >> residentPages >> sharedPages) || pageSize <= 0 || residentPages < 0) return {};
  // With 1000 resident and 300 shared pages of 4096 bytes, 700 pages or 2867200 bytes count as
  // private. The clamp needs a non-negative upper bound, which the check above ensures.
  const long long privatePages = std::clamp(residentPages - sharedPages, 0LL, residentPages);
  return ProcessMemory{static_cast<int64_t>(residentPages) * pageSize, static_cast<int64_t>(privatePages) * pageSize};
}

SystemInfo::SystemInfo(std::filesystem::path persistentFolder)
    : persistentFolder_(std::move(persistentFolder)),
      deviceModel_(UnameText(true)),
      systemMemorySize_(ReadSystemMemoryMegabytes()),
      operatingSystem_(UnameText(false)),
      systemUptimeAtStart_(ReadSystemUptimeSeconds()) {}

std::string SystemInfo::deviceUniqueIdentifier() const {
  // Held during the file work too, so threads sharing this object wait for one id; separate
  // instances are settled through the file.
  std::lock_guard lock(idMutex_);
  if (deviceId_) return *deviceId_;

  const std::filesystem::path file = persistentFolder_ / kDeviceIdFileName;
  if (auto stored = ReadDeviceId(file)) {
    deviceId_ = std::move(*stored);
    return *deviceId_;
  }

  // Made outside the try block: a failing random source reaches the caller, while storage failures
  // are logged and the id is still used.
  std::string id = NewDeviceId();
  try {
    AtomicFileWriter writer(file);
    writer.Write(id);
    if (!writer.CommitIfAbsent()) {
      // Either another instance published its id since we looked (then that one is the id), or the
      // stored file is damaged and this id replaces it.
      if (auto stored = ReadDeviceId(file)) {
        id = std::move(*stored);
      } else {
        EngineLog::Warning("SystemInfo: the stored device id was unreadable; a new one replaces it");
        AtomicFileWriter replacement(file);
        replacement.Write(id);
        replacement.CommitReplace();
      }
    }
  } catch (const std::exception& e) {
    EngineLog::Error(std::string("SystemInfo: cannot store the device id, it holds for this run only: ") + e.what());
  }
  deviceId_ = id;
  return id;
}

}  // namespace engine
