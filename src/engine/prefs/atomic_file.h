#pragma once
// A file written beside its destination and moved into place whole: a reader (or the next start after a
// crash) sees the old content or the new, never a part of either.

#include <filesystem>
#include <string_view>

namespace engine {

class AtomicFileWriter {
 public:
  // Opens a fresh temporary file (owner-only) in the destination's folder. Throws std::system_error.
  explicit AtomicFileWriter(std::filesystem::path destination);
  // Removes the temporary file unless it was committed.
  ~AtomicFileWriter();

  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // The mode the file has once published (the temporary file starts owner-only). Throws std::system_error.
  void SetPermissions(std::filesystem::perms permissions);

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
