#pragma once
// The player's command line. Every value is checked whole: "--frames 10abc" or "--seconds nan" is an
// error naming the option and the value, never a silent default. The build settings are required: a
// player without them cannot reach anything.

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
  double stallSeconds = 45;  // a start-up that does not move for this long ends the run
  std::filesystem::path settings;    // build settings (required)
  std::filesystem::path package;     // the app package's asset folder
  std::filesystem::path data;        // root of the app's folders; empty: a fresh temporary one
  std::filesystem::path report;      // JSON lines of the start-up (see startup_report.h); empty: none
  std::filesystem::path screenshot;  // PNG of the screen at exit; empty: none
  std::filesystem::path profile;     // the native host's desktop profile
  std::filesystem::path scene;       // the editor-set values of the first scene
  std::string platform;              // "Android", "iPhone", "Linux"; empty: the profile's, else Linux
  bool debugOutput = false;          // the system's verbose diagnostics (BaseConfig::debugOutPut)
  bool help = false;

  // Throws OptionError.
  static PlayerOptions Parse(const std::vector<std::string>& args);
  // What the file system must hold before the run starts: the screenshot's folder. Throws OptionError.
  void CheckPaths() const;
  static const char* Usage();
};

}  // namespace player
