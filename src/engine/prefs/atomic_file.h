#pragma once
// A file written beside its destination and moved into place whole: a reader (or the next start after a
// crash) sees the old content or the new, never a part of either.

#include <filesystem>
#include <string_view>

namespace engine {

// Who may read the published file: its owner alone (preferences, device ids), or anyone the process's
// file-creation mask lets (an output such as a screenshot: 0644 under the usual mask 022).
enum class FileAccess { OwnerOnly, AsCreated };

class AtomicFileWriter {
 public:
  // Opens a fresh temporary file in the destination's folder, with `access`. Throws std::system_error.
  explicit AtomicFileWriter(std::filesystem::path destination, FileAccess access = FileAccess::OwnerOnly);
  // Removes the temporary file unless it was committed.
  ~AtomicFileWriter();

  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);

  // Each makes the content durable (fsync) before it becomes visible, then syncs the folder so the new
  // name survives a power cut too. Both throw std::system_error on failure; the destination is untouched.
  // Replaces whatever is at the destination.
  void CommitReplace();
  // Publishes only when nothing is at the destination yet; false (and nothing published) when something is.
  bool CommitIfAbsent();

 private:
  void SyncAndClose();
  void SyncFolder() const;

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace engine
