#pragma once
// Relative path → file record, in the order the paths were first added: a replaced entry keeps its place,
// so the local list is written back in the order it was read.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/update/filelist/dynamic_file_info.h"

class OrderedFileMap {
 public:
  bool Contains(const std::string& path) const { return index_.count(path) != 0; }
  // Null when absent.
  FileInfoRef Find(const std::string& path) const {
    auto it = index_.find(path);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  // Adds at the end, or replaces in place.
  void Set(const std::string& path, FileInfoRef info) {
    auto [it, added] = index_.try_emplace(path, entries_.size());
    if (added) {
      entries_.emplace_back(path, std::move(info));
    } else {
      entries_[it->second].second = std::move(info);
    }
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, FileInfoRef>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, FileInfoRef>> entries_;
  std::unordered_map<std::string, size_t> index_;
};
