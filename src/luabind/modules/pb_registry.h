#pragma once

// The descriptor registry behind one Lua state's `pb` module: the loaded
// descriptor files, the pool built from them and the message factory.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

namespace luabind::pb {

// Decoding and encoding switches set by pb.option.
struct Options {
  bool enum_as_name = true;         // decode enums as value names (else numbers)
  bool int64_as_string = false;     // decode 64-bit integers as decimal strings (else numbers)
  bool use_default_values = false;  // decoded tables carry defaults for absent scalar fields
};

class Registry {
 public:
  Registry();

  // Adds the files of a serialized FileDescriptorSet; a file whose name is already loaded
  // replaces the old one. The pool is rebuilt from all files, so on any error nothing
  // changes and the error text is returned.
  std::optional<std::string> Load(std::span<const uint8_t> serialized_set);

  // Forgets every file and type.
  void Clear();

  // Makes a type invisible to lookups (pb.clear(type)); the descriptors stay in the pool,
  // so messages that use it as a field keep working. Loading a file that defines the type
  // makes it visible again.
  void Hide(std::string_view name);

  // Lookups by full name, with or without a leading '.'; hidden types are not found.
  const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
  const google::protobuf::EnumDescriptor* FindEnum(std::string_view name) const;

  // Full names (with a leading '.') of every visible message and enum, file by file.
  std::vector<std::string> TypeNames() const;

  // The prototype message of a type found by FindMessage.
  const google::protobuf::Message& Prototype(const google::protobuf::Descriptor* type);

  Options options;

 private:
  bool Hidden(std::string_view full_name) const;

  std::map<std::string, google::protobuf::FileDescriptorProto> files_;
  std::unique_ptr<google::protobuf::DescriptorPool> pool_;
  std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;  // after pool_: destroyed first
  std::set<std::string, std::less<>> hidden_;
};

}  // namespace luabind::pb
