/*
 * Writes the journal of an update, reads it back and replays it. Apply() and CompletePending()
 * both end in Replay(), which can run again from the top, since a file already moved has no staged
 * copy left and is passed over. The version is saved after the last rename and the journal removed
 * after that, so a journal exists as long as work remains.
 */
#include "client/update/apply/staged_update.h"

#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "client/core/common_variable.h"
#include "client/core/log/log_manager.h"
#include "client/core/versions/commons.h"
#include "client/update/download/download_attempt.h"
#include "client/update/filelist/file_list_text.h"

namespace fs = std::filesystem;
using TemplatePlugins::Log::LogManager;

namespace {

constexpr std::string_view kVersionKey = "version=";

struct Journal {
  std::string version;
  std::vector<std::string> paths;
};

// There is no escaping, so a path must not contain a line break. The order of `paths` is kept, and
// with it the order of the renames.
std::string JournalText(const std::vector<std::string>& paths, const std::string& version) {
  std::string text(kVersionKey);
  text += version;
  text += '\n';
  for (const std::string& path : paths) {
    text += path;
    text += '\n';
  }
  return text;
}

// Gives nothing unless the first line starts with the key, which also covers an empty file. Empty
// lines are skipped; the version text is not checked.
std::optional<Journal> ReadJournal(const std::string& file) {
  const std::vector<std::string> lines = hx::SplitLines(CommonVariable::GetStringByFile(file, false));
  if (lines.empty() || !lines.front().starts_with(kVersionKey)) return std::nullopt;
  Journal journal;
  journal.version = lines.front().substr(kVersionKey.size());
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) journal.paths.push_back(lines[i]);
  }
  return journal;
}

void Step(size_t replaced) {
  if (StagedUpdate::onStep) StagedUpdate::onStep(replaced);
}

// Renames every staged file that is still there over its target, then saves the version. A file whose
// staged copy is gone was put in place before.
bool Replay(const std::string& dataRoot, const Journal& journal) {
  size_t replaced = 0;
  for (const std::string& path : journal.paths) {
    std::string why;
    const std::optional<std::string> target = hx::DataPathOf(dataRoot, path, &why);
    if (!target) {
      LogManager::GetInstance().error("update journal: {0}: {1}", path, why);
      // One refused name does not hold up the rest of the set, and it is not counted as a step.
      continue;
    }
    const std::string staged = StagedUpdate::StagedPath(*target);
    std::error_code ec;
    if (fs::exists(staged, ec)) {
      fs::rename(staged, *target, ec);
      if (ec) {
        LogManager::GetInstance().error("update journal: cannot put {0} in place: {1}", path, ec.message());
        // The journal and the files not yet moved stay, so CompletePending() can take up the pass
        // again.
        return false;
      }
    }
    // Also counts a path whose staged copy was already gone, so in a resumed pass the number is
    // not the count of renames.
    Step(++replaced);
  }
  // Saved before the journal goes: if the process ends between the two, the next pass finds
  // nothing to rename, saves the same version again and removes the journal.
  Commons::SaveVersion(journal.version);
  std::error_code ec;
  fs::remove(dataRoot + StagedUpdate::kJournalFile, ec);
  return true;
}

}  // namespace

std::string StagedUpdate::StagedPath(const std::string& target) { return target + DownloadAttempt::kPlainSuffix; }

bool StagedUpdate::Apply(const std::string& dataRoot, const std::vector<std::string>& paths, const std::string& version) {
  const std::string text = JournalText(paths, version);
  // Written whole or not at all: before it exists nothing has changed, after it the set is decided.
  if (!CommonVariable::CreateFile(dataRoot + kJournalFile,
                                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
    LogManager::GetInstance().error("update journal: cannot write {0}", dataRoot + kJournalFile);
    // Without a journal no later start would put these files in place.
    Discard(dataRoot, paths);
    return false;
  }
  Step(0);
  return Replay(dataRoot, Journal{version, paths});
}

bool StagedUpdate::CompletePending(const std::string& dataRoot) {
  const std::string file = dataRoot + kJournalFile;
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  const std::optional<Journal> journal = ReadJournal(file);
  if (!journal) {
    LogManager::GetInstance().error("update journal: unreadable, dropped: {0}", file);
    // Removed so that the next start does not meet it again.
    fs::remove(file, ec);
    return false;
  }
  return Replay(dataRoot, *journal);
}

void StagedUpdate::Discard(const std::string& dataRoot, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (const std::optional<std::string> target = hx::DataPathOf(dataRoot, path)) {
      std::error_code ec;
      // A staged file that does not exist is no error here; the code in `ec` is ignored.
      fs::remove(StagedPath(*target), ec);
    }
  }
}
