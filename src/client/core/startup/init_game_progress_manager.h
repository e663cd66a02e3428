#pragma once
// The start-up progress registry: the copier, the configuration request, the hot update and the Lua host
// post a percent per action and the names of the files they are busy with; the login-background screen
// reads it every frame. Every operation holds the registry's lock; writers may be worker threads.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

enum class E_INITGAME_ACTION : int32_t {
  NONE = -1,
  COPYFILES = 0,
  CHECKUPDATE = 1,
  UPDATE = 2,
  UPDATEAPK = 3,
  INITLUA = 4,
  LOADRES = 5,
};

class InitGameProgressManager {
 public:
  static InitGameProgressManager& Instance();
  static void ResetStatics();

  void AddProgress(E_INITGAME_ACTION action, uint32_t progress);
  // The action's percent, or none when it has not begun.
  std::optional<uint32_t> GetProgress(E_INITGAME_ACTION action) const;

  void AddCurrentCopyFileName(const std::string& fileName);
  void RemoveCurrentCopyFileName(const std::string& fileName);
  void AddCurrentDownloadFileName(const std::string& fileName);
  void RemoveCurrentDownloadFileName(const std::string& fileName);
  void AddCurrentLoadResFileName(const std::string& fileName);
  void RemoveCurrentLoadResFileName(const std::string& fileName);
  // The first name of each list, or the empty text.
  std::string GetCurrentCopyFileName() const;
  std::string GetCurrentDownloadFileName() const;
  std::string GetCurrentLoadResFileName() const;

  void set_downloadInfoStr(std::string text);
  std::string downloadInfoStr() const;

  // Runs `reader` under the registry's lock, so it sees the map in one piece; the reader may call the
  // registry again (the lock is recursive), as the screen does when it builds its description.
  void WithLock(const std::function<void(const std::map<E_INITGAME_ACTION, uint32_t>& actionProgress)>& reader) const;

 private:
  static void RemoveFirst(std::vector<std::string>& list, const std::string& name);
  static std::string First(const std::vector<std::string>& list);

  mutable std::recursive_mutex mutex_;
  std::map<E_INITGAME_ACTION, uint32_t> actionProgress;
  std::vector<std::string> currentCopyFile;
  std::vector<std::string> currentDownloadFile;
  std::vector<std::string> currentLoadResFile;
  std::string downloadInfoStr_;
};
