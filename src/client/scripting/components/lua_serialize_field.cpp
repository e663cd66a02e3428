#include "client/scripting/components/lua_serialize_field.h"

#include "engine/core/component_fields.h"
#include "engine/core/type_registry.h"

namespace {

// Each list is read and set whole: a template or a copy gives the component lists of its own, and objects
// inside a copied tree become their copies.
template <typename V>
engine::FieldInfo ListField(std::string name, std::shared_ptr<std::vector<V>> LuaSerializeField::*member) {
  return engine::PropertyField<LuaSerializeField>(
      std::move(name),
      [member](const LuaSerializeField& c) { return c.*member ? *(c.*member) : std::vector<V>{}; },
      [member](LuaSerializeField& c, std::vector<V> list) {
        c.*member = std::make_shared<std::vector<V>>(std::move(list));
      });
}

using Objects = std::vector<std::shared_ptr<engine::Object>>;

const bool kLuaSerializeFieldRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<LuaSerializeField>(
      "LuaSerializeField",
      {ListField("SerializeFiled_Double", &LuaSerializeField::SerializeFiled_Double),
       ListField("SerializeFiled_String", &LuaSerializeField::SerializeFiled_String),
       engine::ReferenceListProperty<LuaSerializeField>(
           "SerializeFiled_Object",
           [](const LuaSerializeField& c) { return c.SerializeFiled_Object ? *c.SerializeFiled_Object : Objects{}; },
           [](LuaSerializeField& c, Objects list) {
             c.SerializeFiled_Object = std::make_shared<Objects>(std::move(list));
           })}));
  return true;
}();

}  // namespace

const char* LuaSerializeField::TypeName() const { return "LuaSerializeField"; }
