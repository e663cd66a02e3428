/*
 * Wraps peers in JavaObject handles, pairing each with the static members of its class; one path
 * serves results and fields, the other new objects.
 */
#include "engine/java/java_object.h"

#include "engine/java/java_exception.h"

namespace engine::java {

std::shared_ptr<JavaObject> detail::ResultType<std::shared_ptr<JavaObject>>::From(const JavaValue& value) {
  auto peer = FromJava<std::shared_ptr<JavaPeer>>(value);
  if (!peer) return nullptr;
  // The object's class may have static members of its own.
  std::shared_ptr<JavaPeer> statics;
  // Find throws for an unregistered class, so Has is asked first. Such an object still gets a
  // handle, and only its static calls fail.
  if (Registry::Current().Has(peer->className())) statics = Registry::Current().Find(peer->className()).statics;
  return std::make_shared<JavaObject>(std::move(peer), std::move(statics));
}

std::shared_ptr<JavaObject> JavaObject::Adopt(const ClassDefinition& definition, std::shared_ptr<JavaPeer> peer) {
  // Refusing null here lets className() use the peer without a check.
  if (!peer) throw JavaException("java.lang.InstantiationException: " + definition.name);
  return std::make_shared<JavaObject>(std::move(peer), definition.statics);
}

}  // namespace engine::java
