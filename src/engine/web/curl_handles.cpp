/*
 * Keeps the process-wide web settings behind one mutex and prepares curl easy handles from a copy
 * of them. A transfer takes its copy from Web::Settings, so a later Configure changes only the
 * transfers set up after it.
 */
#include "engine/web/curl_handles.h"

#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

std::mutex g_settingsMutex;
TlsSettings& SettingsRef() {
  static TlsSettings settings;
  return settings;
}

}  // namespace

void Web::Configure(TlsSettings settings) {
  std::lock_guard lock(g_settingsMutex);
  SettingsRef() = std::move(settings);
}

TlsSettings Web::Settings() {
  std::lock_guard lock(g_settingsMutex);
  return SettingsRef();
}

void Web::Reset() { Configure({}); }

std::string MemoryBodyLimitError(uint64_t limit) {
  return "Response body exceeds the memory download limit of " + std::to_string(limit) + " bytes";
}

namespace curl {

void StringList::Append(const std::string& text) {
  // curl returns the head of the grown list, or null with the old list untouched, so list_ stays
  // the owner until the result is known. Resetting without the release would free the very nodes
  // that `grown` points to.
  curl_slist* grown = curl_slist_append(list_.get(), text.c_str());
  if (!grown) throw std::runtime_error("out of memory for a curl list");
  list_.release();  // now owned through `grown`
  list_.reset(grown);
}

EasyHandle NewEasy() {
  // Threads that race here wait for one initialisation. A failure is remembered too, so each later
  // call throws.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) throw std::runtime_error("libcurl failed to initialise");
  EasyHandle handle(curl_easy_init());
  if (!handle) throw std::runtime_error("libcurl could not make a handle");
  return handle;
}

void ApplyCommonOptions(CURL* handle, const TlsSettings& settings, StringList& connectTo) {
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundlePath.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, settings.caBundlePath.c_str());
  for (const auto& o : settings.overrides) {
    // Requested host and port first, then where to connect instead. Only the socket is redirected:
    // the certificate is still checked against the requested host.
    connectTo.Append(o.host + ":" + std::to_string(o.port) + ":" + o.address + ":" + std::to_string(o.targetPort));
  }
  if (connectTo.get()) curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
}

}  // namespace curl
}  // namespace engine
