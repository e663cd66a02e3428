#include "client/core/files/safe_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <deque>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/text/hex.h"

namespace hx {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::vector<std::string_view> SplitSegments(std::string_view name) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      segments.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return segments;
}

// Component-wise prefix test; a trailing empty component ("dir/") does not count.
bool LexicallyUnder(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r) {
    if (r->empty()) continue;
    if (c == candidate.end() || *c != *r) return false;
    ++c;
  }
  return true;
}

// Whether a part of candidate below root is a link on disk, one look-up per part.
bool LinkBelowRootPartByPart(const fs::path& root, const fs::path& candidate) {
  auto c = candidate.begin();
  for (const auto& part : root) {
    if (part.empty()) continue;
    if (c == candidate.end()) return true;  // not below root: let the full check decide
    ++c;
  }
  std::string prefix = root.native();
  for (; c != candidate.end(); ++c) {
    if (c->empty()) continue;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    prefix += c->native();
    struct stat status {};
    if (::lstat(prefix.c_str(), &status) != 0) return false;
    if (S_ISLNK(status.st_mode)) return true;
  }
  return false;
}

enum class LinkScan { NoLink, Unknown };

// The kernel's walk of the whole path with links refused: one system call where the part-by-part walk makes
// one per part. No link anywhere on the path means none below root; a link (or anything else it cannot
// tell, such as a kernel without the call) leaves the answer to the part-by-part walk. A part that does
// not exist ends the walk with no link seen, as it ends the part-by-part one.
// When it settles the walk, it also tells whether the path is a regular file (links followed: there are none).
LinkScan ScanForLinks(const fs::path& candidate, std::optional<bool>* regularFile) {
  static std::atomic<bool> unsupported{false};
  if (unsupported.load(std::memory_order_relaxed)) return LinkScan::Unknown;
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long fd = ::syscall(SYS_openat2, AT_FDCWD, candidate.c_str(), &how, sizeof how);
  if (fd >= 0) {
    if (regularFile != nullptr) {
      struct stat status {};
      *regularFile = ::fstat(static_cast<int>(fd), &status) == 0 && S_ISREG(status.st_mode);
    }
    ::close(static_cast<int>(fd));
    return LinkScan::NoLink;
  }
  if (errno == ENOENT || errno == ENOTDIR) {
    if (regularFile != nullptr) *regularFile = false;
    return LinkScan::NoLink;
  }
  if (errno == ENOSYS || errno == EPERM) unsupported.store(true, std::memory_order_relaxed);
  return LinkScan::Unknown;
}

// Whether a part of candidate below root is a link on disk. Only such a link can lead the result out of
// root, so without one the full resolution below is not needed (it costs a system call per component of
// the whole path, twice, on every join). A part that does not exist ends the walk: what follows it is
// read as written, as the resolution reads it. A link in root itself is root's own business.
bool LinkBelowRoot(const fs::path& root, const fs::path& candidate, std::optional<bool>* regularFile) {
  // Most paths have no link at all: one call settles them. A root that holds a link makes every such call
  // a miss, so after one the walk goes part by part for that root.
  static thread_local std::string rootWithLink;
  if (rootWithLink != root.native()) {
    if (ScanForLinks(candidate, regularFile) == LinkScan::NoLink) return false;
    if (!LinkBelowRootPartByPart(root, candidate)) {
      rootWithLink = root.native();
      return false;
    }
    return true;
  }
  return LinkBelowRootPartByPart(root, candidate);
}

// Where an absolute path really leads: every link on the way is followed, a dangling one too (a file made
// through it appears where it points), and what does not exist is read as written. The standard library's
// resolution stops at a dangling link and so would take it for an ordinary missing file.
std::optional<fs::path> Resolve(const fs::path& path, std::string& why) {
  constexpr int kMaxLinks = 40;  // as the kernel allows before ELOOP
  std::deque<fs::path> pending(path.begin(), path.end());
  fs::path current;
  int links = 0;
  while (!pending.empty()) {
    const fs::path part = std::move(pending.front());
    pending.pop_front();
    if (part == "/") {
      current = "/";
      continue;
    }
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = current.parent_path();
      continue;
    }
    fs::path next = current / part;
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) {
      for (const fs::path& rest : pending) next /= rest;
      return next.lexically_normal();
    }
    if (!S_ISLNK(status.st_mode)) {
      current = std::move(next);
      continue;
    }
    if (++links > kMaxLinks) {
      why = "too many links";
      return std::nullopt;
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) {
      why = "cannot read a link: " + ec.message();
      return std::nullopt;
    }
    // An absolute target starts again at "/"; a relative one continues from the link's folder.
    pending.insert(pending.begin(), target.begin(), target.end());
  }
  return current.empty() ? fs::path("/") : current;
}

