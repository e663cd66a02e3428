#include "request_log.h"

#include <stdexcept>

namespace demo {

RequestLog::RequestLog(const std::filesystem::path& file) : out_(file, std::ios::app) {
  if (!out_) throw std::runtime_error("cannot open the request log " + file.string());
}

void RequestLog::Write(nlohmann::json entry) {
  std::lock_guard lock(mutex_);
  entry["seq"] = next_++;
  entry["t"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
  entry["epoch"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Replacement keeps a line valid when a client sent bytes that are not UTF-8.
  out_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace demo
