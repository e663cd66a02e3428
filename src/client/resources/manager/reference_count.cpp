#include "client/resources/manager/reference_count.h"

#include "engine/core/type_registry.h"

namespace {
// Instantiate copies the component with its path; this unit is linked wherever the component is used.
const bool kReferenceCountRegistered = [] {
  engine::TypeRegistry::Instance().Register(
      engine::TypeRegistry::Describe<ReferenceCount>("ReferenceCount",
                                                     {engine::ValueField("resPath", &ReferenceCount::resPath)}));
  return true;
}();
}  // namespace

int32_t ReferenceCount::GetRefrenceCount(const std::string& resPath) {
  auto it = ReferenceCountDic.find(resPath);
  return it == ReferenceCountDic.end() ? 1 : it->second;
}

void ReferenceCount::Awake() {
  countedPath_ = resPath;
  counted_ = true;
  ++ReferenceCountDic[countedPath_];
}

void ReferenceCount::OnDestroy() {
  if (!counted_) return;
  counted_ = false;
  --ReferenceCountDic[countedPath_];
}
