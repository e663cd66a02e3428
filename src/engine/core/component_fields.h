#pragma once
// Typed helpers that describe a component's editor-set fields for the type registry. Each makes one
// FieldInfo: its template JSON (values through FieldCodec, references as in component_field.h) and a direct
// copy for Instantiate (member to member, references through the copy's remap, no lookup by name).
//
//   TypeRegistry::Instance().Register(TypeRegistry::Describe<Toggle>("GlivToggle", {
//       ValueField("group", &Toggle::group),                        // a data member
//       PropertyField<Toggle>("value", &Toggle::value, &Toggle::set_value),  // a getter and setter
//       ReferenceField("activeSprite", &Toggle::activeSprite),      // an object, transform or component
//   }));
//
// A reference field's pointer type says what it may hold: `SceneObject` an object of the template,
// `Transform` an object's transform, a component type the first component of that type on an object (or
// the one the template names), an asset type (`Texture2D`, `AudioClip`, `Material`, ...) an asset of a
// loaded bundle, and `Object` any of these. References into the template are remapped by Instantiate to the
// copy; references to assets and to objects outside the copied tree are kept.
//
//   ValueField(name, &T::member)                  ValueFieldAt<T>(name, access)          access(T&) -> V&
//   PropertyField<T>(name, getter, setter)
//   ReferenceField(name, &T::member)              ReferenceFieldAt<T>(name, access)      shared_ptr<R>&
//   ReferenceProperty<T>(name, getter, setter)
//   ReferenceListField(name, &T::member)          ReferenceListFieldAt<T>(name, access)  vector<shared_ptr<R>>&
//   ReferenceListProperty<T>(name, getter, setter)
//   LiveReferenceListField(name, &T::member)      shared_ptr<vector<shared_ptr<R>>>, a list scripts hold
//   AssetField / AssetListField                   ReferenceField(List) for an asset type only
//   RecordField<T>(name, save, load, copy)        anything else (lists of keyed records, ...), with
//                                                 ReadReference / WriteReference for the references in it

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component_field.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace field_detail {

template <typename T>
const T& As(const Component& c) {
  return static_cast<const T&>(c);
}
template <typename T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

std::string DemangledName(const std::type_info& type);

template <typename R>
constexpr bool kSceneTarget = std::is_same_v<R, SceneObject> || std::is_base_of_v<Component, R>;

template <typename R>
std::shared_ptr<const ReferenceTarget> MakeTarget() {
  auto target = std::make_shared<ReferenceTarget>();
  target->typeName = DemangledName(typeid(R));
  target->inTemplate = kSceneTarget<R> || std::is_same_v<R, Object>;
  target->asset = !kSceneTarget<R>;
  target->onObject = [](const SceneObject& object) -> std::shared_ptr<Object> {
    if constexpr (std::is_same_v<R, SceneObject> || std::is_same_v<R, Object>) {
      return std::const_pointer_cast<SceneObject>(object.SharedAs<const SceneObject>());
    } else if constexpr (std::is_same_v<R, Transform>) {
      return object.transform();
    } else if constexpr (std::is_base_of_v<Component, R>) {
      return object.GetComponent<R>();
    } else {
      return nullptr;
    }
  };
  target->fit = [](const std::shared_ptr<Object>& object) -> std::shared_ptr<Object> {
    return std::dynamic_pointer_cast<R>(object) ? object : nullptr;
  };
  return target;
}

template <typename Ptr>
struct Pointee;
template <typename R>
struct Pointee<std::shared_ptr<R>> {
  using Type = R;
};
template <typename List>
struct ListPointee;
template <typename R>
struct ListPointee<std::vector<std::shared_ptr<R>>> {
  using Type = R;
};

template <typename T, typename Access>
using Accessed = std::remove_cvref_t<decltype(std::declval<Access>()(std::declval<T&>()))>;
template <typename T, typename Get>
using Got = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;

}  // namespace field_detail

// The target of reference fields that hold an R (one per type).
template <typename R>
const std::shared_ptr<const ReferenceTarget>& TargetOf() {
  static_assert(std::is_base_of_v<Object, R>, "references hold engine objects");
  static const std::shared_ptr<const ReferenceTarget> target = field_detail::MakeTarget<R>();
  return target;
}

