#pragma once
// Helpers around instance counting: finding a template's child to copy so that its copies count for the
// template's bundle, and a wait for a smooth frame.

#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/tasks/task.h"

class ReferenceCountTools {
 public:
  // The descendant of t at the path child, or null. While dynamic loading is on, a found child of a counted
  // template gets its own ReferenceCount with the template's path. Throws std::invalid_argument for an
  // absent t.
  static std::shared_ptr<engine::Transform> FindChildToInstantiate(const std::shared_ptr<engine::Transform>& t,
                                                                  const std::string& child);

  // Ends at the first frame (the current one included) whose frame time is at most 0.05 s, or once the
  // frame times of the slower frames add up to more than 1 s.
  static engine::Task WaitFrameSmooth();
};
