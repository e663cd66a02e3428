#pragma once
// The scripts' live list of the names of the resource loads in flight, oldest first. Thousands of names can be
// in flight at once, and a load that ends takes the first equal name off the list: an index of each name's
// positions finds it without a scan, and a removed name leaves a gap (skipped by a counting tree) instead of
// moving every name behind it. To the scripts it is an ordinary list of texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class LoadingFileList {
 public:
  using value_type = std::string;
  using live_list_tag = void;  // crosses to the scripts as a live list

  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  // index < size().
  const std::string& operator[](size_t index) const { return slots_[SlotOf(index)].name; }

  void push_back(std::string name);
  void clear();
  // The list's edits by position, index < size() (InsertAt: index <= size()).
  void Set(size_t index, std::string name);
  void InsertAt(size_t index, std::string name);
  void EraseAt(size_t index);

  // Position of the first name equal to `name`, or -1.
  std::ptrdiff_t IndexOf(const std::string& name) const;
  // Takes the first name equal to `name` off the list; false when there is none.
  bool RemoveFirst(const std::string& name);
  // The names in order.
  std::vector<std::string> Names() const;

 private:
  struct Slot {
    std::string name;
    bool live = false;
  };

  size_t SlotOf(size_t index) const;
  size_t LiveBefore(size_t slot) const;
  void AddToTree(size_t slot, int32_t delta);
  void EraseSlot(size_t slot);
  void Rebuild(std::vector<std::string> names);
  void DropGaps();
  void BuildTree();

  std::vector<Slot> slots_;      // every name added since the last rebuild, gaps included
  std::vector<uint32_t> tree_;   // counting tree of the live slots, 1-based: tree_[i] counts (i - lowbit(i), i]
  // Live slots of each name, ascending; mostly one, a few dozen for a shared dependency.
  std::unordered_map<std::string, std::vector<uint32_t>> where_;
  size_t live_ = 0;
};
