#pragma once
// The resource manager's path rules and the two name lists that steer fetching: the path-blur map
// (logical name -> stored name) and the split-resource table (names fetched from the update server).
// Both lists are filled once at start and never reloaded. Main thread.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class ResourceManagerPaths {
 public:
  // "LoadResources/" + name + language suffix (names holding "_ML_") + ".ast" for a main resource while
  // dynamic loading is on; a dependency name is returned unchanged unless it holds "_ML_".
  static std::string GetResourcePath(const std::string& resourceName, bool isMainResource);
  // The stored name for a lower-case logical path; absent when the map has no entry.
  static std::optional<std::string> GetIOSPathBlurPath(const std::string& resourceName);
  static bool IsSplitRes(const std::string& file);

  // Each reads its list file (data folder first, then the package) when its flag of BaseConfig is on.
  static void LoadRandomFileList();
  static void LoadSplitFileList();
  // What each adds from a list's text: "logical=stored[=...]" lines into the path-blur map (a line
  // without "=" ends the list there, logged), and one name per line into the split table.
  static void ReadRandomFileList(std::string_view text);
  static void ReadSplitFileList(std::string_view text);

  static inline std::unordered_map<std::string, std::string> mResIOSPathBlur;
  static inline std::unordered_map<std::string, bool> splitResTable;

  static void ResetStatics() {
    mResIOSPathBlur.clear();
    splitResTable.clear();
  }

 private:
  // The text's non-empty lines (split at line feeds, nothing trimmed).
  template <typename OnLine>
  static void ForEachLine(std::string_view text, OnLine onLine);
};
