/*
 * Holds back error texts in a bounded queue and releases them in order, at a limited rate measured
 * over a sliding second.
 */
#include "client/shell/tracking/error_upload_gate.h"

#include <algorithm>

bool ErrorUploadGate::Offer(std::string text) {
  if (waiting_.size() >= kMaxWaiting) return false;
  if (std::find(waiting_.begin(), waiting_.end(), text) != waiting_.end()) return false;
  waiting_.push_back(std::move(text));
  return true;
}

std::vector<std::string> ErrorUploadGate::TakeDue(double now) {
  while (!started_.empty() && started_.front() <= now - 1.0) started_.pop_front();
  std::vector<std::string> due;
  while (!waiting_.empty() && started_.size() < kPerSecond) {
    due.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
    // Each released text uses up one of the three places until its start time is a second old.
    started_.push_back(now);
  }
  return due;
}
