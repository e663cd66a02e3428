#pragma once
// Test only: a listening socket of another program on loopback. It holds its port and answers nothing:
// connections wait in its queue, or with `closing` each is taken and closed at once. It offers its port
// for sharing (SO_REUSEPORT), as a second server of the same kind would, so a listener that also offered
// it would share the port instead of failing.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace demo::testing {

class PortHolder {
 public:
  explicit PortHolder(bool closing = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no port to hold");
    }
    port_ = ntohs(address.sin_port);
    if (!closing) return;
    closer_ = std::thread([fd = fd_] {
      for (int connection; (connection = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) ::close(connection);
    });
  }
  ~PortHolder() {
    ::shutdown(fd_, SHUT_RDWR);  // ends a waiting accept
    if (closer_.joinable()) closer_.join();
    ::close(fd_);
  }
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;

  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread closer_;
};

}  // namespace demo::testing
