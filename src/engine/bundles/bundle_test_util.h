/*
 * Gives tests a scratch folder that lives as long as its object, plain reading and writing of
 * whole files, and a ready-made bundle writer. A test usually builds a path with the folder's
 * slash operator, writes a bundle there and loads it back.
 */
#pragma once
// Helpers shared by the bundle tests: temporary folders, file bytes, a small bundle made in code.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/bundles/bundle_writer.h"

namespace engine::testing {

// Owns its folder, so copying is forbidden: the first copy destroyed would delete the folder under
// the other.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("hx-bundle-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor, which would
    // end the process.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Three text assets "first", "second", "third" with distinct contents.
inline BundleWriter SmallBundle(const std::string& name) {
  BundleWriter writer(name);
  writer.Add("first", AssetType::Text, "a/first.txt", Bytes("one"));
  writer.Add("second", AssetType::Text, "a/second.txt", Bytes("two"));
  // This one has no payload; its metadata is the asset. The archive therefore holds three entries:
  // the manifest, a/first.txt and a/second.txt.
  writer.Add("third", AssetType::Data, "", {}, {{"value", 3}});
  return writer;
}

}  // namespace engine::testing
