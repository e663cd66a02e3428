#include "client/update/image_cache/dynamic_image.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/crypto/digest.h"
#include "client/core/log/log_manager.h"
#include "client/resources/fetch/replace_file.h"
#include "engine/app/application.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/render/image_codec.h"
#include "engine/threads/thread_pool.h"
#include "engine/text/hex.h"
#include "engine/web/web_request.h"
#include "widgets/core/widget.h"

namespace CS {

namespace {

using TemplatePlugins::Log::LogManager;

// The costly part of a request, done on the world's thread pool so that no frame waits for it: decoding the
// body and, for a download, encoding it again as the PNG of the cache file and writing that file.
struct ImageWork {
  std::vector<uint8_t> body;
  std::string cacheFile;  // empty: nothing is stored
  std::optional<engine::PixelImage> pixels;
  std::atomic<bool> done{false};

  void Run() {
    engine::DecodedImage decoded = engine::DecodeImage(body);
    body.clear();
    if (decoded.image && !cacheFile.empty()) {
      try {
        hx::ReplaceFile(cacheFile, engine::EncodePng(*decoded.image));
      } catch (const std::exception& e) {
        // The image is shown all the same; the next request fetches it again.
        LogManager::GetInstance().warning("DynamicImage: cannot write {0}: {1}", cacheFile, e.what());
      }
    }
    pixels = std::move(decoded.image);
    done.store(true, std::memory_order_release);
  }
};

using TextureSlot = std::shared_ptr<std::shared_ptr<engine::Texture2D>>;

// The texture of `body` into `out` (none for bytes that are no image), stored in `cacheFile` as PNG when
// one is named.
engine::Task DecodeOffMainThread(std::string name, std::vector<uint8_t> body, std::string cacheFile, TextureSlot out) {
  auto work = std::make_shared<ImageWork>();
  work->body = std::move(body);
  work->cacheFile = std::move(cacheFile);
  engine::World::Current().threadPool().QueueUserWorkItem([work] { work->Run(); });
  // A named awaiter: GCC 12 destroys the captures of a temporary one twice.
  engine::WaitUntil finished{[work] { return work->done.load(std::memory_order_acquire); }};
  co_await finished;
  if (work->pixels) *out = std::make_shared<engine::Texture2D>(std::move(name), std::move(*work->pixels));
}

}  // namespace

const std::string& DynamicImage::CacheDir() {
  if (!cacheDir) cacheDir = CommonVariable::PersistentDataPath() + "ImageCache/";
  return *cacheDir;
}

std::string DynamicImage::WrapPath(const std::string& url) {
  // A digest of the whole URL: a short hash would let two URLs share a file and show the wrong image.
  const auto md5 = TemplatePlugins::Utility::Crypto::Digest::Md5(std::string_view(url));
  return CacheDir() + engine::hex::Encode(std::span<const uint8_t>(md5));
}

engine::Task DynamicImage::GetImage(std::string url, std::shared_ptr<CoroutineParam> tex, bool isEverytimeRefreshing) {
  if (!std::filesystem::exists(CacheDir())) CommonVariable::CreateDirectory(CacheDir());
  const bool windowsEditor =
      engine::World::Current().application().platform() == engine::RuntimePlatform::WindowsEditor;
  std::error_code ignored;
  if (isEverytimeRefreshing || !std::filesystem::is_regular_file(WrapPath(url), ignored) || windowsEditor) {
    co_await LoadFromWeb(std::move(url), std::move(tex));
  } else {
    co_await LoadFromLocal(std::move(url), std::move(tex));
  }
}

engine::Task DynamicImage::LoadFromWeb(std::string url, std::shared_ptr<CoroutineParam> tex) {
  auto request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  co_await request;
  const std::vector<uint8_t>& body = request->data();
  if (!request->error().empty() || body.size() < 2) co_return;
  if (body[0] == 0x47 && body[1] == 0x49) co_return;  // "GI": GIF images are refused
  std::string cacheFile = WrapPath(url);
  auto texture = std::make_shared<std::shared_ptr<engine::Texture2D>>();
  co_await DecodeOffMainThread(std::move(url), body, std::move(cacheFile), texture);
  if (*texture && tex) tex->param = std::move(*texture);
}

engine::Task DynamicImage::LoadFromLocal(std::string url, std::shared_ptr<CoroutineParam> tex) {
  auto request = engine::WebRequest::Get(CommonVariable::FileHeader + WrapPath(url));
  request->SendWebRequest();
  co_await request;
  auto texture = std::make_shared<std::shared_ptr<engine::Texture2D>>();
  co_await DecodeOffMainThread(std::move(url), request->data(), std::string(), texture);
  if (tex) tex->param = std::move(*texture);
}

engine::Task DynamicImage::GetImageThenSet(std::optional<std::string> url, std::shared_ptr<widgets::Widget> ui,
                                           std::shared_ptr<CoroutineParam> errorHandler,
                                           std::shared_ptr<CoroutineParam> errorHandlerWithParam,
                                           bool isEverytimeRefreshing, bool makePerfectSize) {
  if (!url || url->empty()) co_return;
  auto result = std::make_shared<CoroutineParam>();
  co_await GetImage(*url, result, isEverytimeRefreshing);
  auto texture = std::dynamic_pointer_cast<engine::Texture2D>(result->param);
  if (texture) {
    if (engine::Alive(ui)) {
      ui->set_mainTexture(texture);
      if (makePerfectSize) ui->MakePixelPerfect();
    }
    co_return;
  }
  if (BaseConfig::debugOutPut) LogManager::GetInstance().warning("DynamicImage.GetImageThenSet warning! url: {0}", *url);
  if (errorHandler && errorHandler->handle) errorHandler->handle();
  if (errorHandlerWithParam && errorHandlerWithParam->handleWithParam) {
    errorHandlerWithParam->handleWithParam(errorHandlerWithParam->param);
  }
}

}  // namespace CS
