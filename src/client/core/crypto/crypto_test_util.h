/*
 * Gives tests a scratch folder that lives as long as its object, helpers to move byte vectors to
 * and from files, and a way to run a shell command for a second opinion on a result. Failures
 * surface in two ways: folder creation throws, while file writing and commands record a test
 * failure.
 */
#pragma once

// Shared by the cipher and digest tests: a private temporary folder and the openssl command line.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/hex.h"

namespace TemplatePlugins::Utility::Crypto::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hx-crypto-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE returns from the enclosing function, so this helper must stay void; the calling
  // test itself carries on.
  ASSERT_TRUE(out.good()) << path;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the bytes raw, without skipping white space. A file that cannot
  // be opened yields an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  // The output sequence of mt19937 is fixed by the standard, so a seed gives the same bytes on
  // every run.
  std::mt19937 gen(seed);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(gen());
  return out;
}

inline std::string HexOf(const std::vector<uint8_t>& bytes) {
  return engine::hex::Encode(bytes);
}

// A stream from popen must be closed with pclose, which also waits for the child. This covers
// early exits such as an exception while reading.
struct PcloseFile {
  void operator()(FILE* f) const { ::pclose(f); }
};

// Runs a /bin/sh command (fixed text built by the test) and returns its standard output;
// fails the test when the command exits non-zero.
inline std::string Shell(const std::string& command) {
  std::unique_ptr<FILE, PcloseFile> pipe(::popen(command.c_str(), "r"));
  if (!pipe) {
    ADD_FAILURE() << "popen failed: " << command;
    return {};
  }
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
  // Ownership is released first so the deleter does not close the stream again, and the status can
  // be checked here.
  int status = ::pclose(pipe.release());
  EXPECT_EQ(status, 0) << command;
  return out;
}

}  // namespace TemplatePlugins::Utility::Crypto::testing
