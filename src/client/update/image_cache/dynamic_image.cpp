#include "client/update/image_cache/dynamic_image.h"

#include <exception>
#include <filesystem>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/crypto/digest.h"
#include "client/core/log/log_manager.h"
#include "client/resources/fetch/replace_file.h"
#include "engine/app/application.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/text/hex.h"
#include "engine/web/web_request.h"
#include "widgets/core/widget.h"

namespace CS {

namespace {

using TemplatePlugins::Log::LogManager;

std::shared_ptr<engine::Texture2D> Decode(const std::string& name, const std::vector<uint8_t>& bytes) {
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  texture->set_name(name);
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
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
  auto texture = Decode(url, body);
  if (!texture) co_return;
  const std::string path = WrapPath(url);
  try {
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    hx::ReplaceFile(path, png);
  } catch (const std::exception& e) {
    // The image is shown all the same; the next request fetches it again.
    LogManager::GetInstance().warning("DynamicImage: cannot write {0}: {1}", path, e.what());
  }
  if (tex) tex->param = texture;
}

engine::Task DynamicImage::LoadFromLocal(std::string url, std::shared_ptr<CoroutineParam> tex) {
  auto request = engine::WebRequest::Get(CommonVariable::FileHeader + WrapPath(url));
  request->SendWebRequest();
  co_await request;
  if (tex) tex->param = Decode(url, request->data());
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
