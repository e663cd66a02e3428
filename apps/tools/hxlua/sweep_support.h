#pragma once
// What `hxlua --sweep` needs beside its script (sweep.lua): a sandbox to run in, the report of the case
// that crashed or stalls, and the functions through which the script looks into the bound tree.

#include <filesystem>

struct lua_State;

namespace hxlua {

// A fresh folder under the system's temporary folder: the world's data folders and the working folder of
// the sweep (relative file names land here). Removed with everything in it when the sweep ends normally;
// kept after a crash, for the post-mortem.
class SweepSandbox {
 public:
  SweepSandbox();
  ~SweepSandbox();
  SweepSandbox(const SweepSandbox&) = delete;
  SweepSandbox& operator=(const SweepSandbox&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path dataRoot() const { return root_ / "app"; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previousWorkingFolder_;
};

// While it lives: a crash (a fatal signal, or a sanitizer's report) first writes the case the sweep was
// in to stderr, then goes on as it would have; a case that takes longer than stallSeconds is reported
// (once a stall period) without stopping it, so a hang names its case before the test's time-out ends it.
class SweepCaseReporter {
 public:
  explicit SweepCaseReporter(unsigned stallSeconds);
  ~SweepCaseReporter();
  SweepCaseReporter(const SweepCaseReporter&) = delete;
  SweepCaseReporter& operator=(const SweepCaseReporter&) = delete;

  // The case that starts now.
  static void Enter(const char* text, size_t length);
};

// hxlua.sweep: the script's view into the bound tree (see sweep.lua for their use).
void InstallSweepFunctions(lua_State* L);

// The sweep script itself, built into the tool.
extern const char* const kSweepScript;

}  // namespace hxlua
