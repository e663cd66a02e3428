#pragma once
// The player's account of a start-up, one JSON object per line, for the run harness and its tests:
//   {"event":"progress","t":0.41,"frame":25,"action":"CHECKUPDATE","percent":25,"text":"..."}
//     whenever an action of the start-up progress registry changes its percent;
//   {"event":"milestone","t":0.93,"frame":57,"name":"OpenLoginView"}
//     when the start-up passes a mark: "ScriptsReady", "CallBackLogin" (the update handed over),
//     "OpenLoginView" (the login view opened);
//   {"event":"exit","t":1.20,"frames":72,"seconds":1.20,"peakRssKb":51234,"quit":true}
//     at the end: "quit" when the game asked to quit.
// "t" is real time since the player started. Each line is flushed at once, so a reader that follows the
// file sees the start-up as it happens.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "client/core/startup/init_game_progress_manager.h"

namespace player {

class StartupReport {
 public:
  // The text shown for an action at a percent; the start-up screen's own once it exists.
  using Describe = std::function<std::string(E_INITGAME_ACTION action, uint32_t percent)>;

  // An empty path reports nothing. Throws std::runtime_error when the file cannot be written.
  StartupReport(const std::filesystem::path& file, Describe describe);

  // Once per frame: a line for every action whose percent changed since the last frame.
  void Poll(int64_t frame);
  void Milestone(const std::string& name, int64_t frame);
  void Exit(int64_t frames, bool quit);

  static const char* NameOf(E_INITGAME_ACTION action);
  // The largest resident set of the process so far, in KiB.
  static int64_t PeakRssKb();

 private:
  void Write(nlohmann::json entry);
  double Elapsed() const;

  std::ofstream out_;
  bool enabled_ = false;
  Describe describe_;
  std::map<E_INITGAME_ACTION, uint32_t> seen_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace player
