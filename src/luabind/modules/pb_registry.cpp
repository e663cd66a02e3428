/*
 * Keeps the loaded descriptor files by name and builds one pool from all of them, from which types
 * are looked up. A load merges the new files into a copy of the file map and builds a second pool
 * from it; only when that succeeds do the new map, pool and factory replace the old ones. Hiding
 * works on top of the pool: lookups ask the pool first and then drop names found in hidden_.
 * Descriptors and prototypes belong to the current pool and factory, so pointers to them must not
 * be kept across Load or Clear.
 */
#include "luabind/modules/pb_registry.h"

#include <climits>
#include <functional>

namespace luabind::pb {
namespace gp = google::protobuf;
namespace {

// Removes one dot at most; an empty name stays empty.
std::string_view StripDot(std::string_view name) {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  return name;
}

class FirstError : public gp::DescriptorPool::ErrorCollector {
 public:
  void AddError(const std::string& filename, const std::string& element_name, const gp::Message*, ErrorLocation,
                const std::string& message) override {
    // Keeps the first error only, since later ones are often consequences of it. The text reads
    // "file: element: message", without the middle part when no element is named.
    if (text.empty()) text = filename + ": " + (element_name.empty() ? "" : element_name + ": ") + message;
  }
  std::string text;
};

// Builds files into a pool in dependency order.
class PoolBuilder {
 public:
  PoolBuilder(const std::map<std::string, gp::FileDescriptorProto>& files, gp::DescriptorPool& pool)
      : files_(files), pool_(pool) {}

  std::optional<std::string> BuildAll() {
    for (const auto& [name, proto] : files_)
      if (auto error = Build(name)) return error;
    return std::nullopt;
  }

 private:
  // Builds the imports of a file before the file itself, because the pool can only link to files
  // it already holds. Files reached earlier as an import are found in the pool and skipped.
  std::optional<std::string> Build(const std::string& name) {
    if (pool_.FindFileByName(name) != nullptr) return std::nullopt;
    auto it = files_.find(name);
    if (it == files_.end()) return "missing imported file " + name;
    // A name still in the set means the recursion came back to a file whose imports are being
    // built, as when a imports b and b imports a. Without this check it would not end.
    if (!in_progress_.insert(name).second) return "import cycle through " + name;
    for (const std::string& dependency : it->second.dependency())
      if (auto error = Build(dependency)) return error;
    FirstError errors;
    if (pool_.BuildFileCollectingErrors(it->second, &errors) == nullptr)
      return errors.text.empty() ? "cannot build " + name : errors.text;
    in_progress_.erase(name);
    return std::nullopt;
  }

  const std::map<std::string, gp::FileDescriptorProto>& files_;
  gp::DescriptorPool& pool_;
  std::set<std::string> in_progress_;
};

// Visits nested types too, including the entry types of maps. The names have no leading dot, the
// form hidden_ stores.
void ForEachType(const gp::Descriptor* message, const std::function<void(const std::string&)>& visit) {
  visit(message->full_name());
  for (int i = 0; i < message->enum_type_count(); ++i) visit(message->enum_type(i)->full_name());
  for (int i = 0; i < message->nested_type_count(); ++i) ForEachType(message->nested_type(i), visit);
}

void ForEachType(const gp::FileDescriptor* file, const std::function<void(const std::string&)>& visit) {
  for (int i = 0; i < file->enum_type_count(); ++i) visit(file->enum_type(i)->full_name());
  for (int i = 0; i < file->message_type_count(); ++i) ForEachType(file->message_type(i), visit);
}

}  // namespace

// Clear creates the pool and factory, so neither pointer is null afterwards.
Registry::Registry() { Clear(); }

std::optional<std::string> Registry::Load(std::span<const uint8_t> serialized_set) {
  gp::FileDescriptorSet set;
  // ParseFromArray takes an int length, so a larger size has to be refused before the cast.
  if (serialized_set.size() > static_cast<size_t>(INT_MAX) ||
      !set.ParseFromArray(serialized_set.data(), static_cast<int>(serialized_set.size())))
    return "invalid descriptor set";
  // All changes go to this copy, so an early return leaves the registry untouched.
  auto files = files_;
  std::vector<std::string> loaded;
  for (gp::FileDescriptorProto& file : *set.mutable_file()) {
    if (file.name().empty()) return "descriptor set holds a file without a name";
    // The name has to be saved before the next line moves the file's contents away.
    loaded.push_back(file.name());
    files[file.name()] = std::move(file);
  }
  auto pool = std::make_unique<gp::DescriptorPool>();
  if (auto error = PoolBuilder(files, *pool).BuildAll()) return error;

  // Only types of files in this set become visible again; types hidden in other files stay hidden.
  for (const std::string& name : loaded)
    ForEachType(pool->FindFileByName(name), [this](const std::string& type) {
      if (auto it = hidden_.find(type); it != hidden_.end()) hidden_.erase(it);
    });
  // The old factory refers to the old pool's descriptors, so it is replaced, and thereby
  // destroyed, before that pool is.
  factory_ = std::make_unique<gp::DynamicMessageFactory>(pool.get());
  pool_ = std::move(pool);
  files_ = std::move(files);
  return std::nullopt;
}

// Leaves options as they are; only files, types and hidden names go.
void Registry::Clear() {
  factory_.reset();
  pool_ = std::make_unique<gp::DescriptorPool>();
  factory_ = std::make_unique<gp::DynamicMessageFactory>(pool_.get());
  files_.clear();
  hidden_.clear();
}

void Registry::Hide(std::string_view name) {
  name = StripDot(name);
  // Unknown names are ignored, so a type loaded later under such a name is not hidden from the
  // start.
  if (pool_->FindMessageTypeByName(std::string(name)) || pool_->FindEnumTypeByName(std::string(name)))
    hidden_.emplace(name);
}

bool Registry::Hidden(std::string_view full_name) const { return hidden_.find(full_name) != hidden_.end(); }

const gp::Descriptor* Registry::FindMessage(std::string_view name) const {
  name = StripDot(name);
  const gp::Descriptor* type = pool_->FindMessageTypeByName(std::string(name));
  return type && !Hidden(name) ? type : nullptr;
}

const gp::EnumDescriptor* Registry::FindEnum(std::string_view name) const {
  name = StripDot(name);
  const gp::EnumDescriptor* type = pool_->FindEnumTypeByName(std::string(name));
  return type && !Hidden(name) ? type : nullptr;
}

// Files come in the order of their names, not in load order.
std::vector<std::string> Registry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& [file_name, proto] : files_)
    ForEachType(pool_->FindFileByName(file_name), [&](const std::string& type) {
      if (!Hidden(type)) names.push_back("." + type);
    });
  return names;
}

// The factory owns the prototype and returns the same one for repeated calls; callers make their
// own messages from it.
const gp::Message& Registry::Prototype(const gp::Descriptor* type) { return *factory_->GetPrototype(type); }

}  // namespace luabind::pb
