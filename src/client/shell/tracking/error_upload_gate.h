#pragma once
// The error upload's bound: a burst of errors (a failing loop logs hundreds in one frame) must not start
// one HTTPS post each. At most kPerSecond uploads start within any second of the world's real time; the
// rest wait in order, at most kMaxWaiting of them, and a text beyond that, or equal to one already
// waiting, is dropped. Main thread only.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class ErrorUploadGate {
 public:
  static constexpr size_t kPerSecond = 3;
  static constexpr size_t kMaxWaiting = 16;

  // False when the text is dropped.
  bool Offer(std::string text);
  // The texts whose upload may start at `now` (seconds of real time since start), oldest first.
  std::vector<std::string> TakeDue(double now);
  size_t waiting() const { return waiting_.size(); }

 private:
  std::deque<std::string> waiting_;
  std::deque<double> started_;  // start times of the uploads of the last second, oldest first
};