// Follows the links on disk, so a link inside root cannot lead the result out of it, dangling or not.
// regularFile, when given, is set where the look-up for links also tells whether candidate is a regular file.
std::string EscapesThroughLinks(const fs::path& root, const fs::path& candidate,
                                std::optional<bool>* regularFile = nullptr) {
  if (!LinkBelowRoot(root, candidate, regularFile)) return {};
  std::error_code ec;
  const fs::path absoluteRoot = fs::absolute(root, ec);
  if (ec) return "cannot resolve the root: " + ec.message();
  const fs::path absoluteCandidate = fs::absolute(candidate, ec);
  if (ec) return "cannot resolve the path: " + ec.message();
  std::string why;
  const std::optional<fs::path> realRoot = Resolve(absoluteRoot, why);
  if (!realRoot) return "cannot resolve the root: " + why;
  const std::optional<fs::path> realCandidate = Resolve(absoluteCandidate, why);
  if (!realCandidate) return "cannot resolve the path: " + why;
  if (!LexicallyUnder(*realRoot, *realCandidate)) return "leads out of its folder through a link";
  return {};
}

// Control characters of a refused name would garble the log line that reports it.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      engine::hex::Append(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

SafePathResult Refuse(std::string reason) { return SafePathResult{std::nullopt, std::move(reason)}; }

}  // namespace

SafePathResult JoinName(const fs::path& root, std::string_view relativeName) {
  if (relativeName.empty()) return Refuse("empty name");
  if (IsSeparator(relativeName.front())) return Refuse("absolute name");
  // Joined as text, one segment after another: a path of its own per segment costs allocations on every
  // fetch of a resource.
  std::string joined = root.native();
  joined.reserve(joined.size() + relativeName.size() + 1);
  size_t start = 0;
  for (size_t i = 0; i <= relativeName.size(); ++i) {
    if (i < relativeName.size() && !IsSeparator(relativeName[i])) continue;
    const std::string_view segment = relativeName.substr(start, i - start);
    start = i + 1;
    if (segment.empty()) return Refuse("empty segment");
    if (segment == "." || segment == "..") return Refuse("'" + std::string(segment) + "' segment");
    if (HasControlCharacter(segment)) return Refuse("control character in the name");
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += segment;
  }
  return SafePathResult{fs::path(std::move(joined)), {}};
}

SafePathResult SafeJoin(const fs::path& root, std::string_view relativeName) {
  SafePathResult result = JoinName(root, relativeName);
  if (!result) return result;
  if (std::string why = EscapesThroughLinks(root, *result.path); !why.empty()) return Refuse(std::move(why));
  return result;
}

SafePathResult ConfineToRoot(const fs::path& root, std::string_view path) {
  if (path.empty()) return Refuse("empty path");
  if (HasControlCharacter(path)) return Refuse("control character in the path");
  for (std::string_view segment : SplitSegments(path)) {
    if (segment == "..") return Refuse("'..' segment");
  }
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  std::error_code ec;
  fs::path absoluteRoot = fs::absolute(root, ec).lexically_normal();
  if (ec) return Refuse("cannot resolve the root: " + ec.message());
  fs::path candidate = fs::absolute(fs::path(slashed), ec).lexically_normal();
  if (ec) return Refuse("cannot resolve the path: " + ec.message());
  if (!LexicallyUnder(absoluteRoot, candidate)) return Refuse("outside the data folder");
  if (std::string why = EscapesThroughLinks(absoluteRoot, candidate); !why.empty()) return Refuse(std::move(why));
  return SafePathResult{std::move(candidate), {}};
}

SafeJoinedFile SafeJoinFile(const fs::path& root, std::string_view relativeName) {
  SafeJoinedFile out{JoinName(root, relativeName)};
  if (!out.joined) return out;
  std::optional<bool> regularFile;
  if (std::string why = EscapesThroughLinks(root, *out.joined.path, &regularFile); !why.empty()) {
    out.joined = Refuse(std::move(why));
    return out;
  }
  if (!regularFile) {
    std::error_code ec;
    regularFile = fs::is_regular_file(*out.joined.path, ec);
  }
  out.regularFile = *regularFile;
  return out;
}

fs::path SafeJoinOrThrow(const fs::path& root, std::string_view relativeName) {
  SafePathResult result = SafeJoin(root, relativeName);
  if (!result) throw UnsafePathError("refused path '" + Printable(relativeName) + "': " + result.error);
  return std::move(*result.path);
}

fs::path ConfineToRootOrThrow(const fs::path& root, std::string_view path) {
  SafePathResult result = ConfineToRoot(root, path);
  if (!result) throw UnsafePathError("refused path '" + Printable(path) + "': " + result.error);
  return std::move(*result.path);
}

}  // namespace hx
