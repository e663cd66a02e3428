#pragma once
// What the demo servers saw, one JSON object per line, in the order it happened. Every server thread
// writes here; each line is flushed at once so a reader (the run harness, a test) sees it immediately.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

namespace demo {

class RequestLog {
 public:
  // Appends to `file`, creating it; throws std::runtime_error when it cannot be opened.
  explicit RequestLog(const std::filesystem::path& file);

  // Adds "seq" (0, 1, 2, ... over the whole log), "t" (seconds since the log was opened) and "epoch"
  // (wall-clock seconds, to order these lines against other servers' logs) and writes one line.
  void Write(nlohmann::json entry);

 private:
  std::mutex mutex_;
  std::ofstream out_;
  std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
  int64_t next_ = 0;
};

}  // namespace demo
