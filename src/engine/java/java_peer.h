#pragma once
// The Java side of one object (or of a class's static members): what a host provides for each Java class.
// The bridge reaches it only through its method table and fields, as a native call reaches a JVM object.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/java/java_method_table.h"
#include "engine/java/java_value.h"

namespace engine::java {

class JavaPeer {
 public:
  explicit JavaPeer(std::string className) : className_(std::move(className)) {}
  virtual ~JavaPeer() = default;
  // Method bodies capture `this`: a peer is never copied.
  JavaPeer(const JavaPeer&) = delete;
  JavaPeer& operator=(const JavaPeer&) = delete;

  const std::string& className() const { return className_; }
  MethodTable& methods() { return methods_; }
  const MethodTable& methods() const { return methods_; }

  // Fields (a class's static fields live on its statics peer).
  void SetField(std::string_view name, JavaValue value);
  std::optional<JavaValue> Field(std::string_view name) const;

 private:
  std::string className_;
  MethodTable methods_;
  mutable std::mutex fieldsMutex_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

}  // namespace engine::java