// A reference inside a record field's JSON.
template <typename R>
std::shared_ptr<R> ReadReference(TemplateReferenceReader& reader, const nlohmann::json& json) {
  return std::dynamic_pointer_cast<R>(reader.Read(json, *TargetOf<R>()));
}
template <typename R>
nlohmann::json WriteReference(TemplateReferenceWriter& writer, const std::shared_ptr<R>& reference) {
  return writer.Write(std::static_pointer_cast<Object>(std::const_pointer_cast<std::remove_const_t<R>>(reference)));
}

// --- Values. The member forms are the property forms over an accessor.

template <typename T, typename Get, typename Set>
FieldInfo PropertyField(std::string name, Get get, Set set) {
  using V = field_detail::Got<T, Get>;
  using field_detail::As;
  FieldInfo field;
  field.name = std::move(name);
  field.kind = FieldKind::Value;
  field.save = [get](const Component& c, TemplateReferenceWriter&) {
    return FieldCodec<V>::ToJson(std::invoke(get, As<T>(c)));
  };
  field.load = [set](Component& c, const nlohmann::json& json, TemplateReferenceReader&) {
    std::invoke(set, As<T>(c), FieldCodec<V>::FromJson(json));
  };
  field.copy = [get, set](Component& to, const Component& from, const ObjectRemap&) {
    std::invoke(set, As<T>(to), V(std::invoke(get, As<T>(from))));
  };
  return field;
}

namespace field_detail {
// The getter and setter of what `access(T&)` names.
template <typename T, typename Access>
auto Getter(Access access) {
  return [access](const T& c) -> decltype(auto) { return access(c); };
}
template <typename T, typename Access>
auto Setter(Access access) {
  return [access](T& c, Accessed<T, Access> value) { access(c) = std::move(value); };
}
}  // namespace field_detail

template <typename T, typename Access>
FieldInfo ValueFieldAt(std::string name, Access access) {
  return PropertyField<T>(std::move(name), field_detail::Getter<T>(access), field_detail::Setter<T>(access));
}

template <typename T, typename V>
FieldInfo ValueField(std::string name, V T::*member) {
  return ValueFieldAt<T>(std::move(name), [member](auto& c) -> auto& { return c.*member; });
}

// --- References.

template <typename T, typename Get, typename Set>
FieldInfo ReferenceProperty(std::string name, Get get, Set set) {
  using R = typename field_detail::Pointee<field_detail::Got<T, Get>>::Type;
  using field_detail::As;
  FieldInfo field;
  field.name = std::move(name);
  field.kind = FieldKind::Reference;
  field.target = TargetOf<R>();
  field.save = [get](const Component& c, TemplateReferenceWriter& writer) {
    return WriteReference(writer, std::shared_ptr<R>(std::invoke(get, As<T>(c))));
  };
  field.load = [set](Component& c, const nlohmann::json& json, TemplateReferenceReader& reader) {
    std::invoke(set, As<T>(c), ReadReference<R>(reader, json));
  };
  field.copy = [get, set](Component& to, const Component& from, const ObjectRemap& remap) {
    std::invoke(set, As<T>(to), remap.Map(std::invoke(get, As<T>(from))));
  };
  return field;
}

template <typename T, typename Access>
FieldInfo ReferenceFieldAt(std::string name, Access access) {
  return ReferenceProperty<T>(std::move(name), field_detail::Getter<T>(access), field_detail::Setter<T>(access));
}

template <typename T, typename R>
FieldInfo ReferenceField(std::string name, std::shared_ptr<R> T::*member) {
  return ReferenceFieldAt<T>(std::move(name), [member](auto& c) -> auto& { return c.*member; });
}

