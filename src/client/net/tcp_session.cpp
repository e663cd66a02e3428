/*
 * Ends a session under its descriptor lock; the -1 left in `fd_` makes a repeated call skip the
 * socket.
 */
#include "client/net/tcp_session.h"

#include <sys/socket.h>

namespace Net {

void TcpSession::Shutdown() noexcept {
  std::lock_guard lock(fdMutex_);
  connected_.store(false, std::memory_order_release);
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  fd_ = -1;
  io.stop();
}

}  // namespace Net
