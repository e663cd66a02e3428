#pragma once
// What a bridge call does once the caller's types are known: find the method by name and signature and
// run it, turning any failure on the Java side into a JavaException.

#include <span>
#include <string_view>

#include "engine/java/java_peer.h"
#include "engine/java/java_value.h"

namespace engine::java::detail {

// `peer` may be null (a class without static members): the method is then missing.
JavaValue Invoke(const JavaPeer* peer, std::string_view className, std::string_view method,
                 std::string_view signature, std::span<const JavaValue> args, bool isStatic);
// A static field of the given descriptor; null references match String and object fields.
JavaValue ReadField(const JavaPeer* peer, std::string_view className, std::string_view field,
                    std::string_view descriptor);

}  // namespace engine::java::detail
