#pragma once
// The typed key-value store of the app's preferences, kept in one JSON file.
// Loaded at construction; changes stay in memory until Save(), which replaces the file atomically, so a
// crash at any moment leaves the previous save or this one on disk. Safe to use from any thread.
//
// Each key holds one type; reading it as another type gives the caller's default, as the engine does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  // A missing file is an empty store; an unreadable or corrupt one is logged and treated as empty.
  explicit PreferenceStore(std::filesystem::path file);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Setting a key replaces its value and its type. Keys and texts must be valid UTF-8 (the file is
  // JSON); anything else throws std::invalid_argument and changes nothing.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every key to the file (creating its folder). Throws std::system_error when the file cannot be
  // written; the file on disk then still holds the previous save.
  void Save();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Load();
  void Set(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::mutex saveMutex_;  // keeps concurrent saves in order, so the last one to finish has the latest state
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
