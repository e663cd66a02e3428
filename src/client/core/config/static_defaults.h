#pragma once
// The start-up values of a class's static fields, taken when the defining file is initialised (after the
// fields' own initialisers, which the header holds), so ResetStatics() restores them without each default
// being written a second time.
//
//   // header:  static inline int32_t GameId = 8;  ...  private: static const hx::StaticDefaults defaults_;
//   // source:  const hx::StaticDefaults Record::defaults_(&GameId, &ClientKind);
//   //          void Record::ResetStatics() { defaults_.Restore(); }

#include <functional>
#include <vector>

namespace hx {

class StaticDefaults {
 public:
  template <typename... T>
  explicit StaticDefaults(T*... fields) {
    restorers_.reserve(sizeof...(T));
    (Keep(fields), ...);
  }
  void Restore() const {
    for (const auto& restore : restorers_) restore();
  }

 private:
  template <typename T>
  void Keep(T* field) {
    restorers_.emplace_back([field, value = *field] { *field = value; });
  }
  std::vector<std::function<void()>> restorers_;
};

}  // namespace hx
