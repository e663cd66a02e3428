#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace TemplatePlugins::Utility::Crypto {

// Owns one POSIX file descriptor.
class ScopedFd {
 public:
  ScopedFd() = default;
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept;
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() noexcept;
  void reset() noexcept;

 private:
  int fd_ = -1;
};

// A regular file opened for sequential reading.
class InputFile {
 public:
  // Throws std::runtime_error when the file is missing, not a regular file or unreadable.
  explicit InputFile(const std::filesystem::path& path);

  int64_t Size() const { return size_; }
  // Reads up to buffer.size() bytes; 0 only at the end of the file. Throws on a read error.
  size_t Read(std::span<uint8_t> buffer);
  // Reads exactly buffer.size() bytes unless the file ends first; returns the count read.
  size_t ReadFull(std::span<uint8_t> buffer);

 private:
  std::string path_;
  ScopedFd fd_;
  int64_t size_ = 0;
};

// Writes a file beside its destination and renames it into place on Commit, so readers never
// see a half-written file and a failure leaves the old content untouched. Without Commit the
// temporary file is removed.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(const std::filesystem::path& destination);
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
  ~AtomicOutputFile();

  void Write(std::span<const uint8_t> bytes);
  void Commit();

 private:
  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  ScopedFd fd_;
  bool committed_ = false;
};

}  // namespace TemplatePlugins::Utility::Crypto
