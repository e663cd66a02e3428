#pragma once
// Test only: deterministic old and new resource trees for the hot-update runs, and checks of a data folder
// against them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "client/testing/hot_update_env.h"
#include "client/testing/update_test_servers.h"

namespace hx::testing {

using Tree = std::map<std::string, std::string>;

inline std::string Content(uint32_t seed, size_t size) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// `count` files in a few folders; the new tree changes two of every three, adds a few and keeps the rest.
struct TreePair {
  Tree oldTree, newTree;
};

inline TreePair MakeTrees(int count, size_t maxSize, uint32_t seed = 7) {
  TreePair pair;
  std::mt19937 rng(seed);
  for (int i = 0; i < count; ++i) {
    const std::string path = "dir" + std::to_string(i % 7) + "/f" + std::to_string(i) + (i % 5 == 0 ? "" : ".ast");
    const size_t size = i % 11 == 0 ? 0 : 1 + rng() % maxSize;
    pair.oldTree[path] = Content(seed * 1000 + i, size);
    pair.newTree[path] = i % 3 == 0 ? pair.oldTree[path] : Content(seed * 2000 + i, 1 + rng() % maxSize);
  }
  for (int i = 0; i < count / 10; ++i) pair.newTree["added/n" + std::to_string(i)] = Content(seed * 3000 + i, 1 + rng() % maxSize);
  return pair;
}

// Writes `tree` as what the client holds: the files, its local list and its version.
inline void WriteClient(const std::filesystem::path& data, const Tree& tree, const std::string& version) {
  std::filesystem::remove_all(data);
  for (const auto& [path, content] : tree) WriteText(data / path, content);
  WriteText(data / "filelist.config", LocalListOf(tree));
  WriteText(data / "version.config", version);
}

// Every path of either tree holds its old content, its new content, or (for a new path) nothing.
inline ::testing::AssertionResult OldOrNew(const std::filesystem::path& data, const Tree& oldTree, const Tree& newTree) {
  Tree all = oldTree;
  all.insert(newTree.begin(), newTree.end());
  for (const auto& [path, ignored] : all) {
    const std::filesystem::path file = data / path;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      if (oldTree.count(path)) return ::testing::AssertionFailure() << path << " is gone";
      continue;
    }
    const std::string content = ReadWhole(file);
    const bool isOld = oldTree.count(path) && oldTree.at(path) == content;
    const bool isNew = newTree.count(path) && newTree.at(path) == content;
    if (!isOld && !isNew) return ::testing::AssertionFailure() << path << " holds neither the old nor the new content";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult HoldsTree(const std::filesystem::path& data, const Tree& tree) {
  for (const auto& [path, content] : tree) {
    const std::string got = ReadWhole(data / path);
    if (Md5Hex(got) != Md5Hex(content) || !std::filesystem::exists(data / path)) {
      return ::testing::AssertionFailure() << path << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

inline void WriteServer(const std::filesystem::path& platformFolder, const Tree& tree) {
  ServerTree server;
  server.folder = platformFolder;
  server.files = tree;
  server.Write();
}

}  // namespace hx::testing
