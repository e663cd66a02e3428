/*
 * Reads, replaces, appends to, copies and deletes files by path, and answers questions about a
 * path. Whole-file reads go through ReadWhole and replacing writes through WriteWhole, both in
 * binary mode, so text passes unchanged with no newline conversion. System failures are mostly
 * taken as error codes and turned into a std::runtime_error with the path, while the Exists calls
 * turn them into false.
 */
#include "engine/io/file_system.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the file " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target is touched only by the final rename, so a failed write leaves its old content in
// place. The temporary file lies in the same folder because a rename can't cross file systems.
void WriteWhole(const std::string& path, const char* data, size_t size) {
  const std::string temporary = path + ".writing";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Pushes the buffered bytes out now, so that a full disk shows in the check below; the
    // destructor would swallow the error.
    out.flush();
    if (!out) {
      std::error_code ignored;
      // Takes an error code so that a failed clean-up can't throw in place of the write error.
      fs::remove(temporary, ignored);
      throw std::runtime_error("cannot write the file " + path);
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw std::runtime_error("cannot write the file " + path);
  }
}

}  // namespace

bool File::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<uint8_t> File::ReadAllBytes(const std::string& path) {
  const std::string text = ReadWhole(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string File::ReadAllText(const std::string& path) { return ReadWhole(path); }

void File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void File::WriteAllText(const std::string& path, const std::string& text) { WriteWhole(path, text.data(), text.size()); }

void File::AppendAllText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  if (!out) throw std::runtime_error("cannot write the file " + path);
}

void File::Delete(const std::string& path) {
  std::error_code ec;
  // fs::remove would also delete an empty folder, so folders are refused first. For a missing file
  // it leaves ec clear.
  if (fs::is_directory(path, ec)) throw std::runtime_error("not a file: " + path);
  fs::remove(path, ec);
  if (ec) throw std::runtime_error("cannot delete the file " + path);
}

void File::Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (!overwrite && Exists(to)) throw std::runtime_error("the file exists already: " + to);
  // The source is wholly in memory before the target is replaced, so copying a file onto itself
  // keeps its content.
  const std::string bytes = ReadWhole(from);
  WriteWhole(to, bytes.data(), bytes.size());
}

FileSystemInfo::FileSystemInfo(std::string path) : path_(std::move(path)) {
  if (path_.empty()) throw std::invalid_argument("an empty path");
}

std::string FileSystemInfo::Name() const { return path_.filename().string(); }

std::string FileSystemInfo::FullName() const {
  std::error_code ec;
  const fs::path full = fs::absolute(path_, ec);
  // Normalising works on the text alone: "/a/b/../c" becomes "/a/c" without looking at links. If
  // no absolute path can be made, the path is returned as given.
  return (ec ? path_ : full.lexically_normal()).string();
}

std::string FileSystemInfo::Extension() const { return path_.extension().string(); }

bool FileSystemInfo::Exists() const {
  std::error_code ec;
  return fs::exists(path_, ec);
}

void FileSystemInfo::Delete() {
  std::error_code ec;
  // Also removes an empty folder; a folder with content is an error.
  fs::remove(path_, ec);
  if (ec) throw std::runtime_error("cannot delete " + path_.string());
}

bool FileInfo::Exists() const { return File::Exists(path_.string()); }

int64_t FileInfo::Length() const {
  std::error_code ec;
  const auto size = fs::file_size(path_, ec);
  if (ec) throw std::runtime_error("no file " + path_.string());
  return static_cast<int64_t>(size);
}

std::string FileInfo::DirectoryName() const {
  // Going through FullName gives a bare "a.txt" the current folder as its parent instead of an
  // empty string.
  return fs::path(FullName()).parent_path().string();
}

}  // namespace engine
