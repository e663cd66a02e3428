/*
 * Stores start-up progress behind two locks: a global one for creating and dropping the instance,
 * and one inside the instance for its data. Each name list keeps the order of arrival, so the name
 * shown is the oldest one still in work. Getters return copies, so a caller holds nothing that a
 * writer could change after the lock is released.
 */
#include "client/core/startup/init_game_progress_manager.h"

#include <algorithm>
#include <memory>

namespace {
std::mutex g_instanceMutex;
std::unique_ptr<InitGameProgressManager> g_initGameProgressManager;
}  // namespace

InitGameProgressManager& InitGameProgressManager::Instance() {
  // Posted from worker threads too, so even the first use is locked.
  std::lock_guard lock(g_instanceMutex);
  if (!g_initGameProgressManager) g_initGameProgressManager = std::make_unique<InitGameProgressManager>();
  return *g_initGameProgressManager;
}

// References handed out by Instance dangle after this, so no worker may still be posting.
void InitGameProgressManager::ResetStatics() {
  std::lock_guard lock(g_instanceMutex);
  g_initGameProgressManager.reset();
}

// The last value wins, even when it is lower than the one before, and the range is not checked
// here.
void InitGameProgressManager::AddProgress(E_INITGAME_ACTION action, uint32_t progress) {
  std::lock_guard lock(mutex_);
  actionProgress[action] = progress;
}

// An action posted with 0 gives 0, which differs from the empty result of one never posted.
std::optional<uint32_t> InitGameProgressManager::GetProgress(E_INITGAME_ACTION action) const {
  std::lock_guard lock(mutex_);
  auto it = actionProgress.find(action);
  if (it == actionProgress.end()) return std::nullopt;
  return it->second;
}

// The caller must hold mutex_. Equal names are separate entries, so each removal undoes one
// addition; an unknown name changes nothing.
void InitGameProgressManager::RemoveFirst(std::vector<std::string>& list, const std::string& name) {
  auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

std::string InitGameProgressManager::First(const std::vector<std::string>& list) {
  return list.empty() ? std::string() : list.front();
}

void InitGameProgressManager::AddCurrentCopyFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  currentCopyFile.push_back(fileName);
}
void InitGameProgressManager::RemoveCurrentCopyFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  RemoveFirst(currentCopyFile, fileName);
}
void InitGameProgressManager::AddCurrentDownloadFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  currentDownloadFile.push_back(fileName);
}
void InitGameProgressManager::RemoveCurrentDownloadFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  RemoveFirst(currentDownloadFile, fileName);
}
void InitGameProgressManager::AddCurrentLoadResFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  currentLoadResFile.push_back(fileName);
}
void InitGameProgressManager::RemoveCurrentLoadResFileName(const std::string& fileName) {
  std::lock_guard lock(mutex_);
  RemoveFirst(currentLoadResFile, fileName);
}

std::string InitGameProgressManager::GetCurrentCopyFileName() const {
  std::lock_guard lock(mutex_);
  return First(currentCopyFile);
}
std::string InitGameProgressManager::GetCurrentDownloadFileName() const {
  std::lock_guard lock(mutex_);
  return First(currentDownloadFile);
}
std::string InitGameProgressManager::GetCurrentLoadResFileName() const {
  std::lock_guard lock(mutex_);
  return First(currentLoadResFile);
}

void InitGameProgressManager::set_downloadInfoStr(std::string text) {
  std::lock_guard lock(mutex_);
  downloadInfoStr_ = std::move(text);
}

std::string InitGameProgressManager::downloadInfoStr() const {
  std::lock_guard lock(mutex_);
  return downloadInfoStr_;
}

// Writers wait until the reader returns, so it should be short, and it must not keep the map
// reference afterwards. If it throws, the lock is still released.
void InitGameProgressManager::WithLock(
    const std::function<void(const std::map<E_INITGAME_ACTION, uint32_t>& actionProgress)>& reader) const {
  std::lock_guard lock(mutex_);
  reader(actionProgress);
}
