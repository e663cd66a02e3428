#pragma once
// A widget's vertices: most widgets are one quad, so the first four vertices live inside the list itself
// (inside the widget that holds it) and only longer geometry (sliced and tiled sprites, text) goes to the
// heap. The end-of-frame pass then reads and writes a changed sprite's vertices in the same few cache
// lines as the widget instead of in two blocks of their own.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace widgets {

template <typename T, size_t InlineCount>
class InlineList {
 public:
  InlineList() = default;
  InlineList(const InlineList& other) { Assign(other.begin(), other.end()); }
  InlineList& operator=(const InlineList& other) {
    if (this != &other) Assign(other.begin(), other.end());
    return *this;
  }
  // Moves leave the source empty; a heap block changes owner.
  InlineList(InlineList&& other) noexcept { Take(other); }
  InlineList& operator=(InlineList&& other) noexcept {
    if (this != &other) {
      heap_.reset();
      Take(other);
    }
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return heap_ ? heapCapacity_ : InlineCount; }
  T* data() { return heap_ ? heap_.get() : inline_.data(); }
  const T* data() const { return heap_ ? heap_.get() : inline_.data(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }

  void clear() { size_ = 0; }
  void push_back(const T& value) {
    if (size_ == capacity()) Grow(size_ + 1);
    data()[size_++] = value;
  }
  // New elements are value-initialised.
  void resize(size_t count) {
    if (count > capacity()) Grow(count);
    std::fill(data() + size_, data() + std::max(count, size_), T{});
    size_ = count;
  }

 private:
  void Grow(size_t atLeast) {
    const size_t capacity = std::max(atLeast, this->capacity() * 2);
    auto block = std::make_unique<T[]>(capacity);
    std::copy(begin(), end(), block.get());
    heap_ = std::move(block);
    heapCapacity_ = capacity;
  }
  void Assign(const T* first, const T* last) {
    size_ = 0;
    const auto count = static_cast<size_t>(last - first);
    if (count > capacity()) Grow(count);
    std::copy(first, last, data());
    size_ = count;
  }
  void Take(InlineList& other) {
    size_ = other.size_;
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      heapCapacity_ = other.heapCapacity_;
    } else {
      std::copy(other.inline_.begin(), other.inline_.begin() + static_cast<std::ptrdiff_t>(size_), inline_.begin());
    }
    other.size_ = 0;
    other.heapCapacity_ = 0;
  }

  size_t size_ = 0;
  size_t heapCapacity_ = 0;
  std::unique_ptr<T[]> heap_;
  std::array<T, InlineCount> inline_{};
};

}  // namespace widgets
