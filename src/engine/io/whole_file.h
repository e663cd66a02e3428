#pragma once
// The one way a file is read whole into memory. Every caller names the most the file may hold, so a file
// planted or damaged in a writable folder (or a device file that never ends) cannot make the process take
// all memory: a larger file is refused before anything is allocated for it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class FileReadError : public std::runtime_error {
 public:
  enum class Problem {
    Missing,     // the file, or a folder on its way, does not exist
    NotAFile,    // a folder, a device, a pipe
    TooLarge,    // more bytes than the caller allows
    Unreadable,  // any other failure of the system
  };
  FileReadError(const std::string& what, Problem problem) : std::runtime_error(what), problem_(problem) {}
  Problem problem() const { return problem_; }
  bool missing() const { return problem_ == Problem::Missing; }

 private:
  Problem problem_;
};

// The bytes of a regular file of at most maxBytes. Throws FileReadError when the file is missing, is no
// regular file, cannot be read, or holds more than maxBytes (also when it grows past them while read).
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, uint64_t maxBytes);
// The same, but a file that does not exist (nor a folder on its way) gives no bytes instead of an error: for
// callers that try a place and go on to the next, without a look-up of their own first.
std::optional<std::vector<uint8_t>> ReadWholeFileIfPresent(const std::filesystem::path& file, uint64_t maxBytes);
std::string ReadWholeText(const std::filesystem::path& file, uint64_t maxBytes);

// How a read that refuses every symbolic link on its path ended.
struct LinkFreeRead {
  enum class Outcome {
    Read,       // bytes holds the file
    Missing,    // the file, or a folder on its way, does not exist (and no link came before it)
    Unsettled,  // a link is on the path, or the system cannot refuse links: the caller checks the path its own way
  };
  Outcome outcome = Outcome::Unsettled;
  std::vector<uint8_t> bytes;
};
// ReadWholeFileIfPresent in one walk of the path in which the kernel refuses every link, so the file read is the
// one the text names, and the open is also the check. Throws FileReadError as ReadWholeFile does for a file that
// is no regular file, holds too much or cannot be read.
LinkFreeRead ReadWholeFileWithoutLinks(const std::filesystem::path& file, uint64_t maxBytes);

}  // namespace engine
