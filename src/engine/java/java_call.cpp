/*
 * Carries out bridge calls on a peer: Invoke finds a body by name and signature and runs it, and
 * ReadField checks a stored value against the descriptor asked for. The peer is borrowed, so the
 * caller's handle must keep it alive until the call returns.
 */
#include "engine/java/java_call.h"

#include <exception>
#include <string>

#include "engine/java/java_exception.h"

namespace engine::java::detail {

JavaValue Invoke(const JavaPeer* peer, std::string_view className, std::string_view method,
                 std::string_view signature, std::span<const JavaValue> args, bool isStatic) {
  const MethodTable::Body* body = peer ? peer->methods().Find(method, signature) : nullptr;
  if (body == nullptr) throw JavaException::NoSuchMethod(className, method, signature, isStatic);
  try {
    return (*body)(args);
  } catch (const JavaException&) {
    // JavaException is itself a std::exception, so this handler has to come first; a failure from
    // a nested bridge call then keeps its own message and trace.
    throw;
  } catch (const std::exception& e) {
    // The host's own C++ failure is an exception thrown by the Java method.
    throw JavaException::Thrown(className, method, std::string("java.lang.RuntimeException: ") + e.what());
  }
}

JavaValue ReadField(const JavaPeer* peer, std::string_view className, std::string_view field,
                    std::string_view descriptor) {
  auto value = peer ? peer->Field(field) : std::nullopt;
  if (!value) throw JavaException::NoSuchField(className, field, descriptor);
  const bool isNull = std::holds_alternative<std::nullptr_t>(*value);
  // The descriptor must not be empty. Strings and objects start with L, while int, long and
  // boolean are single letters that null cannot match.
  const bool isReference = descriptor.front() == 'L';
  std::string_view actual;
  // The numbers follow the order of the alternatives in JavaValue and must change with it. An
  // index not listed leaves actual empty, which equals no valid descriptor.
  switch (value->index()) {
    case 1: actual = Descriptor<bool>(); break;
    case 2: actual = Descriptor<int32_t>(); break;
    case 3: actual = Descriptor<int64_t>(); break;
    case 4: actual = Descriptor<std::string>(); break;
    case 6: actual = Descriptor<std::shared_ptr<JavaPeer>>(); break;
    default: break;
  }
  if (!(isNull && isReference) && actual != descriptor) throw JavaException::NoSuchField(className, field, descriptor);
  return *value;
}

}  // namespace engine::java::detail
