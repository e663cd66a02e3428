/*
 * Describes two editor-data components to the type registry, so that their record lists can be
 * written to a template, read from it and copied with an object. RecordList builds the three
 * operations for one list, and ValueOf, chosen at compile time by the value's type, supplies the
 * step for a single value. The list form of ValueOf calls the element form, so lists of numbers,
 * texts and references need no code of their own.
 */
#include "client/scripting/editor_data/editor_data_type_fields.h"

#include "client/scripting/editor_data/lua_data_behaviour.h"
#include "client/scripting/editor_data/serialized_data_for_lua.h"
#include "engine/core/type_registry.h"

namespace {

using engine::ObjectRemap;
using engine::TemplateReferenceReader;
using engine::TemplateReferenceWriter;
using nlohmann::json;
using ObjectList = std::vector<std::shared_ptr<engine::Object>>;

// How one kind of record value reads, writes and copies (references into a copied tree are remapped).
template <typename V>
struct ValueOf {
  // Plain values hold no references, so the writer, reader and remap go unused; the parameters
  // only keep the signatures alike for RecordList.
  static json Write(const V& v, TemplateReferenceWriter&) { return engine::FieldCodec<V>::ToJson(v); }
  static V Read(const json& j, TemplateReferenceReader&) { return engine::FieldCodec<V>::FromJson(j); }
  static V Copy(const V& v, const ObjectRemap&) { return v; }
};
// This specialization keeps object pointers away from the plain codec, since a reference can only
// be written or resolved relative to its template.
template <>
struct ValueOf<std::shared_ptr<engine::Object>> {
  using V = std::shared_ptr<engine::Object>;
  static json Write(const V& v, TemplateReferenceWriter& w) { return engine::WriteReference(w, v); }
  static V Read(const json& j, TemplateReferenceReader& r) { return engine::ReadReference<engine::Object>(r, j); }
  static V Copy(const V& v, const ObjectRemap& remap) { return remap.Map(v); }
};
// A shared list: null for none; a copy gets a list of its own.
template <typename E>
struct ValueOf<std::shared_ptr<std::vector<E>>> {
  using V = std::shared_ptr<std::vector<E>>;
  static json Write(const V& v, TemplateReferenceWriter& w) {
    // Null and empty stay distinct: no list is written as null, an empty one as [].
    if (!v) return nullptr;
    json array = json::array();
    for (const auto& e : *v) array.push_back(ValueOf<E>::Write(e, w));
    return array;
  }
  static V Read(const json& j, TemplateReferenceReader& r) {
    if (j.is_null()) return nullptr;
    // A bare value is not taken as a list of one: 3 where a list belongs throws.
    if (!j.is_array()) throw json::type_error::create(302, "expected an array or null", &j);
    auto list = std::make_shared<std::vector<E>>();
    for (const auto& e : j) list->push_back(ValueOf<E>::Read(e, r));
    return list;
  }
  static V Copy(const V& v, const ObjectRemap& remap) {
    if (!v) return nullptr;
    // Returning the same pointer would let an edit through the copy change the original's list.
    auto list = std::make_shared<std::vector<E>>();
    for (const auto& e : *v) list->push_back(ValueOf<E>::Copy(e, remap));
    return list;
  }
};

// A list of records of two members: a key and a value.
template <typename T, typename Record, typename Key, typename Value>
engine::FieldInfo RecordList(std::string name, std::vector<Record> T::*list, Key Record::*key, Value Record::*value,
                             const char* keyName) {
  using Of = ValueOf<Value>;
  // The lambdas outlive this call, so they capture by value. For keyName that copies only the
  // pointer, so the text must live as long as the field, as a string literal does.
  return engine::RecordField<T>(
      std::move(name),
      [=](const T& c, TemplateReferenceWriter& w) {
        json array = json::array();
        // The nested braces make an object, because each inner pair starts with a string:
        // {"dataKey": "speed", "value": 2.5}.
        for (const auto& r : c.*list) array.push_back({{keyName, r.*key}, {"value", Of::Write(r.*value, w)}});
        return array;
      },
      [=](T& c, const json& j, TemplateReferenceReader& reader) {
        if (!j.is_array()) throw json::type_error::create(302, "expected an array of records", &j);
        // Records gather in a local list and replace the component's list only after all have been
        // read, so a bad record leaves the old list as it was.
        std::vector<Record> records;
        for (const auto& item : j) {
          Record r{};
          // The key is required, as at() throws without it. A missing "value" is accepted and
          // leaves what Record{} gave.
          r.*key = item.at(keyName).template get<Key>();
          if (auto v = item.find("value"); v != item.end()) r.*value = Of::Read(*v, reader);
          records.push_back(std::move(r));
        }
        c.*list = std::move(records);
      },
      [=](T& to, const T& from, const ObjectRemap& remap) {
        std::vector<Record> records;
        records.reserve((from.*list).size());
        for (const auto& r : from.*list) {
          Record copy{};
          copy.*key = r.*key;
          copy.*value = Of::Copy(r.*value, remap);
          records.push_back(std::move(copy));
        }
        to.*list = std::move(records);
      });
}

// The value type is deduced from the record type, so one helper serves numbers, texts, references
// and lists of them.
template <typename Record>
engine::FieldInfo KeyedData(std::string name, std::vector<Record> SerializedDataForLua::*list) {
  return RecordList(std::move(name), list, &Record::dataKey, &Record::value, "dataKey");
}

}  // namespace

// Registration happens on this call, not during static initialisation, so it must come before a
// template naming these types is built.
void RegisterEditorDataTypes() {
  using GameLib::Lua::Injection;
  using GameLib::Lua::LuaDataBehaviour;
  auto& registry = engine::TypeRegistry::Instance();
  registry.Register(engine::TypeRegistry::Describe<LuaDataBehaviour>(
      "LuaDataBehaviour",
      {RecordList("datas", &LuaDataBehaviour::datas, &Injection::name, &Injection::value, "name")}));
  registry.Register(engine::TypeRegistry::Describe<SerializedDataForLua>(
      "SerializedDataForLua",
      {KeyedData("data_double", &SerializedDataForLua::data_double),
       KeyedData("data_string", &SerializedDataForLua::data_string),
       KeyedData("data_object", &SerializedDataForLua::data_object),
       KeyedData("data_double_list", &SerializedDataForLua::data_double_list),
       KeyedData("data_string_list", &SerializedDataForLua::data_string_list),
       KeyedData("data_object_list", &SerializedDataForLua::data_object_list)}));
}
