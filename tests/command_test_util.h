#pragma once
// Test only: a command of the project run as a user runs it (through the shell), its exit status, and its
// output and errors together, read back from a file once it has ended.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hx::testing {

struct Outcome {
  int status = -1;
  std::string output;
};

inline Outcome RunShell(const std::string& command, const std::filesystem::path& outputFile) {
  const std::string line = command + " >'" + outputFile.string() + "' 2>&1 </dev/null";
  const int raw = std::system(line.c_str());
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// scripts/run-player with `arguments` (quoted as the shell reads them).
inline Outcome RunPlayer(const std::string& arguments, const std::filesystem::path& outputFile) {
  return RunShell("'" HX_SOURCE_DIR "/scripts/run-player' " + arguments, outputFile);
}

}  // namespace hx::testing
