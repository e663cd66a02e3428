/*
 * Fills the open-addressed table from originals to copies, growing it before it passes half full
 * so that a probe always reaches an empty slot and ends.
 */
#include "engine/core/component_field.h"

#include <typeinfo>

namespace engine {

void ObjectRemap::Reserve(size_t count) {
  // Doubling from 16 keeps the size a power of two, as the index mask needs: 100 entries get 256
  // slots.
  size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  if (capacity > slots_.size()) Grow(capacity);
}

void ObjectRemap::Add(const Object* original, std::shared_ptr<Object> copy) {
  if (original == nullptr) return;
  if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
  for (size_t i = IndexOf(original);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    if (slot.original == original) {
      slot.copy = std::move(copy);
      return;
    }
    if (slot.original == nullptr) {
      slot.original = original;
      slot.copy = std::move(copy);
      ++count_;
      return;
    }
  }
}

void ObjectRemap::Grow(size_t capacity) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  // Add counts the entries again.
  count_ = 0;
  for (auto& slot : old) {
    if (slot.original != nullptr) Add(slot.original, std::move(slot.copy));
  }
}

}  // namespace engine
