#include "client/core/files/network_size.h"

#include <span>

#include "engine/web/http_client.h"

int64_t CommonVariableNetwork::GetNetworkSize(const std::string& url) {
  if (url.empty()) return 0;
  engine::HttpGetRequest request;  // the client's default time-outs
  request.url = url;
  bool headReceived = false;
  request.onResponse = [&headReceived](int64_t, int64_t) { headReceived = true; };
  // The length is in the head; stop at the first body byte rather than fetch a whole file.
  request.sink = [](std::span<const uint8_t>) { return false; };
  const engine::HttpResponse response = engine::HttpClient::Get(request);
  const bool stoppedByUs = response.cancelled && headReceived;
  if (!response.error.empty() && !stoppedByUs) {
    throw NetworkSizeError("GetNetworkSize " + url + " failed: " + response.error);
  }
  if (response.status < 200 || response.status >= 300) {
    throw NetworkSizeError("GetNetworkSize " + url + ": the remote server returned an error: (" +
                           std::to_string(response.status) + ")");
  }
  return response.contentLength;
}
