#include "client/scripting/records/loading_file_list.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

size_t LowBit(size_t i) { return i & (~i + 1); }

// Gaps are dropped once they outnumber the names, and never for a handful.
constexpr size_t kMinGapsToRebuild = 64;

}  // namespace

void LoadingFileList::push_back(std::string name) {
  const size_t slot = slots_.size();
  // The new tree node counts the slots (n - lowbit(n), n], n = slot + 1: itself plus the live ones before it.
  const size_t n = slot + 1;
  const size_t count = 1 + LiveBefore(slot) - LiveBefore(n - LowBit(n));
  if (tree_.empty()) tree_.push_back(0);
  tree_.push_back(static_cast<uint32_t>(count));
  where_[name].push_back(static_cast<uint32_t>(slot));
  slots_.push_back({std::move(name), true});
  ++live_;
}

void LoadingFileList::clear() {
  slots_.clear();
  tree_.clear();
  where_.clear();
  live_ = 0;
}

void LoadingFileList::Set(size_t index, std::string name) {
  const size_t slot = SlotOf(index);
  Slot& entry = slots_[slot];
  if (entry.name == name) return;
  auto old = where_.find(entry.name);
  old->second.erase(std::find(old->second.begin(), old->second.end(), slot));
  if (old->second.empty()) where_.erase(old);
  auto& positions = where_[name];
  positions.insert(std::lower_bound(positions.begin(), positions.end(), slot), static_cast<uint32_t>(slot));
  entry.name = std::move(name);
}

void LoadingFileList::InsertAt(size_t index, std::string name) {
  if (index == live_) {
    push_back(std::move(name));
    return;
  }
  // Only the scripts insert before the end, and seldom: the positions behind shift, so the list is rebuilt.
  std::vector<std::string> names = Names();
  names.insert(names.begin() + static_cast<std::ptrdiff_t>(index), std::move(name));
  Rebuild(std::move(names));
}

void LoadingFileList::EraseAt(size_t index) { EraseSlot(SlotOf(index)); }

std::ptrdiff_t LoadingFileList::IndexOf(const std::string& name) const {
  auto it = where_.find(name);
  if (it == where_.end()) return -1;
  return static_cast<std::ptrdiff_t>(LiveBefore(it->second.front()));
}

bool LoadingFileList::RemoveFirst(const std::string& name) {
  auto it = where_.find(name);
  if (it == where_.end()) return false;
  EraseSlot(it->second.front());
  return true;
}

std::vector<std::string> LoadingFileList::Names() const {
  std::vector<std::string> names;
  names.reserve(live_);
  for (const Slot& slot : slots_) {
    if (slot.live) names.push_back(slot.name);
  }
  return names;
}

size_t LoadingFileList::SlotOf(size_t index) const {
  // The slot holding the (index + 1)-th live name: descend the tree from its largest power of two.
  size_t pos = 0;
  size_t remaining = index + 1;
  const size_t n = slots_.size();
  for (size_t step = std::bit_floor(n); step != 0; step >>= 1) {
    if (pos + step <= n && tree_[pos + step] < remaining) {
      pos += step;
      remaining -= tree_[pos];
    }
  }
  return pos;
}

size_t LoadingFileList::LiveBefore(size_t slot) const {
  size_t sum = 0;
  for (size_t i = slot; i != 0; i -= LowBit(i)) sum += tree_[i];
  return sum;
}

void LoadingFileList::AddToTree(size_t slot, int32_t delta) {
  for (size_t i = slot + 1; i < tree_.size(); i += LowBit(i)) tree_[i] = static_cast<uint32_t>(tree_[i] + delta);
}

void LoadingFileList::EraseSlot(size_t slot) {
  Slot& entry = slots_[slot];
  auto it = where_.find(entry.name);
  auto& positions = it->second;
  positions.erase(std::find(positions.begin(), positions.end(), slot));
  if (positions.empty()) where_.erase(it);
  entry.live = false;
  std::string().swap(entry.name);
  AddToTree(slot, -1);
  --live_;
  const size_t gaps = slots_.size() - live_;
  if (live_ == 0) clear();
  else if (gaps >= kMinGapsToRebuild && gaps > live_) DropGaps();
}

void LoadingFileList::DropGaps() {
  // The live names move to the front in order; each name's positions follow them, still ascending.
  std::vector<uint32_t> moved(slots_.size());
  size_t next = 0;
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    if (!slots_[slot].live) continue;
    moved[slot] = static_cast<uint32_t>(next);
    if (next != slot) slots_[next] = std::move(slots_[slot]);
    ++next;
  }
  slots_.resize(next);
  for (auto& [name, positions] : where_) {
    for (uint32_t& position : positions) position = moved[position];
  }
  BuildTree();
}

void LoadingFileList::Rebuild(std::vector<std::string> names) {
  clear();
  const size_t n = names.size();
  slots_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    where_[names[i]].push_back(static_cast<uint32_t>(i));
    slots_.push_back({std::move(names[i]), true});
  }
  BuildTree();
}

void LoadingFileList::BuildTree() {
  // Every slot is live: each node counts itself and hands its count to its parent.
  const size_t n = slots_.size();
  tree_.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    tree_[i] += 1;
    if (const size_t parent = i + LowBit(i); parent <= n) tree_[parent] += tree_[i];
  }
  live_ = n;
}
