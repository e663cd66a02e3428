/*
 * Answers whether a feature, gift package or cannon is to be shown, from data the servers send.
 * Feature bits sit in two arrays of atomic words, one filled from HTTP and one from the game
 * server, and IsVisible combines the same bit of both. The hidden sets are replaced as a whole
 * from comma-separated text and changed in place through their shared handles, so other holders of
 * a handle see the new content.
 */
#include "client/core/prefs/view_visibility_manager.h"


#include <stdexcept>
#include <string_view>

#include "client/core/config/base_config.h"
#include "client/core/config/common_variable_config.h"
#include "client/core/log/log_manager.h"
#include "engine/text/decimal.h"

using TemplatePlugins::Log::LogManager;

namespace {

// The parts are views into the caller's text and must not outlive it. "3,17,42" gives three parts,
// "1," gives "1" and an empty one, and empty text gives a single empty part.
std::vector<std::string_view> SplitComma(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

int32_t ParseId(std::string_view part) {
  const auto value = engine::ParseDecimal<int32_t>(part);
  if (!value) throw std::invalid_argument("gift package id is not a number: '" + std::string(part) + "'");
  return *value;
}

}  // namespace

ViewVisibilityManager& ViewVisibilityManager::Instance() {
  if (!instance) instance.reset(new ViewVisibilityManager());
  return *instance;
}

ViewVisibilityManager::ViewVisibilityManager() {
  // Bits 0 to 62 start set in both arrays, so features on them show until a server sends a word
  // that clears them.
  for (auto& word : visibilityBit) word.store(kAllVisible, std::memory_order_relaxed);
  for (auto& word : personalVisibilityBit) word.store(kAllVisible, std::memory_order_relaxed);
}

size_t ViewVisibilityManager::Index(int32_t pos) {
  // Checked while still signed, because a negative position would turn into a huge index after the
  // cast.
  if (pos < 0 || pos >= kWords) throw std::out_of_range("visibility word " + std::to_string(pos) + " does not exist");
  return static_cast<size_t>(pos);
}

void ViewVisibilityManager::InitDataFromHttp(int32_t pos, int64_t value) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("InitDataFromHttp - {0},{1}", pos, value);
  // The release store pairs with the acquire load in IsVisible, which may run on another thread.
  // Index throws before the array is touched.
  visibilityBit[Index(pos)].store(value, std::memory_order_release);
}

void ViewVisibilityManager::InitDataFromServer(int32_t pos, int64_t value) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("InitDataFromServer - {0},{1}", pos, value);
  personalVisibilityBit[Index(pos)].store(value, std::memory_order_release);
}

bool ViewVisibilityManager::IsVisible(int32_t pos, int32_t type) const {
  size_t i = Index(pos);
  // The mask keeps the shift within 0 to 63, as a shift by 64 or more is undefined: type 101 tests
  // bit 37, and -1 tests bit 63. Unsigned 64-bit arithmetic makes bit 63 usable too.
  uint64_t mask = uint64_t{1} << (static_cast<uint32_t>(type) & 63u);
  // The HTTP word can hide a feature alone; a set bit still needs the checks below.
  if ((static_cast<uint64_t>(visibilityBit[i].load(std::memory_order_acquire)) & mask) == 0) return false;
  if (CommonVariableConfig::IsSubmitEnvironment) return true;
  return (static_cast<uint64_t>(personalVisibilityBit[i].load(std::memory_order_acquire)) & mask) != 0;
}

bool ViewVisibilityManager::IsGiftPackageVisible(int32_t giftID) const {
  // Presence of the id decides; the stored bool is not looked at.
  return hideGiftPackageVisible->count(giftID) == 0;
}

bool ViewVisibilityManager::IsHideCannonVisible(const std::string& cannonkey) const {
  return hideCannonVisible->count(cannonkey) != 0;
}

void ViewVisibilityManager::InitGiftPackageVisible(const std::string& content) {
  auto& hidden = *hideGiftPackageVisible;
  // Cleared before parsing, so empty or bad content also discards the previous list.
  hidden.clear();
  if (content.empty()) return;
  // Parsed whole first, so a bad part leaves the set empty rather than half filled.
  std::vector<int32_t> ids;
  for (std::string_view part : SplitComma(content)) ids.push_back(ParseId(part));
  // A repeated id ends up as one entry.
  for (int32_t id : ids) hidden[id] = true;
}

void ViewVisibilityManager::InitHideCannoneVisible(const std::string& content) {
  auto& hidden = *hideCannonVisible;
  hidden.clear();
  if (content.empty()) return;
  // Keys are taken as they are, without trimming or a format check, so this loop has no parse
  // failure to guard against.
  for (std::string_view part : SplitComma(content)) hidden[std::string(part)] = true;
}

std::vector<int32_t> ViewVisibilityManager::GetGiftPackageVisible() const {
  std::vector<int32_t> ids;
  // The map is ordered, so the ids come out ascending.
  for (const auto& [id, isHidden] : *hideGiftPackageVisible) ids.push_back(id);
  return ids;
}

std::vector<std::string> ViewVisibilityManager::GetHideCannonVisible() const {
  std::vector<std::string> keys;
  for (const auto& [key, isHidden] : *hideCannonVisible) keys.push_back(key);
  return keys;
}

void ViewVisibilityManager::GetBitValue(Words*& visibility, Words*& personalVisibility) {
  // Both pointers refer to this instance's arrays and dangle once ResetStatics destroys it.
  visibility = &visibilityBit;
  personalVisibility = &personalVisibilityBit;
}
