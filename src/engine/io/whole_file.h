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

}  // namespace engine
