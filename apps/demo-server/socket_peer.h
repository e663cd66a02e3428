#pragma once
// "address:port" of a connected socket's peer, for the request log ("?" once it is gone).

#include <asio.hpp>

#include <string>
#include <system_error>

namespace demo {

inline std::string PeerOf(const asio::ip::tcp::socket& socket) {
  std::error_code error;
  const auto endpoint = socket.remote_endpoint(error);
  return error ? std::string("?") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace demo
