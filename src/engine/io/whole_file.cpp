/*
 * Reads a regular file whole into a vector or a string, refusing one that exceeds the caller's
 * limit. Each entry point opens the file and passes the descriptor to ReadBounded, which checks
 * type and size on that descriptor, so the file checked is the file read even if the path is
 * replaced meanwhile. The entry points differ in how they open and in whether a failed open
 * becomes an exception, an empty optional or an outcome.
 */
#include "engine/io/whole_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Owns an open descriptor and closes it on every way out, including a throw from ReadBounded.
// Copying is off because two owners would close the same number twice. The negative result of a
// failed open may be held too and is not closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// ENOTDIR means that a part of the path used as a folder is something else, as in "a.txt/b", so
// the file can't exist either.
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// The error number comes in as an argument because building the message may change errno.
[[noreturn]] void ThrowReadError(const std::filesystem::path& file, const std::string& what, int error) {
  throw FileReadError(what + " '" + file.string() + "': " + std::strerror(error),
                      IsMissing(error) ? FileReadError::Problem::Missing : FileReadError::Problem::Unreadable);
}

[[noreturn]] void TooLarge(const std::filesystem::path& file, uint64_t maxBytes) {
  throw FileReadError("file '" + file.string() + "' holds more than " + std::to_string(maxBytes) + " bytes",
                      FileReadError::Problem::TooLarge);
}

// O_NONBLOCK: opening a planted FIFO must not hang; it is refused when read as no regular file.
int OpenForReading(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

template <typename Bytes>
Bytes ReadBounded(const std::filesystem::path& file, const Descriptor& fd, uint64_t maxBytes) {
  // Keeps maxBytes + 1 below from wrapping to 0, and within size_t, even when a caller passes the
  // largest uint64_t.
  maxBytes = std::min<uint64_t>(maxBytes, SIZE_MAX / 2);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) ThrowReadError(file, "cannot read the size of", errno);
  if (!S_ISREG(status.st_mode)) {
    throw FileReadError("not a regular file '" + file.string() + "'", FileReadError::Problem::NotAFile);
  }
  if (static_cast<uint64_t>(status.st_size) > maxBytes) TooLarge(file, maxBytes);
  Bytes bytes;
  // The size is a hint (the file may change while read); at most one byte beyond the limit is asked for,
  // which tells a file that grew past it.
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(status.st_size), maxBytes) + 1));
  size_t filled = 0;
  for (;;) {
    // With 100 bytes and a limit of 150 the buffer holds 101: one read fills 100, and the next
    // finds the end without growing it. If the file grew meanwhile, the buffer is enlarged to at
    // most 151, and a 151st byte means too large.
    if (filled == bytes.size()) {
      if (filled > maxBytes) TooLarge(file, maxBytes);
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(uint64_t{filled} * 2 + 4096, maxBytes + 1)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    // A signal interrupted the call before it read anything, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowReadError(file, "cannot read", errno);
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  if (filled > maxBytes) TooLarge(file, maxBytes);
  bytes.resize(filled);
  return bytes;
}

template <typename Bytes>
Bytes ReadBounded(const std::filesystem::path& file, uint64_t maxBytes) {
  const Descriptor fd(OpenForReading(file));
  if (fd.get() < 0) ThrowReadError(file, "cannot open", errno);
  return ReadBounded<Bytes>(file, fd, maxBytes);
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, uint64_t maxBytes) {
  return ReadBounded<std::vector<uint8_t>>(file, maxBytes);
}

std::optional<std::vector<uint8_t>> ReadWholeFileIfPresent(const std::filesystem::path& file, uint64_t maxBytes) {
  const Descriptor fd(OpenForReading(file));
  if (fd.get() < 0) {
    // Only a missing file gives an empty result; others, such as a denied permission, still throw.
    if (IsMissing(errno)) return std::nullopt;
    ThrowReadError(file, "cannot open", errno);
  }
  return ReadBounded<std::vector<uint8_t>>(file, fd, maxBytes);
}

std::string ReadWholeText(const std::filesystem::path& file, uint64_t maxBytes) {
  return ReadBounded<std::string>(file, maxBytes);
}

LinkFreeRead ReadWholeFileWithoutLinks(const std::filesystem::path& file, uint64_t maxBytes) {
  // Must start zeroed: the kernel rejects a nonzero mode when no file is being created.
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const Descriptor fd(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how)));
  if (fd.get() < 0) {
    // A link on the way fails with ELOOP, a kernel without the call with ENOSYS (or EPERM under a filter).
    if (IsMissing(errno)) return {LinkFreeRead::Outcome::Missing, {}};
    // Other failures to open, a denied permission included, also end here without a throw. Once
    // the file is open, ReadBounded can throw.
    return {LinkFreeRead::Outcome::Unsettled, {}};
  }
  return {LinkFreeRead::Outcome::Read, ReadBounded<std::vector<uint8_t>>(file, fd, maxBytes)};
}

}  // namespace engine
