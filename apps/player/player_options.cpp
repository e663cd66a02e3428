/*
 * Turns the command line into a PlayerOptions and rejects what cannot be run. Parse walks the
 * arguments once, taking flags alone and other options with the argument after them, and hands
 * numbers to WholeNumber and Seconds for range checks; rules that span several options are tested
 * after the loop. CheckPaths is a separate step that looks at the file system, called once Parse
 * has succeeded and help was not asked for. Failures in all of them are thrown as OptionError,
 * which main prints before it exits with status 2.
 */
#include "player_options.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/text/decimal.h"
#include "native/host_profile.h"

namespace player {
namespace {

// Both bounds are inclusive: with 0 to 1000, "0" and "1000" pass and "1001" throws, as does text
// that does not parse.
int WholeNumber(const std::string& option, const std::string& text, int min, int max) {
  const std::optional<int> value = engine::ParseDecimal<int>(text, "");
  if (!value || *value < min || *value > max) {
    throw OptionError(option + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max));
  }
  return *value;
}

double Seconds(const std::string& option, const std::string& text) {
  // strtod alone would take "nan", "inf", "1e9999" and hex forms; only plain decimals are seconds here.
  const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
  // Stays null when the text is not plain; the test below checks `plain` first, so the pointer is
  // then not compared.
  char* end = nullptr;
  const double value = plain ? std::strtod(text.c_str(), &end) : 0;
  // The character filter still lets "1.2.3" and "." through. strtod stops after "1.2" in the first
  // and converts nothing in the second, so `end` falls short of the text's end and both throw. A
  // very long run of digits becomes infinity and fails isfinite; "0" fails the lower bound.
  if (!plain || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0 || value > 86400) {
    throw OptionError(option + ": '" + text + "' is not a number of seconds above 0 and at most 86400");
  }
  return value;
}

}  // namespace

// The ranges in this text repeat the limits passed in Parse and tested in Seconds; nothing ties
// them together, so change both.
const char* PlayerOptions::Usage() {
  return "usage: hxplayer --settings FILE [--frames N | --seconds S] [--max-seconds S] [--fps N]\n"
         "                [--package DIR] [--data DIR] [--report FILE] [--screenshot FILE] [--profile FILE]\n"
         "                [--scene FILE] [--platform NAME] [--stall-seconds S] [--debug-output]\n"
         "  Without --frames or --seconds the player runs until the game quits (or --max-seconds).\n"
         "  --settings FILE   the build settings (servers, keys, CA bundle, host overrides); required\n"
         "  --frames N        run N frames (1 to 10000000)\n"
         "  --seconds S       run for S seconds of real time (above 0, at most 86400)\n"
         "  --max-seconds S   stop after S seconds of real time at the latest\n"
         "  --fps N           target frame rate (0 to 1000, default 60; 0 runs unthrottled)\n"
         "  --package DIR     the app package's asset folder\n"
         "  --data DIR        root of the app's folders (kept between runs); default: a fresh one\n"
         "  --report FILE     write the start-up as JSON lines\n"
         "  --screenshot FILE save what the screen shows at exit as PNG (its folder must exist)\n"
         "  --profile FILE    the native host's desktop profile\n"
         "  --scene FILE      the editor-set values of the first scene\n"
         "  --platform NAME   run as Android, iPhone or Linux (default: the profile's, else Linux)\n"
         "  --stall-seconds S end a start-up that makes no progress for S seconds (default 30)\n"
         "  --debug-output    the system's verbose diagnostics\n"
         "  Exit status: 0 when the run ended as asked, 1 on a failure, 2 for a bad command line,\n"
         "  3 when the start-up stalled before the login view.\n";
}

// An option given twice keeps its last value, since each one simply assigns its field. Asking for
// help does not end the loop: a later bad argument still throws.
PlayerOptions PlayerOptions::Parse(const std::vector<std::string>& args) {
  PlayerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option == "--debug-output") {
      options.debugOutput = true;
      continue;
    }
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (option.rfind("--", 0) != 0) throw OptionError("unexpected argument '" + option + "'");
    if (i + 1 >= args.size()) throw OptionError(option + ": a value is missing");
    // Steps `i` onto the value, so the loop's own increment goes on with the next option. A value
    // is a separate argument: "--fps 30", not "--fps=30".
    const std::string& value = args[++i];
    if (option == "--frames") options.frames = WholeNumber(option, value, 1, 10000000);
    else if (option == "--seconds") options.seconds = Seconds(option, value);
    else if (option == "--max-seconds") options.maxSeconds = Seconds(option, value);
    else if (option == "--fps") options.targetFrameRate = WholeNumber(option, value, 0, 1000);
    else if (option == "--settings") options.settings = value;
    else if (option == "--package") options.package = value;
    else if (option == "--data") options.data = value;
    else if (option == "--report") options.report = value;
    else if (option == "--screenshot") options.screenshot = value;
    else if (option == "--profile") options.profile = value;
    else if (option == "--scene") options.scene = value;
    else if (option == "--stall-seconds") options.stallSeconds = Seconds(option, value);
    else if (option == "--platform") {
      // Tested here so that the error names the option; ChoosePlatform looks the name up again
      // because it may also come from the profile.
      if (!native::RuntimePlatformNamed(value)) {
        throw OptionError(option + ": '" + value + "' is not Android, iPhone or Linux");
      }
      options.platform = value;
    } else throw OptionError("unknown option '" + option + "'");
  }
  // Zero can stand for "not given" because both parsers refuse a 0 for these two options.
  // --max-seconds may go with either.
  if (options.frames > 0 && options.seconds > 0) throw OptionError("--frames and --seconds exclude each other");
  if (!options.help && options.settings.empty()) {
    throw OptionError("--settings FILE is required: the build settings (servers, keys, CA bundle)");
  }
  return options;
}

void PlayerOptions::CheckPaths() const {
  if (screenshot.empty()) return;
  // Made absolute first because a bare "shot.png" has an empty parent path; run in /tmp/run it
  // becomes /tmp/run/shot.png, whose folder can be tested.
  const std::filesystem::path folder = std::filesystem::absolute(screenshot).parent_path();
  std::error_code error;
  // With an error code the test does not throw: a folder that cannot be examined counts as missing
  // and ends in the OptionError below.
  if (!std::filesystem::is_directory(folder, error)) {
    throw OptionError("--screenshot: the folder '" + folder.string() + "' does not exist");
  }
  if (std::filesystem::is_directory(screenshot, error)) {
    throw OptionError("--screenshot: '" + screenshot.string() + "' is a folder");
  }
}

}  // namespace player
