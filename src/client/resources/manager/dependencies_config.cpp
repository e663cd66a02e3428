/*
 * Parses dependency files and keeps a use count for each dependency name. Parse reads through
 * DependencyReader, where every read checks the bytes left, and gives up on the first that fails.
 * AddDeps and DelDeps walk the groups stored in dependenciesFile and pass each name to
 * OtherAssetsConfig, so the entry must be stored before AddDeps for the two to balance.
 */
#include "client/resources/manager/dependencies_config.h"

namespace {

// Reads the file front to back; every read says whether the bytes were there.
class DependencyReader {
 public:
  explicit DependencyReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool ReadInt16(int16_t& value) {
    // pos_ never passes the size, so this unsigned subtraction cannot wrap.
    if (bytes_.size() - pos_ < 2) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8)));
    pos_ += 2;
    return true;
  }

  bool ReadName(std::string& name) {
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28 || pos_ >= bytes_.size()) return false;  // more than 5 bytes, or cut short
      const uint8_t b = bytes_[pos_++];
      // Seven bits per byte, lowest first, the top bit meaning that more follow: AC 02 gives 44 +
      // (2 << 7) = 300. Five bytes reach 35 bits, hence the 64-bit sum.
      length |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    // The length is untrusted: it must fit in what is left before it sizes anything.
    if (length > bytes_.size() - pos_) return false;
    name.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return true;
  }

 private:
  // A reference, not a copy: the bytes must outlive the reader.
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

template <typename Change>
void ForEachName(const std::string& depKey, Change change) {
  auto it = DependenciesConfig::dependenciesFile.find(depKey);
  // A bundle never looked up and one stored as null are treated alike: no names, no change.
  if (it == DependenciesConfig::dependenciesFile.end() || !it->second) return;
  for (const auto& group : *it->second) {
    for (const auto& name : group) change(name);
  }
}

}  // namespace

std::optional<DependencyGroups> DependenciesConfig::Parse(const std::vector<uint8_t>& bytes) {
  DependencyReader reader(bytes);
  DependencyGroups groups;
  int16_t groupCount = 0;
  if (!reader.ReadInt16(groupCount)) return std::nullopt;
  // A zero or negative count skips the loop and gives an empty result, which differs from nullopt
  // for a file cut short.
  for (int16_t g = 0; g < groupCount; ++g) {
    int16_t nameCount = 0;
    if (!reader.ReadInt16(nameCount)) return std::nullopt;
    if (nameCount < 1) continue;
    // Grown name by name: the count is untrusted and must not size anything.
    std::vector<std::string> names;
    for (int16_t n = 0; n < nameCount; ++n) {
      if (!reader.ReadName(names.emplace_back())) return std::nullopt;
    }
    groups.push_back(std::move(names));
  }
  return groups;
}

void DependenciesConfig::AddDeps(const std::string& depKey) {
  ForEachName(depKey, OtherAssetsConfig::AddAssetNameToDic);
}

void DependenciesConfig::DelDeps(const std::string& depKey) {
  ForEachName(depKey, OtherAssetsConfig::RemoveAssetNameFromDic);
}

// A new entry starts at 0 and is raised to 1. A name listed twice in a bundle counts twice, and
// DelDeps takes it off twice.
void OtherAssetsConfig::AddAssetNameToDic(const std::string& atName) { ++OtherAssetsReferenceCountDic[atName]; }

void OtherAssetsConfig::RemoveAssetNameFromDic(const std::string& atName) {
  auto it = OtherAssetsReferenceCountDic.find(atName);
  if (it != OtherAssetsReferenceCountDic.end()) --it->second;
}

int32_t OtherAssetsConfig::GetRefrenceCount(const std::string& resPath) {
  auto it = OtherAssetsReferenceCountDic.find(resPath);
  return it == OtherAssetsReferenceCountDic.end() ? 1 : it->second;
}
