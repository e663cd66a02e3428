// hxcurve: the path-curve tool's commands from the command line (see curve_commands.h), and a picture of
// path files.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "curve_commands.h"
#include "engine/log/engine_log.h"
#include "engine/text/decimal.h"

namespace {

constexpr const char* kUsage =
    "usage: hxcurve sample CURVE\n"
    "       hxcurve save CURVE OUT.dat\n"
    "       hxcurve load FILE.dat\n"
    "       hxcurve gather FOLDER [--aggregate OUT] [--lua OUT.lua]\n"
    "       hxcurve flip CURVE [--x] [--y] [--second]\n"
    "       hxcurve fixed ID OUT.dat\n"
    "       hxcurve plot FILE.dat... --png OUT.png [--size WIDTHxHEIGHT]\n"
    "  CURVE is a curve description (JSON: m_Curve1, m_Reverse1, m_SelectSecond, m_Curve2, m_Reverse2; keys\n"
    "  {time, value[, inTangent, outTangent]}) or a path file. A path file is named by its five-digit id:\n"
    "  10050.dat.\n"
    "  sample   prints the sampled points of the curves\n"
    "  save     samples the curves into a path file\n"
    "  load     prints a path file's curves as a description\n"
    "  gather   writes the aggregate of every path file below FOLDER, and the Excl_path Lua module\n"
    "  flip     prints the description with its first (or --second) curve mirrored in time and/or value\n"
    "  fixed    writes the fixed path ID (10050 to 10057)\n"
    "  plot     draws the paths as a PNG: each file in its colour, lines and points, the start ringed\n"
    "  --help, -h   show this text\n";

// Returns the exit code 2 so that callers can print the usage and leave in one statement.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Takes "1280x720" apart at the first lower-case "x". Both sides must lie from 16 to 8192
// inclusive: "16x8192" passes, "15x720" does not.
std::optional<std::pair<int32_t, int32_t>> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = engine::ParseDecimal<int32_t>(std::string_view(text).substr(0, x));
  // When the "x" is the last character, substr(x + 1) starts exactly at the end and gives an empty
  // view; it does not throw.
  const auto h = engine::ParseDecimal<int32_t>(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return std::nullopt;
  return std::pair{*w, *h};
}

// Needs at least one argument, because args[0] is read at once; main makes sure of that. Most
// branches test the argument count along with the name, so a known command with the wrong count
// falls through to the usage at the end.
int Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  const size_t n = args.size();
  if (command == "sample" && n == 2) {
    std::fputs(hxcurve::Sample(args[1]).c_str(), stdout);
  } else if (command == "save" && n == 3) {
    hxcurve::Save(args[1], args[2]);
  } else if (command == "load" && n == 2) {
    std::fputs(hxcurve::Load(args[1]).c_str(), stdout);
  } else if (command == "gather" && n >= 2) {
    std::string aggregate, lua;
    // Options come in pairs of name and value, hence the step of two. In "gather F --lua a.lua" n
    // is 4: the pair at 2 and 3 is read and the loop ends. An option without its value gives the
    // usage, and a repeated one keeps the last value.
    for (size_t i = 2; i < n; i += 2) {
      if (i + 1 >= n) return Usage();
      if (args[i] == "--aggregate") aggregate = args[i + 1];
      else if (args[i] == "--lua") lua = args[i + 1];
      else return Usage();
    }
    // Gather skips an empty path, so with neither output given there would be nothing to do.
    if (aggregate.empty() && lua.empty()) return Usage();
    hxcurve::Gather(args[1], aggregate, lua);
  } else if (command == "flip" && n >= 2) {
    // Flags may come in any order and be repeated without effect. Without --second the first curve
    // is mirrored.
    bool x = false, y = false, second = false;
    for (size_t i = 2; i < n; ++i) {
      if (args[i] == "--x") x = true;
      else if (args[i] == "--y") y = true;
      else if (args[i] == "--second") second = true;
      else return Usage();
    }
    std::fputs(hxcurve::Flip(args[1], x, y, second).c_str(), stdout);
  } else if (command == "fixed" && n == 3) {
    // Only text that does not parse as a number gives the usage; the number itself is passed on
    // without a range check.
    const auto id = engine::ParseDecimal<int32_t>(args[1]);
    if (!id) return Usage();
    hxcurve::Fixed(*id, args[2]);
  } else if (command == "plot") {
    // File names and options may be mixed freely; files keep their order, which sets their colours
    // in the picture and the legend.
    std::vector<std::string> files;
    std::string png;
    std::pair<int32_t, int32_t> size{1280, 720};
    for (size_t i = 1; i < n; ++i) {
      if (args[i] == "--png" && i + 1 < n) {
        // The increment steps over the value, so it is not taken for a path file on the next
        // round.
        png = args[++i];
      } else if (args[i] == "--size" && i + 1 < n) {
        const auto parsed = ParseSize(args[++i]);
        if (!parsed) return Usage();
        size = *parsed;
      } else if (args[i].rfind("--", 0) == 0) {
        // Catches unknown options, and also a final --png or --size with no value, since both
        // branches above require a following argument.
        return Usage();
      } else {
        files.push_back(args[i]);
      }
    }
    // The PNG path has no default, unlike the size, so it must be given along with at least one
    // file.
    if (files.empty() || png.empty()) return Usage();
    std::fputs(hxcurve::Plot(files, png, size.first, size.second).c_str(), stdout);
  } else {
    return Usage();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Asking for help is a success: standard output and exit code 0, unlike the usage error for an
  // empty command line.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty()) return Usage();
  // The commands' own reports (completions, refusals) go to standard error.
  engine::EngineLog::SetEcho(true);
  try {
    // Usage errors return 2 from Run, while a command that throws ends in the handler below with
    // 1.
    return Run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxcurve: %s\n", e.what());
    return 1;
  }
}
