#pragma once
// The free slots of the object translator, handed out lowest first: the slots in use stay packed at the
// start of the translator's arrays and are taken in rising order, so a burst of new objects writes
// neighbouring slots (and neighbouring entries of the weak table) instead of wherever the last release
// happened to leave a hole. One bit per slot; taking one is a scan from the lowest word that may hold one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace luabind {

class FreeSlotSet {
 public:
  static constexpr int32_t kNone = 0;  // slots start at 1

  void Add(int32_t slot) {
    const size_t index = static_cast<size_t>(slot - 1);
    const size_t word = index / 64;
    if (word >= words_.size()) words_.resize(word + 1, 0);
    words_[word] |= uint64_t{1} << (index % 64);
    if (word < firstWord_) firstWord_ = word;
    ++count_;
  }

  // The lowest free slot, taken out of the set; kNone when the set is empty.
  int32_t TakeLowest() {
    if (count_ == 0) return kNone;
    while (words_[firstWord_] == 0) ++firstWord_;
    uint64_t& bits = words_[firstWord_];
    const int bit = __builtin_ctzll(bits);
    bits &= bits - 1;
    --count_;
    return static_cast<int32_t>(firstWord_ * 64 + static_cast<size_t>(bit)) + 1;
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void Clear() {
    words_.clear();
    firstWord_ = 0;
    count_ = 0;
  }

 private:
  std::vector<uint64_t> words_;
  size_t firstWord_ = 0;  // no free slot lies in a word below this one
  size_t count_ = 0;
};

}  // namespace luabind
