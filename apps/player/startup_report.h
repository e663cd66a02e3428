#pragma once
// The player's account of a start-up, one JSON object per line, for the run harness and its tests:
//   {"event":"progress","t":0.41,"frame":25,"action":"CHECKUPDATE","percent":25,"text":"..."}
//     whenever an action of the start-up progress registry changes its percent;
//   {"event":"milestone","t":0.93,"frame":57,"name":"OpenLoginView"}
//     when the start-up passes a mark: "ScriptsReady", "CallBackLogin" (the update handed over),
//     "OpenLoginView" (the login view opened);
//   {"event":"exit","t":1.20,"frames":72,"seconds":1.20,"peakRssKb":51234,"quit":true,
//    "serverVersion":"1.00.0.1","clientVersion":"1.00.0.1","updateReached":true,"updateHandedOver":true,
//    "loginView":true,"stalled":null,"lastError":""}
//     at the end: "quit" when the game asked to quit; the configuration reply's resource version (null
//     without a reply), the version the client holds, whether it reached the server's; whether the update
//     handed over and the login view opened; why the start-up stalled (null when it did not); the last
//     error logged.
// "t" is real time since the player started. Each line is flushed at once, so a reader that follows the
// file sees the start-up as it happens. The report only watches: a report that cannot be written is
// given up with one warning, and the run goes on as it would without one.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "client/core/startup/init_game_progress_manager.h"

namespace player {

// How a run ended, for the report's last line.
struct RunEnd {
  int64_t frames = 0;
  bool quit = false;
  std::optional<std::string> stalled;
  std::optional<std::string> serverVersion;
  std::string clientVersion;
  std::optional<bool> updateReached;
  bool updateHandedOver = false;
  bool loginView = false;
  std::string lastError;
};

class StartupReport {
 public:
  // The text shown for an action at a percent; the start-up screen's own once it exists.
  using Describe = std::function<std::string(E_INITGAME_ACTION action, uint32_t percent)>;

  // An empty path reports nothing; neither does a file that cannot be written (after a warning).
  StartupReport(const std::filesystem::path& file, Describe describe);

  // Once per frame: a line for every action whose percent changed since the last frame.
  void Poll(int64_t frame);
  void Milestone(const std::string& name, int64_t frame);
  void Exit(const RunEnd& end);

  static const char* NameOf(E_INITGAME_ACTION action);
  // The largest resident set of the process so far, in KiB.
  static int64_t PeakRssKb();

 private:
  void Write(nlohmann::json entry);
  double Elapsed() const;

  std::filesystem::path file_;
  std::ofstream out_;
  bool enabled_ = false;
  Describe describe_;
  std::map<E_INITGAME_ACTION, uint32_t> seen_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace player
