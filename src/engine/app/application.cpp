/*
 * Lays out an application's folders under one root, classifies the platform it runs on, and maps
 * paths inside the package to files on disk. The mapping depends on the folder record: its data
 * path forms the prefix to recognise and its streaming path replaces it.
 */
#include "engine/app/application.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Made with 0700 from the start (no window in which another user could open it), and tightened when it
// already existed with looser bits.
void CreatePrivateDirectory(const fs::path& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    throw fs::filesystem_error("cannot create the persistent folder", path,
                               std::error_code(errno, std::generic_category()));
  }
  // EEXIST also comes up for a plain file of this name, so the type is checked before the
  // permissions change.
  if (!fs::is_directory(path)) {
    throw fs::filesystem_error("the persistent folder is not a directory", path,
                               std::make_error_code(std::errc::not_a_directory));
  }
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace

ApplicationFolders ApplicationFolders::CreateUnder(const fs::path& root) {
  const fs::path persistent = root / "persistent";
  const fs::path cache = root / "cache";
  const fs::path streaming = root / "streaming";
  const fs::path data = root / "data";
  // The root has to exist first, because mkdir does not create missing parents.
  fs::create_directories(root);
  CreatePrivateDirectory(persistent);
  fs::create_directories(cache);
  fs::create_directories(streaming);
  fs::create_directories(data);
  return ApplicationFolders{persistent.string(), cache.string(), streaming.string(), data.string()};
}

bool Application::isMobilePlatform() const {
  return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() const {
  return platform_ == RuntimePlatform::WindowsEditor || platform_ == RuntimePlatform::OSXEditor ||
         platform_ == RuntimePlatform::LinuxEditor;
}

std::string Application::ResolvePackagePath(const std::string& path) const {
  const std::string prefix = folders_.dataPath + "!assets/";
  // With data in /r/data and streaming in /r/streaming, "/r/data!assets/a/b.txt" becomes
  // "/r/streaming/a/b.txt"; a path without the prefix comes back unchanged.
  if (folders_.dataPath.empty() || path.compare(0, prefix.size(), prefix) != 0) return path;
  return folders_.streamingAssetsPath + "/" + path.substr(prefix.size());
}

}  // namespace engine
