/*
 * Builds one simulated peer for each Java class of the host and registers it, so that what the
 * game constructs and what the returned handles reach is the same object. The device and avatar
 * classes are constructed without arguments; the SDK class takes two texts and rebinds its shared
 * object at every construction. The player class exists for its static activity field and refuses
 * to be constructed.
 */
#include "native/host_classes.h"

#include "engine/java/java_exception.h"
#include "engine/java/player_class.h"

namespace native {

namespace {
// Every `new` of the class hands out its one simulated object and records the construction.
template <typename Peer>
engine::java::ClassDefinition SharedInstanceClass(const std::shared_ptr<Peer>& peer,
                                                  std::shared_ptr<engine::java::JavaPeer> statics) {
  return engine::java::ClassDefinition::NoArgs(
      peer->className(),
      [peer]() -> std::shared_ptr<engine::java::JavaPeer> {
        // Throws when a test has set a failure for "<init>", so the caller then gets no object
        // although the attempt is recorded.
        peer->script().Enter("<init>", {});
        return peer;
      },
      std::move(statics));
}

// `new OstavSDKUtilAction(objectName, messageName)`: the two texts name where answers go.
engine::java::ClassDefinition SdkModuleClass(const std::shared_ptr<OstavSDKUtilAction>& peer) {
  engine::java::ClassDefinition definition;
  definition.name = peer->className();
  definition.construct = [peer](std::string_view signature,
                                std::span<const engine::java::JavaValue> args) -> std::shared_ptr<engine::java::JavaPeer> {
    using engine::java::FromJava;
    // Must come before the arguments are indexed: a matching signature is what guarantees that
    // args[0] and args[1] exist.
    if (signature != engine::java::MethodSignature<void, std::string, std::string>()) {
      throw engine::java::JavaException::NoSuchMethod(peer->className(), "<init>", signature, false);
    }
    peer->script().Enter("<init>", {args.begin(), args.end()});
    // Runs after Enter, so a scripted construction failure leaves the earlier names in place.
    // Otherwise the latest construction wins for all holders, because they share one peer.
    peer->Bind(FromJava<std::string>(args[0]), FromJava<std::string>(args[1]));
    return peer;
  };
  return definition;
}

}  // namespace

HostClasses RegisterHostClasses(engine::java::Registry& registry, const HostProfile& profile) {
  HostClasses classes;
  classes.deviceUtil = std::make_shared<DeviceUtil>(profile);
  classes.avatarPicker = std::make_shared<AvatarPicker>(profile);
  registry.Register(SharedInstanceClass(classes.deviceUtil, classes.deviceUtil->statics()));
  registry.Register(SharedInstanceClass(classes.avatarPicker, nullptr));
  classes.sdkUtilAction = std::make_shared<OstavSDKUtilAction>(profile);
  registry.Register(SdkModuleClass(classes.sdkUtilAction));
  classes.playerActivity = std::make_shared<PlayerActivity>();
  auto playerStatics = std::make_shared<engine::java::JavaPeer>(std::string(engine::java::kPlayerClassName));
  playerStatics->SetField("currentActivity",
                          engine::java::JavaValue(std::static_pointer_cast<engine::java::JavaPeer>(classes.playerActivity)));
  registry.Register(engine::java::ClassDefinition::NoArgs(
      std::string(engine::java::kPlayerClassName),
      [] () -> std::shared_ptr<engine::java::JavaPeer> {
        // The class offers only statics here, so a construction is reported as a missing "()V"
        // constructor.
        throw engine::java::JavaException::NoSuchMethod(std::string(engine::java::kPlayerClassName), "<init>", "()V",
                                                        false);
      },
      playerStatics));
  return classes;
}

}  // namespace native
