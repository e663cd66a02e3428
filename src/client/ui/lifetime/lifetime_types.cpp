/*
 * Publishes the lifetime components to the shared type registry, each under a string name and, for
 * some, with the fields that outside data may set. One call covers the whole group, and each entry
 * stands alone, so their order carries no meaning.
 */
#include "client/ui/lifetime/lifetime_types.h"

#include "client/ui/lifetime/delayed_reveal.h"
#include "client/ui/lifetime/destroy_on_time.h"
#include "client/ui/lifetime/rand_anim.h"
#include "client/ui/lifetime/record_game_object_active.h"
#include "client/ui/lifetime/set_user_flag_when_disable.h"
#include "client/ui/lifetime/shake.h"
#include "engine/core/type_registry.h"

void RegisterLifetimeTypes() {
  using engine::TypeRegistry;
  using engine::ValueField;
  auto& registry = TypeRegistry::Instance();
  // The quoted names are the external keys and the member pointers say where a value lands.
  // Renaming a member therefore does not rename its key.
  registry.Register(TypeRegistry::Describe<Delay>(
      "Delay", {ValueField("runOnce", &Delay::runOnce), ValueField("delayTime", &Delay::delayTime)}));
  registry.Register(TypeRegistry::Describe<AnimationDelay>("AnimationDelay"));
  registry.Register(TypeRegistry::Describe<RandAnim>("RandAnim"));
  registry.Register(TypeRegistry::Describe<Shake>(
      "Shake", {ValueField("shakeZTime", &Shake::shakeZTime), ValueField("change", &Shake::change)}));
  registry.Register(TypeRegistry::Describe<DestroyOnTime>("DestroyOnTime", {ValueField("_time", &DestroyOnTime::_time)}));
  registry.Register(TypeRegistry::Describe<SetUserFlagWhenDisable>("SetUserFlagWhenDisable"));
  registry.Register(TypeRegistry::Describe<RecordGameObjectActive>("RecordGameObjectActive"));
}
