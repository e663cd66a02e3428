#pragma once
// The Java classes that exist: whoever plays the Java host registers a factory per class name. The engine
// knows no class of its own; a name nobody registered is a class that does not exist.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/java_peer.h"
#include "engine/java/java_value.h"

namespace engine::java {

struct ClassDefinition {
  // Makes a new object for constructor arguments of the given JVM signature ("()V", "(I)V").
  // Throws JavaException (NoSuchMethod for a signature it lacks, or the constructor's own failure).
  using Constructor =
      std::function<std::shared_ptr<JavaPeer>(std::string_view signature, std::span<const JavaValue> args)>;

  std::string name;
  Constructor construct;
  // The class's static methods and fields; null when it has none.
  std::shared_ptr<JavaPeer> statics;

  // A class made only with no arguments.
  static ClassDefinition NoArgs(std::string name, std::function<std::shared_ptr<JavaPeer>()> make,
                                std::shared_ptr<JavaPeer> statics = nullptr);
};

class Registry {
 public:
  // The registry the bridge resolves class names in (one per process, like the JVM's class path).
  static Registry& Current();
  // No classes (tests start from a fresh process state).
  static void ResetStatics();

  // Registering a name again replaces its definition.
  void Register(ClassDefinition definition);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;
  // Throws JavaException ClassNotFound.
  ClassDefinition Find(std::string_view name) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, ClassDefinition, std::less<>> classes_;
};

}  // namespace engine::java
