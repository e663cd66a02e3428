#pragma once
// Counts the live instances made from each loaded template. The loader gives every template this component
// with the template's bundle path; an instance carries a copy of it and counts while it lives. The template
// itself is outside the scene and never counts.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"

class ReferenceCount final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "ReferenceCount"; }

  // The bundle path of the template it was made from.
  std::string resPath;

  // Bundle path -> live instances. Entries stay for the life of the process.
  static inline std::unordered_map<std::string, int32_t> ReferenceCountDic;

  // 1 when the path has no entry: a template from which nothing was ever made is never released by its count.
  static int32_t GetRefrenceCount(const std::string& resPath);

  static void ResetStatics() { ReferenceCountDic.clear(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // What Awake counted, so the destruction gives back exactly that.
  std::string countedPath_;
  bool counted_ = false;
};
