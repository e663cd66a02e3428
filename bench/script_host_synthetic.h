#pragma once
// The synthetic script classes of script_host_bench, about the size of the game's own (functions,
// variables, a constant). The members live on one base, so their wrappers are made once; each class is
// a distinct empty type (written by bench/CMakeLists.txt's generator into a few small files) registered
// with the full member list, as the game's classes are.

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "luabind/registrar.h"

namespace script_host_bench {

inline constexpr size_t kSyntheticClasses = 500;

struct SyntheticBase : engine::Object {
  int32_t Get() const { return value; }
  void Set(int32_t v) { value = v; }
  std::string Label() const { return name(); }
  int32_t Add(int32_t a, int32_t b) const { return a + b + value; }
  bool IsReady() const { return ready; }
  static int32_t Twice(int32_t v) { return 2 * v; }
  static std::string Text(const std::string& s) { return s; }
  int32_t value = 0;
  bool ready = false;
  std::string text;
  double ratio = 0;
  static inline int32_t shared = 0;
};

template <typename S>
void RegisterSynthetic(luabind::Registrar& r, const std::string& name, size_t index) {
  using B = SyntheticBase;
  r.BeginClass<S, SyntheticBase>(name)
      .template Constructor<S>()
      .template Function<&B::Get>("Get")
      .template Function<&B::Set>("Set")
      .template Function<&B::Label>("Label")
      .template Function<&B::Add>("Add")
      .template Function<&B::IsReady>("IsReady")
      .template Function<&B::Twice>("Twice")
      .template Function<&B::Text>("Text")
      .template Variable<&B::value>("value")
      .template Variable<&B::ready>("ready")
      .template Variable<&B::text>("text")
      .template Variable<&B::ratio>("ratio")
      .template Variable<&B::shared>("shared")
      .template ReadOnly<&B::Get>("Value")
      .Constant("Index", static_cast<double>(index))
      .EndClass();
}

// The base, registered once so the members' wrappers find their objects through it.
inline void RegisterSyntheticBase(luabind::Registrar& r) {
  r.BeginClass<SyntheticBase, engine::Object>("SyntheticBase").EndClass();
}

// Registers the base and every synthetic class (the per-class part made by the generator).
void RegisterAllSynthetic(luabind::Registrar& r);

}  // namespace script_host_bench
