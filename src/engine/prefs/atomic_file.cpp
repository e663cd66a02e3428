/*
 * Content goes to a temporary file next to the destination, which is then flushed, closed and
 * renamed or hard-linked to the final name. Both names share a folder because rename() and link()
 * cannot cross file systems. fd_ and committed_ carry the state: the destructor closes a
 * descriptor still open and unlinks a temporary that was not published. Write and SetPermissions
 * must come before a commit, which closes the descriptor.
 */
#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path destination) : destination_(std::move(destination)) {
  std::string pattern = destination_.string() + ".XXXXXX";
  // mkostemp() overwrites the six X's in place, so it needs a writable, null-terminated copy of
  // the pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) ThrowErrno("cannot create a temporary file for", destination_);
  temporary_ = buffer.data();
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", temporary_);
    }
    // write() may take only part of the data: if 4 of 10 bytes are accepted, the next pass sends
    // the other 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void AtomicFileWriter::SetPermissions(std::filesystem::perms permissions) {
  if (::fchmod(fd_, static_cast<mode_t>(permissions & std::filesystem::perms::mask)) != 0) {
    ThrowErrno("cannot set the mode of", temporary_);
  }
}

void AtomicFileWriter::SyncAndClose() {
  if (::fsync(fd_) != 0) ThrowErrno("cannot sync", temporary_);
  const int fd = fd_;
  // Cleared before close(), so that a failed close does not make the destructor close the same
  // number again, which another thread may have reused by then.
  fd_ = -1;
  // A failed close can report a lost write on some file systems; treat it as a failed save.
  if (::close(fd) != 0) ThrowErrno("cannot close", temporary_);
}

void AtomicFileWriter::SyncFolder() const {
  const std::filesystem::path folder = destination_.parent_path().empty() ? "." : destination_.parent_path();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) ThrowErrno("cannot open folder", folder);
  const int rc = ::fsync(dirFd);
  // close() may change errno, and the error to report is the one from fsync().
  const int savedErrno = errno;
  ::close(dirFd);
  if (rc != 0) {
    errno = savedErrno;
    ThrowErrno("cannot sync folder", folder);
  }
}

void AtomicFileWriter::CommitReplace() {
  SyncAndClose();
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) ThrowErrno("cannot move into place", destination_);
  committed_ = true;
  SyncFolder();
}

bool AtomicFileWriter::CommitIfAbsent() {
  SyncAndClose();
  // link() refuses an existing name, which rename() would silently replace.
  if (::link(temporary_.c_str(), destination_.c_str()) != 0) {
    // committed_ stays false here, so the destructor removes the temporary file.
    if (errno == EEXIST) return false;
    ThrowErrno("cannot publish", destination_);
  }
  ::unlink(temporary_.c_str());
  committed_ = true;
  SyncFolder();
  return true;
}

}  // namespace engine