namespace field_detail {

template <typename R>
nlohmann::json WriteList(TemplateReferenceWriter& writer, const std::vector<std::shared_ptr<R>>& list) {
  nlohmann::json array = nlohmann::json::array();
  for (const auto& item : list) array.push_back(WriteReference(writer, item));
  return array;
}
template <typename R>
std::vector<std::shared_ptr<R>> ReadList(TemplateReferenceReader& reader, const nlohmann::json& json) {
  if (!json.is_array()) throw nlohmann::json::type_error::create(302, "expected an array of references", &json);
  std::vector<std::shared_ptr<R>> list;
  list.reserve(json.size());
  for (const auto& item : json) list.push_back(ReadReference<R>(reader, item));
  return list;
}
template <typename R>
std::vector<std::shared_ptr<R>> MapList(const ObjectRemap& remap, const std::vector<std::shared_ptr<R>>& list) {
  std::vector<std::shared_ptr<R>> mapped;
  mapped.reserve(list.size());
  for (const auto& item : list) mapped.push_back(remap.Map(item));
  return mapped;
}

}  // namespace field_detail

template <typename T, typename Get, typename Set>
FieldInfo ReferenceListProperty(std::string name, Get get, Set set) {
  using R = typename field_detail::ListPointee<field_detail::Got<T, Get>>::Type;
  using field_detail::As;
  FieldInfo field;
  field.name = std::move(name);
  field.kind = FieldKind::ReferenceList;
  field.target = TargetOf<R>();
  field.save = [get](const Component& c, TemplateReferenceWriter& writer) {
    return field_detail::WriteList(writer, std::invoke(get, As<T>(c)));
  };
  field.load = [set](Component& c, const nlohmann::json& json, TemplateReferenceReader& reader) {
    std::invoke(set, As<T>(c), field_detail::ReadList<R>(reader, json));
  };
  field.copy = [get, set](Component& to, const Component& from, const ObjectRemap& remap) {
    std::invoke(set, As<T>(to), field_detail::MapList(remap, std::invoke(get, As<T>(from))));
  };
  return field;
}

template <typename T, typename Access>
FieldInfo ReferenceListFieldAt(std::string name, Access access) {
  return ReferenceListProperty<T>(std::move(name), field_detail::Getter<T>(access), field_detail::Setter<T>(access));
}

template <typename T, typename R>
FieldInfo ReferenceListField(std::string name, std::vector<std::shared_ptr<R>> T::*member) {
  return ReferenceListFieldAt<T>(std::move(name), [member](auto& c) -> auto& { return c.*member; });
}

// A list the scripts hold live (a shared vector): read and set whole, so a template or a copy gives the
// component a list of its own. An absent list reads as empty.
template <typename T, typename R>
FieldInfo LiveReferenceListField(std::string name, std::shared_ptr<std::vector<std::shared_ptr<R>>> T::*member) {
  using List = std::vector<std::shared_ptr<R>>;
  return ReferenceListProperty<T>(
      std::move(name), [member](const T& c) { return c.*member ? *(c.*member) : List{}; },
      [member](T& c, List list) { c.*member = std::make_shared<List>(std::move(list)); });
}

// Asset references: the same fields, for a pointer type that cannot point into a template.
template <typename T, typename R>
FieldInfo AssetField(std::string name, std::shared_ptr<R> T::*member) {
  static_assert(!field_detail::kSceneTarget<R> && !std::is_same_v<R, Object>, "an asset type");
  return ReferenceField(std::move(name), member);
}
template <typename T, typename R>
FieldInfo AssetListField(std::string name, std::vector<std::shared_ptr<R>> T::*member) {
  static_assert(!field_detail::kSceneTarget<R> && !std::is_same_v<R, Object>, "an asset type");
  return ReferenceListField(std::move(name), member);
}

// --- Anything else: the three parts written out. `save(const T&, TemplateReferenceWriter&) -> json`,
// `load(T&, const json&, TemplateReferenceReader&)`, `copy(T& to, const T& from, const ObjectRemap&)`.
template <typename T, typename Save, typename Load, typename Copy>
FieldInfo RecordField(std::string name, Save save, Load load, Copy copy) {
  using field_detail::As;
  FieldInfo field;
  field.name = std::move(name);
  field.kind = FieldKind::Record;
  field.save = [save](const Component& c, TemplateReferenceWriter& writer) { return save(As<T>(c), writer); };
  field.load = [load](Component& c, const nlohmann::json& json, TemplateReferenceReader& reader) {
    load(As<T>(c), json, reader);
  };
  field.copy = [copy](Component& to, const Component& from, const ObjectRemap& remap) {
    copy(As<T>(to), As<T>(from), remap);
  };
  return field;
}

}  // namespace engine
