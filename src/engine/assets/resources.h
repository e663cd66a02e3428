#pragma once
// The engine's built-in resources, for running without bundles (the editor's mode): assets known by
// path, put there by whoever provides them (an editor tool, a test). An asynchronous load completes on
// the next frame. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/async_operation.h"
#include "engine/core/object.h"

namespace engine {

class ResourceRequest final : public AsyncOperation {
 public:
  // Null until done, and when nothing is known by the path.
  const std::shared_ptr<Object>& asset() const { return asset_; }

 private:
  friend class Resources;
  void Complete(std::shared_ptr<Object> asset) {
    asset_ = std::move(asset);
    MarkDone();
  }
  std::shared_ptr<Object> asset_;
};

class Resources {
 public:
  static void Add(std::string path, std::shared_ptr<Object> asset);
  // Null when nothing is known by the path.
  static std::shared_ptr<Object> Load(std::string_view path);
  // Through the current world's hand-over, so it completes at the start of the next frame.
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string path);
  // Back to a fresh process state.
  static void Reset();
};

}  // namespace engine
