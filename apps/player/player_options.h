#pragma once
// The player's command line. Every value is checked whole: "--frames 10abc" or "--seconds nan" is an
// error naming the option and the value, never a silent default.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace player {

class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayerOptions {
  int frames = 0;          // 0: not given
  double seconds = 0;      // 0: not given
  double maxSeconds = 0;   // 0: no cap
  int targetFrameRate = 60;
  std::filesystem::path settings;    // build settings; empty: none (the bare frame loop)
  std::filesystem::path package;     // the app package's asset folder
  std::filesystem::path data;        // root of the app's folders; empty: a fresh temporary one
  std::filesystem::path report;      // JSON lines of the start-up (see startup_report.h); empty: none
  std::filesystem::path screenshot;  // PNG of the screen at exit; empty: none
  std::filesystem::path profile;     // the native host's desktop profile
  std::filesystem::path scene;       // the editor-set values of the first scene
  bool help = false;

  // Throws OptionError.
  static PlayerOptions Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace player
