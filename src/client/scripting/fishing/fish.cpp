/*
 * Describes the Fish component and its data fields to the engine's type registry during static
 * initialisation.
 */
#include "client/scripting/fishing/fish.h"

#include "engine/core/component_fields.h"
#include "engine/core/type_registry.h"

namespace CS {

namespace {

// The constant exists to run the lambda once at start-up. A field added to Fish is known to the
// registry only if it is listed here too.
const bool kFishRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<Fish>(
      "Fish", {ValueField("pathID", &Fish::pathID), ValueField("length", &Fish::length),
               ValueField("width", &Fish::width), ValueField("scaleRatio", &Fish::scaleRatio),
               ValueField("radius", &Fish::radius), ValueField("pathIndex", &Fish::pathIndex),
               ValueField("up", &Fish::up), ValueField("right", &Fish::right),
               ValueField("position", &Fish::position)}));
  return true;
}();

}  // namespace

const char* Fish::TypeName() const { return "Fish"; }

}  // namespace CS
