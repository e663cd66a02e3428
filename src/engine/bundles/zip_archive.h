#pragma once
// A read-only ZIP archive on libzip, opened from a file region or from shared memory.
// Not thread-safe: one thread reads an archive at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
 public:
  // The archive starts `offset` bytes into the file and runs to its end. Throws BundleError.
  static ZipArchive OpenFile(const std::filesystem::path& path, uint64_t offset);
  // The archive keeps the bytes alive. Throws BundleError.
  static ZipArchive OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

  ZipArchive(ZipArchive&&) noexcept = default;
  ZipArchive& operator=(ZipArchive&&) noexcept = default;
  ~ZipArchive();

  uint64_t entryCount() const;
  bool Contains(std::string_view name) const;
  // The uncompressed size the archive claims for an entry; nothing when the entry is missing.
  std::optional<uint64_t> EntrySize(std::string_view name) const;
  // The whole entry. Throws BundleError when it is missing, claims more than `maxBytes`, or fails its
  // checksum or length on reading.
  std::vector<uint8_t> Read(std::string_view name, uint64_t maxBytes) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  ZipArchive(std::unique_ptr<zip, Closer> archive, std::shared_ptr<const std::vector<uint8_t>> memory)
      : archive_(std::move(archive)), memory_(std::move(memory)) {}

  std::unique_ptr<zip, Closer> archive_;
  std::shared_ptr<const std::vector<uint8_t>> memory_;  // backing bytes of a memory archive
};

}  // namespace engine
