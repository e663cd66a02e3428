#pragma once
// The texts uploaded most recently, newest first: a text equal to one of the last six is not sent again,
// so an error logged every frame (or an upload failure that logs itself) reaches the server once.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>

class ErrorReportMemory {
 public:
  static constexpr size_t kKept = 6;

  bool Contains(const std::string& text) const { return std::find(texts_.begin(), texts_.end(), text) != texts_.end(); }

  // False when the text is among the kept ones; otherwise keeps it in front, dropping the oldest beyond six.
  bool Remember(const std::string& text) {
    if (Contains(text)) return false;
    if (texts_.size() >= kKept) texts_.pop_back();
    texts_.push_front(text);
    return true;
  }

  const std::deque<std::string>& texts() const { return texts_; }

 private:
  std::deque<std::string> texts_;
};
