#pragma once
// The remote image cache: an image fetched from a URL is kept as a PNG file in "ImageCache/" of the data
// folder, so a later request for the same URL is served from the device. The file's name is the MD5 of the
// URL in hex: every URL has its own file. Frame-stepped tasks on the caller's task host; the texture is
// handed over in the `param` of a CoroutineParam. Main thread; decoding and re-encoding run on the world's
// thread pool, and the task waits for them frame by frame.

#include <memory>
#include <optional>
#include <string>

#include "client/resources/manager/coroutine_param.h"
#include "engine/tasks/task.h"

namespace widgets {
class Widget;
}

namespace CS {

class DynamicImage {
 public:
  // The data folder's "ImageCache/", fixed at first use.
  static const std::string& CacheDir();
  // CacheDir() + the URL's digest (32 hex digits, no extension).
  static std::string WrapPath(const std::string& url);

  // From the cache unless `isEverytimeRefreshing`, no cache file exists, or the platform is the Windows
  // editor; otherwise from the web (and into the cache).
  static engine::Task GetImage(std::string url, std::shared_ptr<CoroutineParam> tex, bool isEverytimeRefreshing);
  // Fetches the image and makes it the widget's main texture (pixel-perfect when asked). Without an image the
  // handlers' actions run (handle, then handleWithParam with its param); an empty URL does nothing.
  static engine::Task GetImageThenSet(std::optional<std::string> url, std::shared_ptr<widgets::Widget> ui,
                                      std::shared_ptr<CoroutineParam> errorHandler,
                                      std::shared_ptr<CoroutineParam> errorHandlerWithParam, bool isEverytimeRefreshing,
                                      bool makePerfectSize);
  // Refuses GIF bodies, bodies under 2 bytes and bodies that are no PNG or JPEG.
  static engine::Task LoadFromWeb(std::string url, std::shared_ptr<CoroutineParam> tex);
  static engine::Task LoadFromLocal(std::string url, std::shared_ptr<CoroutineParam> tex);
  // The cache is never emptied here.
  static void Clean() {}

  static void ResetStatics() { cacheDir.reset(); }

 private:
  static inline std::optional<std::string> cacheDir;
};

}  // namespace CS
