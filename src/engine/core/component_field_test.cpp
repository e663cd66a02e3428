/*
 * Checks ObjectRemap lookups for mapped, replaced, unmapped and null references, and on a map with
 * no slots.
 */
#include "engine/core/component_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/transform.h"

namespace engine {
namespace {

TEST(ObjectRemapTest, MapsEveryOriginalToItsCopyAndLeavesOthersAlone) {
  std::vector<std::shared_ptr<Transform>> originals, copies;
  ObjectRemap remap;  // grows from empty, past many doublings
  // Kept at most half full, the table goes from 16 to 2048 slots here.
  for (int i = 0; i < 1000; ++i) {
    originals.push_back(std::make_shared<Transform>());
    copies.push_back(std::make_shared<Transform>());
    remap.Add(originals.back().get(), copies.back());
  }
  remap.Add(originals[7].get(), copies[8]);  // a second entry for one original replaces the first
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(remap.Map(originals[i]), i == 7 ? copies[8] : copies[i]) << i;
  }
  auto outside = std::make_shared<Transform>();
  EXPECT_EQ(remap.Map(outside), outside);
  EXPECT_EQ(remap.Map(std::shared_ptr<Transform>()), nullptr);
  // With no slots the index mask would be meaningless, so Find has to return before probing.
  EXPECT_EQ(ObjectRemap().Map(outside), outside);
}

}  // namespace
}  // namespace engine
