#pragma once
// RAII owners for libcurl handles and the set-up every handle shares (TLS settings, allowed protocols).

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/web/tls_settings.h"

namespace engine::curl {

struct EasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct MultiCleanup {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

class StringList {
 public:
  StringList() = default;
  StringList(StringList&&) = default;
  StringList& operator=(StringList&&) = default;
  void Append(const std::string& text);
  curl_slist* get() const { return list_.get(); }

 private:
  struct Free {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  std::unique_ptr<curl_slist, Free> list_;
};

// A new easy handle (libcurl initialised once per process). Throws std::runtime_error when curl cannot
// make one.
EasyHandle NewEasy();

// HTTP and HTTPS only, redirects followed within them, certificate and host-name checks on, the CA bundle
// and host overrides of `settings`. `connectTo` keeps the override list alive as long as the handle.
void ApplyCommonOptions(CURL* handle, const TlsSettings& settings, StringList& connectTo);

}  // namespace engine::curl
