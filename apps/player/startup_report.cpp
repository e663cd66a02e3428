/*
 * Writes the progress of a start-up to a file as JSON lines. Poll compares the progress registry
 * with what it last reported and passes the differences to Write, which Milestone and Exit also
 * use. The flag enabled_ governs it all: it is set once the file is open and cleared at the first
 * failed write, after which calls write nothing.
 */
#include "startup_report.h"

#include <cstdio>

#include <sys/resource.h>

namespace player {

StartupReport::StartupReport(const std::filesystem::path& file, Describe describe)
    : file_(file), describe_(std::move(describe)) {
  if (file.empty()) return;
  out_.open(file, std::ios::trunc);
  if (!out_) {
    std::fprintf(stderr, "hxplayer: warning: cannot write the report %s; the run goes on without it\n",
                 file.string().c_str());
    return;
  }
  enabled_ = true;
}

// Without a default case a compiler can warn when an enumerator is added and not named here; "?"
// covers values outside the enumeration.
const char* StartupReport::NameOf(E_INITGAME_ACTION action) {
  switch (action) {
    case E_INITGAME_ACTION::NONE: return "NONE";
    case E_INITGAME_ACTION::COPYFILES: return "COPYFILES";
    case E_INITGAME_ACTION::CHECKUPDATE: return "CHECKUPDATE";
    case E_INITGAME_ACTION::UPDATE: return "UPDATE";
    case E_INITGAME_ACTION::UPDATEAPK: return "UPDATEAPK";
    case E_INITGAME_ACTION::INITLUA: return "INITLUA";
    case E_INITGAME_ACTION::LOADRES: return "LOADRES";
  }
  return "?";
}

int64_t StartupReport::PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

double StartupReport::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void StartupReport::Write(nlohmann::json entry) {
  if (!enabled_) return;
  entry["t"] = Elapsed();
  // Compact output escapes line breaks inside texts, so an entry stays on one line. Bytes that are
  // not valid UTF-8 are replaced; the default handler would throw and end the run.
  out_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing before the test brings out errors that buffering would hide, such as a full disk.
  out_.flush();
  if (!out_) {
    enabled_ = false;
    std::fprintf(stderr, "hxplayer: warning: writing the report %s failed; the run goes on without it\n",
                 file_.string().c_str());
  }
}

void StartupReport::Poll(int64_t frame) {
  if (!enabled_) return;
  std::map<E_INITGAME_ACTION, uint32_t> now;
  // Copies the registry under its lock, so that describing and writing happen after the lock is
  // released.
  InitGameProgressManager::Instance().WithLock([&](const auto& progress) { now = progress; });
  for (const auto& [action, percent] : now) {
    const auto seen = seen_.find(action);
    // An action seen for the first time gets a line even at 0 percent. Steps between two polls
    // merge: 10, 20, 30 within one frame gives a single line with 30.
    if (seen != seen_.end() && seen->second == percent) continue;
    seen_[action] = percent;
    Write({{"event", "progress"},
           {"frame", frame},
           {"action", NameOf(action)},
           {"percent", percent},
           {"text", describe_ ? describe_(action, percent) : std::string()}});
  }
}

void StartupReport::Milestone(const std::string& name, int64_t frame) {
  Write({{"event", "milestone"}, {"frame", frame}, {"name", name}});
}

void StartupReport::Exit(const RunEnd& end) {
  // Tests whether a value is present, not what it is: an updateReached holding false is written as
  // false, an empty one as null.
  auto optional = [](const auto& value) { return value ? nlohmann::json(*value) : nlohmann::json(nullptr); };
  Write({{"event", "exit"},
         {"frames", end.frames},
         {"seconds", Elapsed()},
         {"peakRssKb", PeakRssKb()},
         {"quit", end.quit},
         {"serverVersion", optional(end.serverVersion)},
         {"clientVersion", end.clientVersion},
         {"updateReached", optional(end.updateReached)},
         {"updateHandedOver", end.updateHandedOver},
         {"loginView", end.loginView},
         {"stalled", optional(end.stalled)},
         {"lastError", end.lastError}});
}

}  // namespace player
