/*
 * Wraps POSIX file access for sequential reading and for replacing a file in one step. Descriptors
 * are held by a move-only owner, so an exception part way through a constructor or a write still
 * closes them. Output goes to a randomly named neighbour of the destination, through any number of
 * writes, and takes the final name only in Commit. System call failures become std::runtime_error
 * with the path and the system's message.
 */
#include "client/core/crypto/file_io.h"
#include "engine/text/hex.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

namespace TemplatePlugins::Utility::Crypto {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
  // errno is saved first because building the message may allocate and change it.
  int err = errno;
  throw std::runtime_error(what + " '" + path + "': " + std::strerror(err));
}

std::string RandomSuffix() {
  uint8_t bytes[6];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a temporary file name");
  // Six bytes become twelve hex digits.
  return engine::hex::Encode(std::span<const uint8_t>(bytes));
}

}  // namespace

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and keep nothing.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int ScopedFd::release() noexcept {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void ScopedFd::reset() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

InputFile::InputFile(const std::filesystem::path& path) : path_(path.string()) {
  fd_ = ScopedFd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd_) {
    if (errno == ENOENT) throw std::runtime_error("Could not find file '" + path_ + "'");
    ThrowErrno("cannot open file", path_);
  }
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) ThrowErrno("cannot read the size of", path_);
  // Opening a directory read-only can succeed, so the type is checked on the open descriptor.
  // Throwing here still closes it, since fd_ is already constructed.
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("not a regular file '" + path_ + "'");
  size_ = st.st_size;
  ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

size_t InputFile::Read(std::span<uint8_t> buffer) {
  for (;;) {
    ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
    if (n >= 0) return static_cast<size_t>(n);
    // A signal can interrupt the call before any data arrives; that is not a failure, so the read
    // is repeated.
    if (errno != EINTR) ThrowErrno("cannot read file", path_);
  }
}

size_t InputFile::ReadFull(std::span<uint8_t> buffer) {
  size_t total = 0;
  while (total < buffer.size()) {
    size_t n = Read(buffer.subspan(total));
    // A short read is not the end of the file; only a count of 0 is.
    if (n == 0) break;
    total += n;
  }
  return total;
}

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& destination) : destination_(destination) {
  // O_EXCL on a random name: never follows or reuses a file planted under the same name.
  for (int attempt = 0; attempt < 8 && !fd_; ++attempt) {
    // The name extends the destination path, so both files share a directory and the later rename
    // does not have to cross file systems.
    temporary_ = destination_;
    temporary_ += ".tmp-" + RandomSuffix();
    fd_ = ScopedFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // Only a name collision is worth another random name; any other error, such as a missing
    // folder, would just repeat.
    if (!fd_ && errno != EEXIST) ThrowErrno("cannot create file", temporary_.string());
  }
  if (!fd_) ThrowErrno("cannot create file", temporary_.string());
}

AtomicOutputFile::~AtomicOutputFile() {
  // This also cleans up after a Commit that threw, because the flag is set last. If the descriptor
  // was already released, the reset does nothing.
  if (!committed_) {
    fd_.reset();
    ::unlink(temporary_.c_str());
  }
}

void AtomicOutputFile::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write file", temporary_.string());
    }
    // write may accept only part of the data, so the loop goes on with the remainder.
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
}

void AtomicOutputFile::Commit() {
  // The data is flushed before the rename, so the final name is not given to content that has yet
  // to reach the disk.
  if (::fsync(fd_.get()) != 0) ThrowErrno("cannot flush file", temporary_.string());
  // Releasing first means the destructor cannot close the same number again, even when close
  // reports an error.
  if (::close(fd_.release()) != 0) ThrowErrno("cannot close file", temporary_.string());
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) ThrowErrno("cannot replace file", destination_.string());
  committed_ = true;
}

}  // namespace TemplatePlugins::Utility::Crypto
