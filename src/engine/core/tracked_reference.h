#pragma once
// A handle on state that an engine object owns and hands out (an animation state): two handles are equal
// when they refer to the same state.

namespace engine {

class TrackedReference {
 public:
  virtual ~TrackedReference() = default;
  friend bool operator==(const TrackedReference& a, const TrackedReference& b) { return &a == &b; }

 protected:
  TrackedReference() = default;
  TrackedReference(const TrackedReference&) = default;
  TrackedReference& operator=(const TrackedReference&) = default;
};

}  // namespace engine
