#pragma once
// One update's files put in place as one set. The verified downloads wait beside their targets as
// path + ".down"; once every file of the update has arrived, a small journal in the data folder names them
// and the version they make up, then each replaces its target, the version is saved and the journal goes.
// A kill anywhere in that pass leaves the journal, and the next start finishes it before anything reads
// the data folder, so scripts and resources always belong to one version.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class StagedUpdate {
 public:
  static constexpr const char* kJournalFile = "update.journal";

  // The staged file of a target.
  static std::string StagedPath(const std::string& target);

  // Replaces each of `paths` (relative to dataRoot; the local list last, so it never claims a file that
  // is not in place yet) by its staged file and saves `version`. False when a step failed (logged): when
  // the journal cannot be written the staged files are dropped; once it is written it stays, and the next
  // start completes the set.
  static bool Apply(const std::string& dataRoot, const std::vector<std::string>& paths, const std::string& version);

  // Finishes a pass that was cut short; false when there was none. An unreadable journal is dropped: the
  // local list is renamed last, so it still describes what the files hold.
  static bool CompletePending(const std::string& dataRoot);

  // Drops the staged files of an update that gave up; the old set stays as it is.
  static void Discard(const std::string& dataRoot, const std::vector<std::string>& paths);

  // Test only: called once the journal is in place (0) and after each file that replaced its target (1, 2, …),
  // so a test can end the process between two of them.
  static inline std::function<void(size_t replaced)> onStep;
  static void ResetStatics() { onStep = nullptr; }
};
