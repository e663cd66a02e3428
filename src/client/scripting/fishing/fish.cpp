#include "client/scripting/fishing/fish.h"

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

namespace CS {

namespace {

// A vector as [x, y, z] in templates.
engine::FieldInfo VectorField(std::string name, engine::Vector3 Fish::*member) {
  return engine::FieldInfo{
      std::move(name),
      [member](const engine::Component& c) {
        const engine::Vector3 v = static_cast<const Fish&>(c).*member;
        return nlohmann::json::array({v.x, v.y, v.z});
      },
      [member](engine::Component& c, const nlohmann::json& j) {
        static_cast<Fish&>(c).*member = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
      },
      nullptr, nullptr};
}

const bool kRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<Fish>(
      "Fish", {ValueField("pathID", &Fish::pathID), ValueField("length", &Fish::length),
               ValueField("width", &Fish::width), ValueField("scaleRatio", &Fish::scaleRatio),
               ValueField("radius", &Fish::radius), ValueField("pathIndex", &Fish::pathIndex),
               VectorField("up", &Fish::up), VectorField("right", &Fish::right),
               VectorField("position", &Fish::position)}));
  return true;
}();

}  // namespace

const char* Fish::TypeName() const { return "Fish"; }

}  // namespace CS
