/*
 * Runs the asynchronous loads of AssetBundle in two halves. The background half opens the reader
 * and works out the path key; the main-thread half adopts the reader, or logs the error, and then
 * marks the request done. The registry is therefore touched only on the main thread, and a
 * finished request already has its final result, which is null after a failure.
 */
#include "engine/bundles/bundle_load_request.h"

#include <optional>

#include "engine/log/engine_log.h"

namespace engine {

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::Start(Opener opener,
                                                                          std::filesystem::path keyPath,
                                                                          std::string description,
                                                                          AsyncLoadContext context) {
  auto request = std::make_shared<AssetBundleCreateRequest>(Token{});
  auto post = context.postToMainThread;
  // The closures hold the request, so it stays alive until it is done even if the caller drops it.
  context.runInBackground([request, opener = std::move(opener), keyPath = std::move(keyPath),
                           description = std::move(description), post = std::move(post)]() mutable {
    // The reader is shared so the hand-over closure stays copyable, as std::function needs.
    std::shared_ptr<BundleReader> reader;
    std::string error;
    std::string pathKey;
    try {
      reader = std::make_shared<BundleReader>(opener());
      // Memory loads pass an empty path and so keep an empty key.
      if (!keyPath.empty()) pathKey = AssetBundle::PathKey(keyPath);
    } catch (const std::exception& e) {
      // PathKey can throw after the reader has opened. Dropping the reader makes the hand-over
      // take the error branch.
      reader.reset();
      error = e.what();
    }
    post([request, reader = std::move(reader), error = std::move(error), pathKey = std::move(pathKey),
          description = std::move(description)]() mutable {
      if (reader) {
        // Adopt can still return null here, when the name or path was claimed while the file was
        // being read; it logs that itself.
        request->bundle_ = AssetBundle::Adopt(std::move(*reader), std::move(pathKey));
      } else {
        EngineLog::Error("Unable to open AssetBundle " + description + ": " + error);
      }
      // Comes last in both branches, so whoever sees the request done also sees its result.
      request->MarkDone();
    });
  });
  return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& requested,
                                                                         uint64_t offset, AsyncLoadContext context) {
  // Resolved on the calling thread, before the background work starts, because it consults the
  // current world.
  const std::filesystem::path path = ResolvePackagePath(requested);
  return AssetBundleCreateRequest::Start([path, offset] { return BundleReader::OpenFile(path, offset); }, path,
                                         "'" + path.string() + "'", std::move(context));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path,
                                                                         uint64_t offset) {
  return LoadFromFileAsync(path, offset, AsyncLoadContext::CurrentWorld());
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                                           AsyncLoadContext context) {
  // Shared so that copies of the opener refer to one buffer instead of duplicating the bytes.
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return AssetBundleCreateRequest::Start([shared] { return BundleReader::OpenMemory(shared); }, {},
                                         "from memory", std::move(context));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
  return LoadFromMemoryAsync(std::move(bytes), AsyncLoadContext::CurrentWorld());
}

}  // namespace engine
