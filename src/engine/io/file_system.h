#pragma once
// The class library's file access: whole-file reads and writes, and file-system entries (a file's name,
// folder, size and existence). Paths are used as given; callers that take paths from outside confine them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/remoting_object.h"

namespace engine {

class File {
 public:
  static bool Exists(const std::string& path);
  // Each throws std::runtime_error naming the path when the file cannot be read or written.
  static std::vector<uint8_t> ReadAllBytes(const std::string& path);
  static std::string ReadAllText(const std::string& path);
  // Replaces the file (written to a temporary file beside it, then renamed into place).
  static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
  static void WriteAllText(const std::string& path, const std::string& text);
  static void AppendAllText(const std::string& path, const std::string& text);
  // Nothing happens for a missing file.
  static void Delete(const std::string& path);
  static void Copy(const std::string& from, const std::string& to, bool overwrite);
};

// An entry of the file system, by path; what it reports is read when asked.
class FileSystemInfo : public RemotingObject {
 public:
  explicit FileSystemInfo(std::string path);
  std::string Name() const;
  std::string FullName() const;
  // With its dot (".txt"); empty when the name has none.
  std::string Extension() const;
  virtual bool Exists() const;
  virtual void Delete();

 protected:
  std::filesystem::path path_;
};

class FileInfo final : public FileSystemInfo {
 public:
  using FileSystemInfo::FileSystemInfo;
  bool Exists() const override;
  // Throws std::runtime_error for a missing file.
  int64_t Length() const;
  std::string DirectoryName() const;
  void Delete() override { File::Delete(path_.string()); }
};

}  // namespace engine
