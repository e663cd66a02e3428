#include "client/scripting/components/lua_serialize_field.h"

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

namespace {

// A list field set from a JSON array; a template replaces the whole list.
template <typename V>
engine::FieldInfo ListField(std::string name, std::shared_ptr<std::vector<V>> LuaSerializeField::*member) {
  return engine::FieldInfo{
      std::move(name),
      [member](const engine::Component& c) {
        const auto& list = static_cast<const LuaSerializeField&>(c).*member;
        return list ? nlohmann::json(*list) : nlohmann::json::array();
      },
      [member](engine::Component& c, const nlohmann::json& j) {
        static_cast<LuaSerializeField&>(c).*member = std::make_shared<std::vector<V>>(j.get<std::vector<V>>());
      },
      nullptr, nullptr};
}

// The object list has no template form yet: references in templates are single objects. Copies keep it.
const bool kRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<LuaSerializeField>(
      "LuaSerializeField", {ListField("SerializeFiled_Double", &LuaSerializeField::SerializeFiled_Double),
                            ListField("SerializeFiled_String", &LuaSerializeField::SerializeFiled_String)}));
  return true;
}();

}  // namespace

const char* LuaSerializeField::TypeName() const { return "LuaSerializeField"; }

void LuaSerializeField::CopyFrom(const engine::Component& source, const engine::ObjectRemap& remap) {
  const auto& other = static_cast<const LuaSerializeField&>(source);
  SerializeFiled_Double = std::make_shared<std::vector<double>>(other.SerializeFiled_Double ? *other.SerializeFiled_Double
                                                                                           : std::vector<double>{});
  SerializeFiled_String = std::make_shared<std::vector<std::string>>(
      other.SerializeFiled_String ? *other.SerializeFiled_String : std::vector<std::string>{});
  SerializeFiled_Object = std::make_shared<std::vector<std::shared_ptr<engine::Object>>>();
  if (other.SerializeFiled_Object) {
    for (const auto& object : *other.SerializeFiled_Object) SerializeFiled_Object->push_back(remap.Map(object));
  }
}
