#pragma once
// CommonVariable's remote size probe: how long a file on a server says it is. Blocking; for worker
// threads and the scripts. Certificates are verified as for every web request.

#include <cstdint>
#include <stdexcept>
#include <string>

// The probe could not get a size: the transfer failed or the server answered with an error status.
class NetworkSizeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommonVariableNetwork {
 public:
  // 0 for an empty URL; otherwise the content length the server reports for a GET of the URL, or -1
  // when it reports none. Only the response head is awaited: the body is not downloaded. Throws
  // NetworkSizeError on failure.
  static int64_t GetNetworkSize(const std::string& url);
};
