#pragma once
// One editor-set field of a component type, as templates and Instantiate see it: its template JSON (save
// and load), and its copy into an instantiated component, with references into the copied tree remapped.
// The typed helpers that make fields are in component_fields.h.
//
// A reference in a template's JSON is one of:
//   null                                             no object
//   {"path": "Panel/Bg"}                             the object at that path below the template's root ("" is the
//                                                    root), or what the field holds of it: its transform, or its
//                                                    first component of the field's type
//   {"path": "Panel/Bg", "component": "GlivLabel"}   that object's component of that registered type
//   {"bundle": "loadresources/gui/x", "asset": "Y"}  the asset Y of the loaded bundle named by its path

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class Component;
class SceneObject;

// Maps the objects of a copied tree (scene objects, transforms, components) to their copies; a reference
// to anything outside the tree stays as it is. Built once per copy, before any field is copied, so copying
// a reference is one probe of an open-addressed table. Every copy added has its original's type.
class ObjectRemap {
 public:
  // Room for `count` entries without growing.
  void Reserve(size_t count);
  void Add(const Object* original, std::shared_ptr<Object> copy);
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& reference) const {
    if (!reference) return nullptr;
    const Slot* slot = Find(reference.get());
    return slot == nullptr ? reference : slot->copy;
  }
  template <typename T>
  std::shared_ptr<T> Map(const std::shared_ptr<T>& reference) const {
    if (!reference) return nullptr;
    const Slot* slot = Find(static_cast<const Object*>(reference.get()));
    // The copy is of the original's type, so it is a T as well.
    return slot == nullptr ? reference : std::static_pointer_cast<T>(slot->copy);
  }

 private:
  struct Slot {
    const Object* original = nullptr;
    std::shared_ptr<Object> copy;
  };
  size_t IndexOf(const Object* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull) & (slots_.size() - 1);
  }
  const Slot* Find(const Object* key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = IndexOf(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].original == key) return &slots_[i];
      if (slots_[i].original == nullptr) return nullptr;
    }
  }
  void Grow(size_t capacity);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t count_ = 0;
};

// What a reference field holds.
struct ReferenceTarget {
  // For messages: the C++ type's name.
  std::string typeName;
  // Whether the field may point into the template (a scene object, transform or component) and whether it
  // may hold an asset.
  bool inTemplate = false;
  bool asset = false;
  // What the field takes of an object of the template: the object, its transform or its first component
  // of the field's type; null when it has none.
  std::function<std::shared_ptr<Object>(const SceneObject&)> onObject;
  // `object` when the field can hold it, else null.
  std::function<std::shared_ptr<Object>(const std::shared_ptr<Object>&)> fit;
};

// Turns template references into objects while a template is built. Throws AssetError for a malformed
// reference, a path that is not in the template or a target the field cannot hold; an asset of a bundle
// that is not loaded is logged and read as null.
class TemplateReferenceReader {
 public:
  virtual ~TemplateReferenceReader() = default;
  virtual std::shared_ptr<Object> Read(const nlohmann::json& reference, const ReferenceTarget& target) = 0;
  // An asset of a loaded bundle, null (logged) when it is not there; for fields that make their own
  // object from an asset (a sprite's atlas from the atlas and its texture).
  virtual std::shared_ptr<Object> Asset(const std::string& bundle, const std::string& name) = 0;
};

// Turns the references of a tree's components into template references. Throws AssetError for an object
// that is neither in the tree (under a path that names it alone) nor an asset of a loaded bundle.
class TemplateReferenceWriter {
 public:
  virtual ~TemplateReferenceWriter() = default;
  virtual nlohmann::json Write(const std::shared_ptr<Object>& reference) = 0;
};

enum class FieldKind {
  Value,          // JSON values only
  Reference,      // one reference
  ReferenceList,  // an array of references
  Record,         // values and references mixed (a list of keyed records, ...)
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Value;
  // Reference and ReferenceList: what the references may point at.
  std::shared_ptr<const ReferenceTarget> target;
  std::function<nlohmann::json(const Component&, TemplateReferenceWriter&)> save;
  // Throws nlohmann::json::exception (or AssetError) for a value of the wrong kind.
  std::function<void(Component&, const nlohmann::json&, TemplateReferenceReader&)> load;
  // `copy` is a fresh component of the same type as `source`.
  std::function<void(Component& copy, const Component& source, const ObjectRemap& remap)> copy;

  bool isReference() const { return kind == FieldKind::Reference || kind == FieldKind::ReferenceList; }
};

}  // namespace engine
