// The release side of the resource cache: idle release by type, full clear, cancel of loads in flight, the
// scripts' clear, the late-frame memory check and the glyph warm-up.

#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/text/utf8.h"
#include "client/resources/manager/bundle_resource.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/glyph_warm_up_text.h"
#include "client/resources/manager/reference_count.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "engine/app/system_info.h"
#include "engine/assets/audio_clip.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "widgets/text/font_face.h"
#include "widgets/text/glyph_atlas.h"
#include "widgets/text/label.h"

using Type = CS::LOCAL_RES_TYPE;

namespace {

constexpr float kMemoryCheckSeconds = 5.0f;
constexpr int kCollectStepSize = 10240;

// Whether an idle entry may go, by its type's rule.
bool MayRelease(const std::string& key, const ResLoadInfo& entry) {
  switch (entry.restype) {
    case Type::AUDIO:
      return true;
    case Type::AUDIO_LOOP: {
      // An object that is no clip counts as a clip on no channel.
      auto clip = std::dynamic_pointer_cast<engine::AudioClip>(entry.mResObj);
      return !clip || !TemplatePlugins::AudioMgr::AudioManager::IsPlayingAudioLoop(clip);
    }
    case Type::FISH:
    case Type::EFFECT:
    case Type::UI:
      return ReferenceCount::GetRefrenceCount(key) < 1;
    case Type::ATLAS:
    case Type::FONT:
    case Type::OTHERASSETS:
      return OtherAssetsConfig::GetRefrenceCount(key) < 1;
    case Type::UNKNOWN:
    case Type::AUDIO_LOOP_INGO:
    case Type::TEXTURE:
      return false;
  }
  return false;  // a value outside the enumeration
}

const std::u32string& WarmUpCharacters() {
  static const std::u32string characters = [] {
    std::u32string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(kGlyphWarmUpText.data());
    hx::utf8::Decode(std::span<const uint8_t>(bytes, kGlyphWarmUpText.size()), [&](char32_t c) { out.push_back(c); });
    return out;
  }();
  return characters;
}

}  // namespace

float ResourceManager::GetLastUseCheckTime(CS::LOCAL_RES_TYPE resType) {
  switch (resType) {
    case Type::UNKNOWN:
      return 9999;
    case Type::AUDIO:
      return 10;
    case Type::AUDIO_LOOP:
      return 5;
    case Type::AUDIO_LOOP_INGO:
      return 0;
    case Type::FISH:
    case Type::EFFECT:
    case Type::ATLAS:
    case Type::FONT:
    case Type::UI:
    case Type::OTHERASSETS:
      return 10;
    case Type::TEXTURE:
      return 0;
  }
  return 0;
}

void ResourceManager::ReleaseUnused() {
  UnUsedDelList.clear();
  const float now = Now();
  // One walk to choose, a second pass to release: the cache does not change while it is walked.
  for (const auto& [key, entry] : mDictLoaded) {
    if (entry->bInitialnize) continue;
    if (entry->bInitialnizeGame && DataForKesp::IsInGame) continue;
    const auto type = static_cast<int32_t>(entry->restype);
    if (type < 0 || type > 10) continue;
    if (now < entry->fLastUse + GetLastUseCheckTime(entry->restype)) continue;
    if (MayRelease(key, *entry)) UnUsedDelList.push_back(key);
  }
  for (const auto& key : UnUsedDelList) {
    auto it = mDictLoaded.find(key);
    if (it == mDictLoaded.end()) continue;
    auto entry = std::move(it->second);
    mDictLoaded.erase(it);
    ReleaseObject(entry);
  }
  UnUsedDelList.clear();
}

void ResourceManager::ReleaseObject(const std::shared_ptr<ResLoadInfo>& res) {
  if (!res) return;
  if (auto root = std::dynamic_pointer_cast<engine::SceneObject>(res->mResObj)) {
    if (engine::Alive(root)) {
      rc = root->GetComponentsInChildren<ReferenceCount>(true);
      for (const auto& counter : rc) root->world()->DestroyImmediate(counter);
      rc.clear();
    }
    // Only what this entry raised comes down again.
    if (res->depsCounted) {
      DependenciesConfig::DelDeps(res->depKey);
      res->depsCounted = false;
    }
  }
  BundleResource::Unload(res->assetBundle, res->mResObj);
}

void ResourceManager::ClearLoaded() {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : mDictLoaded) {
    if (!entry->bInitialnize) keys.push_back(key);
  }
  for (const auto& key : keys) {
    auto it = mDictLoaded.find(key);
    auto entry = std::move(it->second);
    mDictLoaded.erase(it);
    ReleaseObject(entry);
  }
}

void ResourceManager::ClearLoading() {
  for (auto& [file, request] : mDictRequesting) request->bDelete = true;
  mDictRequesting.clear();
  for (auto& [file, ended] : std::exchange(fetchEnded_, {})) {
    if (ended) ended->NotifyAll();
  }
  for (auto& info : mListLoading) info->bDeleted = true;
  mListLoading.clear();
}

void ResourceManager::Clear(bool unloadAll) {
  allLoadCount = 0;
  ++loadGeneration_;
  slotFreed_.NotifyAll();
  TemplatePlugins::AudioMgr::AudioPlay::shareAudioPlay()->StopCurrentAudioLoop();
  if (unloadAll) {
    ClearLoaded();
    ClearLoading();
  } else {
    ReleaseUnused();
  }
  // The engine frees an asset with its last holder, so a full script collection is what is left to do here.
  LuaManager::Instance().CollectAll();
  RequestLabelChar(font_huakang);
}

void ResourceManager::RequestLabelChar(const std::shared_ptr<widgets::FontFace>& font) {
  if (!font) return;
  widgets::GlyphAtlas& atlas = font->AtlasFor(widgets::Label::kDefaultFontSize);
  for (char32_t character : WarmUpCharacters()) atlas.Get(character);
}

void ResourceManager::LowMemoryCallBack() {
  lowMemory = true;
  if (BaseConfig::debugOutPut) engine::EngineLog::Warning("内存不足了 Low Memory!!!!!!!!");
}

void ResourceManager::CheckMemory() {
  const float now = Now();
  if (!(now - mLastRelease > kMemoryCheckSeconds) || !mListLoading.empty()) return;
  mLastRelease = now;
  const int64_t reserved = totalReservedMemory ? totalReservedMemory() : engine::ReadProcessMemory().reservedBytes;
  // Without a known device memory there is no ratio to test; the low-memory event still counts.
  const double ratio = CustPlayerPrefs::MemorySize > 0
                           ? static_cast<double>(reserved) / static_cast<double>(CustPlayerPrefs::MemorySize)
                           : 0.0;
  if (ratio > static_cast<double>(0.1f)) {
    lowMemory = true;
  } else if (!lowMemory) {
    return;
  }
  if (BaseConfig::debugOutPut) {
    engine::EngineLog::Warning("因为内存不足开始回收内存！！" + std::to_string(ratio));
  }
  ReleaseUnused();
  LuaManager::Instance().CollectStep(kCollectStepSize);
  lowMemory = false;
}
