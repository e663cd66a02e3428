#include "native/host_classes.h"

namespace native {

namespace {
// Every `new` of the class hands out its one simulated object and records the construction.
template <typename Peer>
engine::java::ClassDefinition SharedInstanceClass(const std::shared_ptr<Peer>& peer,
                                                  std::shared_ptr<engine::java::JavaPeer> statics) {
  return engine::java::ClassDefinition::NoArgs(
      peer->className(),
      [peer]() -> std::shared_ptr<engine::java::JavaPeer> {
        peer->script().Enter("<init>", {});
        return peer;
      },
      std::move(statics));
}
}  // namespace

HostClasses RegisterHostClasses(engine::java::Registry& registry, const HostProfile& profile) {
  HostClasses classes;
  classes.deviceUtil = std::make_shared<DeviceUtil>(profile);
  classes.avatarPicker = std::make_shared<AvatarPicker>(profile);
  registry.Register(SharedInstanceClass(classes.deviceUtil, classes.deviceUtil->statics()));
  registry.Register(SharedInstanceClass(classes.avatarPicker, nullptr));
  return classes;
}

}  // namespace native
