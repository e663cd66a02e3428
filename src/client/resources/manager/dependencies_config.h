#pragma once
// The dependency groups of each bundle, read once from its ".dp" file, and the counts of how many loaded
// resources list each dependency (OtherAssetsConfig). Main thread.
//
// A ".dp" file (all integers little-endian): a signed 16-bit group count G (none below 1); per group a
// signed 16-bit name count N (an empty group below 1, not kept); per name a length in 7-bit groups (low
// bits first, at most 5 bytes) and that many bytes of UTF-8. Bytes after the last group are ignored.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using DependencyGroups = std::vector<std::vector<std::string>>;

class DependenciesConfig {
 public:
  static inline const std::string ext = ".dp";

  // Bundle path -> its groups, or null when it has none (the file missing included). An entry is made the
  // first time the file is looked for and is never removed or read again.
  static inline std::unordered_map<std::string, std::shared_ptr<const DependencyGroups>> dependenciesFile;

  // The groups of a file's bytes (empty when G < 1); none when the file ends inside a group or a name.
  static std::optional<DependencyGroups> Parse(const std::vector<uint8_t>& bytes);

  // Raise or lower by 1 the use count of every name of every group of the bundle (empty names included);
  // nothing when the bundle has no groups.
  static void AddDeps(const std::string& depKey);
  static void DelDeps(const std::string& depKey);

  static void ResetStatics() { dependenciesFile.clear(); }
};

class OtherAssetsConfig {
 public:
  static inline std::unordered_map<std::string, int32_t> OtherAssetsReferenceCountDic;

  // Adds 1, making the entry with 1.
  static void AddAssetNameToDic(const std::string& atName);
  // Subtracts 1 only when the entry exists; it may reach 0 and stays.
  static void RemoveAssetNameFromDic(const std::string& atName);
  // 1 when the name has no entry: a bundle that no loaded resource lists is never released by its count.
  static int32_t GetRefrenceCount(const std::string& resPath);

  static void ResetStatics() { OtherAssetsReferenceCountDic.clear(); }
};
