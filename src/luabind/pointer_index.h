#pragma once
// The object translator's index from an object's identity to its slot: open addressing with linear
// probing in one array, so entering an object allocates nothing once the array is large enough (it doubles
// at half full and never shrinks), and a removal shifts the entries after it back instead of leaving a
// marker, so lookups stay short however many objects come and go.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace luabind {

class PointerIndex {
 public:
  static constexpr int32_t kNone = 0;  // slots start at 1

  // The slot of key, or kNone.
  int32_t Find(const void* key) const {
    if (count_ == 0) return kNone;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Entry& e = entries_[i];
      if (e.key == key) return e.slot;
      if (e.key == nullptr) return kNone;
    }
  }

  // key must not be null nor entered already; slot must not be kNone.
  void Insert(const void* key, int32_t slot) {
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    size_t i = Home(key);
    while (entries_[i].key != nullptr) i = (i + 1) & mask_;
    entries_[i] = Entry{key, slot};
    ++count_;
  }

  // Removes key when it is entered.
  void Erase(const void* key) {
    if (count_ == 0) return;
    size_t hole = Home(key);
    while (entries_[hole].key != key) {
      if (entries_[hole].key == nullptr) return;
      hole = (hole + 1) & mask_;
    }
    // Each following entry of the run moves into the hole when the hole lies between its home and it.
    for (size_t i = (hole + 1) & mask_; entries_[i].key != nullptr; i = (i + 1) & mask_) {
      const size_t home = Home(entries_[i].key);
      if (((i - home) & mask_) >= ((i - hole) & mask_)) {
        entries_[hole] = entries_[i];
        hole = i;
      }
    }
    entries_[hole] = Entry{};
    --count_;
  }

  size_t size() const { return count_; }

  // Asks the cache for the entry where a lookup of key starts (a batch of lookups hides its misses).
  void Prefetch(const void* key) const {
    if (count_ != 0) __builtin_prefetch(&entries_[Home(key)]);
  }

 private:
  struct Entry {
    const void* key = nullptr;
    int32_t slot = kNone;
  };

  size_t Home(const void* key) const {
    // Objects are aligned: mix the bits so neighbours in memory spread over the table.
    uint64_t x = reinterpret_cast<uintptr_t>(key);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<size_t>(x) & mask_;
  }

  void Grow() {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    mask_ = entries_.size() - 1;
    count_ = 0;
    for (const Entry& e : old) {
      if (e.key != nullptr) Insert(e.key, e.slot);
    }
  }

  std::vector<Entry> entries_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace luabind
