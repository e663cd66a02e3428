#pragma once
// The fetching family of the scripts' helper library: bundles and files by name from the data folder, then
// (split resources) the update server, then the package; bundles at byte 711. Reached as
// OstavEngineHelperFunc::GetAssetBundle / GetFile by the scripts; the loaders below the facade use it directly.

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/files/common_variable_files.h"

class CoroutineAssetBundleRequest;
class CoroutineParamBytes;
namespace engine {
class AssetBundle;
class Task;
}  // namespace engine

namespace TemplatePlugins::Utility {

class FetchHelperFunc {
 public:
  static engine::Task GetAssetBundle(std::string file, std::shared_ptr<CoroutineAssetBundleRequest> param);
  // No download in this form.
  static std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& file);
  static engine::Task GetFile(std::string file, std::shared_ptr<CoroutineParamBytes> param);
  // The frame-stepped file fetch done as a plain call where it can end now: true, with the bytes (or none)
  // in `buffer`, when the copy it reads is a local file; false, with nothing read, when it must wait for a
  // request (the package copy behind a URL), which only GetFile above can.
  static bool TryGetFileNow(const std::string& file, ByteBuffer& buffer);
  // Local files only; none when neither copy can be read, or the one found holds more than maxBytes
  // (logged). Without a limit of its own a file may hold what a web request takes into memory
  // (TlsSettings::memoryBodyLimit).
  static ByteBuffer GetFile(const std::string& file, bool bEncrypt, bool makeAssets);
  static ByteBuffer GetFile(const std::string& file, bool bEncrypt, bool makeAssets, uint64_t maxBytes);

  // Split downloads in flight, and the limit under which they start at once (only ever lowered).
  static inline int32_t wwwCount = 0;
  static inline int32_t maxWWW = 5;

  static void ResetStatics() {
    wwwCount = 0;
    maxWWW = 5;
  }
};

}  // namespace TemplatePlugins::Utility
