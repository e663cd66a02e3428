#pragma once
// The one gate through which a name from outside (a file list, a file pack, a server reply, a script)
// becomes a path: the result always lies under its root.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hx {

// A name that was refused; reported like a bad file of the input that carried it.
class UnsafePathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SafePathResult {
  std::optional<std::filesystem::path> path;  // set when the name was accepted
  std::string error;                          // why it was refused otherwise

  explicit operator bool() const { return path.has_value(); }
};

// Joins a relative name ("a/b.txt"; "\" counts as a separator too) under root. Refused: an empty
// name, an absolute name, an empty, "." or ".." segment, a segment with a control character, and a
// result that leaves root through a symbolic link.
SafePathResult SafeJoin(const std::filesystem::path& root, std::string_view relativeName);
// SafeJoin, and whether its result is a regular file now, found in the same walk of the disk where it can be.
struct SafeJoinedFile {
  SafePathResult joined;
  bool regularFile = false;
};
SafeJoinedFile SafeJoinFile(const std::filesystem::path& root, std::string_view relativeName);
// SafeJoin's checks of the name alone, without a look at the disk: only for a caller that then opens the result
// in a way that refuses every link on the path (and takes SafeJoin where that open cannot settle it).
SafePathResult JoinName(const std::filesystem::path& root, std::string_view relativeName);

// For full paths that scripts build from the data folder ("<data>/x/y.txt", "<data>/x/"): relative
// paths count from the working directory, repeated and trailing separators are allowed, but ".." or a
// control character anywhere, or a result outside root, is refused. root itself is accepted.
SafePathResult ConfineToRoot(const std::filesystem::path& root, std::string_view path);

// Throwing forms: UnsafePathError with the reason and the name.
std::filesystem::path SafeJoinOrThrow(const std::filesystem::path& root, std::string_view relativeName);
std::filesystem::path ConfineToRootOrThrow(const std::filesystem::path& root, std::string_view path);

}  // namespace hx
