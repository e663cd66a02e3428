/*
 * Plays sounds through one lazily made manager object that owns a fixed pool of sources and the
 * parent of four separate channels. A pooled play takes the first slot whose isUser flag is clear,
 * sets up its source and hands it to StartSlot; a non-looping play is then released by the
 * ClearUserFlag coroutine, a looping one by StopSoundLoop. The channels skip the flags: each is a
 * static handle that Channel fills on demand, and their state is read from the source itself.
 * Manager and channel handles are static, so ResetStatics has to drop them together.
 */
#include "client/ui/sound/audio_manager.h"

#include "client/core/prefs/cust_player_prefs.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace TemplatePlugins::AudioMgr {

void AudioManager::Init() {
  if (engine::Alive(_shareAudioManager)) {
    auto object = _shareAudioManager->gameObject();
    engine::EngineLog::Error(object ? object->name() : std::string());
    return;
  }
  auto object = engine::World::Current().CreateObject("AudioMgr");
  // Adding the component runs its creation step at once: the pool exists from here on.
  _shareAudioManager = object->AddComponent<AudioManager>();
}

// Makes the manager when there is none or the old one is no longer alive, so callers need no
// earlier Init.
std::shared_ptr<AudioManager> AudioManager::shareAudioManager() {
  if (!engine::Alive(_shareAudioManager)) Init();
  return _shareAudioManager;
}

// Drops the handles only and destroys no scene object; the next call that needs the manager builds
// a new one with a new pool.
void AudioManager::ResetStatics() {
  _goLoop.reset();
  _goLoop2.reset();
  _goLoop3.reset();
  _goALone.reset();
  _shareAudioManager.reset();
}

void AudioManager::Awake() {
  _thiObj = gameObject();
  _thisT = transform();
  for (int32_t i = 0; i < _audioObjLength; ++i) {
    auto child = world()->CreateObject("AudioGo_" + std::to_string(i), _thiObj);
    auto source = child->AddComponent<engine::AudioSource>();
    source->set_playOnAwake(false);
    source->set_loop(false);
    // ID equals the array index, which ClearUserFlag relies on to find the slot again.
    AudioObject& slot = _audioObj[static_cast<size_t>(i)];
    slot.ID = i;
    slot.source = std::move(source);
    slot.transform = child->transform();
  }
}

// Takes the static handle by reference so that a newly made source is stored back into it. A
// channel whose source has died is made again under the current manager, without its former clip
// or volume.
std::shared_ptr<engine::AudioSource> AudioManager::Channel(std::shared_ptr<engine::AudioSource>& channel,
                                                           const char* name) {
  if (!engine::Alive(channel)) {
    auto manager = shareAudioManager();
    auto object = manager->world()->CreateObject(name, manager->_thiObj);
    object->transform()->set_localPosition(engine::Vector3::zero());
    channel = object->AddComponent<engine::AudioSource>();
  }
  return channel;
}

std::shared_ptr<engine::AudioSource> AudioManager::goLoop() { return Channel(_goLoop, "AudioLoopGo"); }
std::shared_ptr<engine::AudioSource> AudioManager::goLoop2() { return Channel(_goLoop2, "AudioLoopGo2"); }
std::shared_ptr<engine::AudioSource> AudioManager::goLoop3() { return Channel(_goLoop3, "AudioLoopGo3"); }
std::shared_ptr<engine::AudioSource> AudioManager::goAlone() { return Channel(_goALone, "AudioAlone"); }

void AudioManager::Clear() { goLoop()->set_clip(nullptr); }

// Goes by the flag, not by whether the source is playing: a slot silenced by StopPlayAudios still
// counts as taken.
AudioManager::AudioObject* AudioManager::GetUnUseAudioObject() {
  for (auto& slot : _audioObj) {
    if (!slot.isUser) return &slot;
  }
  return nullptr;
}

AudioManager::AudioObject* AudioManager::GetUsingAudioObject(const std::string& name) {
  for (auto& slot : _audioObj) {
    if (slot.isUser && slot.name == name) return &slot;
  }
  return nullptr;
}

// Expects a free slot and a non-null clip, both checked by the callers. The loop setting is
// written on each start because the slot's last user may have left the other value.
void AudioManager::StartSlot(AudioObject& slot, const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  slot.isUser = true;
  slot.source->set_loop(loop);
  slot.source->set_clip(clip);
  slot.source->Play();
  // A looping play gets no timer, so it holds its slot until StopSoundLoop is called with its
  // name.
  if (!loop) StartCoroutine(ClearUserFlag(slot.ID));
}

engine::Task AudioManager::ClearUserFlag(int32_t index) {
  // Keeps the manager alive across the wait, since the slot reference points into its array.
  auto self = SharedAs<AudioManager>();
  AudioObject& slot = _audioObj[static_cast<size_t>(index)];
  const auto& clip = slot.source->clip();
  // The length is read once, before the wait begins; a source without a clip waits 0 seconds.
  co_await engine::WaitForSeconds{clip ? clip->length() : 0.0f};
  slot.isUser = false;
  slot.targetTransform.reset();
  slot.source->set_clip(nullptr);
  slot.name.clear();
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  auto manager = shareAudioManager();
  AudioObject* slot = manager->GetUnUseAudioObject();
  if (slot == nullptr || !clip) return;
  slot->source->set_volume(CustPlayerPrefs::effect_volume());
  manager->StartSlot(*slot, clip, false);
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                             const std::shared_ptr<engine::Transform>& _transform, float pitch) {
  auto manager = shareAudioManager();
  AudioObject* slot = manager->GetUnUseAudioObject();
  if (slot == nullptr || !clip || !engine::Alive(_transform)) return;
  // The position is copied once; a transform that moves later does not carry the sound along.
  slot->transform->set_position(_transform->position());
  slot->targetTransform = _transform;
  slot->source->set_volume(CustPlayerPrefs::effect_volume());
  // The pitch stays on the source after the slot is freed, and the other overloads do not reset
  // it.
  slot->source->set_pitch(pitch);
  manager->StartSlot(*slot, clip, false);
}

void AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  auto manager = shareAudioManager();
  AudioObject* slot = manager->GetUnUseAudioObject();
  if (slot == nullptr || !clip) return;
  // The name is what StopSoundLoop searches for. Volume and pitch are not set here, so the source
  // uses those of the slot's previous play.
  slot->name = clip->name();
  manager->StartSlot(*slot, clip, loop);
}

// Frees one slot per call, the lowest match: two loops of the same clip need two calls.
void AudioManager::StopSoundLoop(const std::string& name) {
  AudioObject* slot = shareAudioManager()->GetUsingAudioObject(name);
  if (slot == nullptr) return;
  slot->isUser = false;
  slot->targetTransform.reset();
  slot->name.clear();
  slot->source->set_clip(nullptr);
  slot->source->Stop();
}

// Leaves flags and names alone, so a silenced named loop can still be found and freed by
// StopSoundLoop.
void AudioManager::StopPlayAudios() {
  for (auto& slot : shareAudioManager()->_audioObj) slot.source->Stop();
  goAlone()->Stop();
}

void AudioManager::PlayOnChannel(const std::shared_ptr<engine::AudioSource>& channel,
                                 const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  channel->set_playOnAwake(true);
  channel->set_clip(clip);
  channel->set_volume(volume);
  channel->Play();
}

void AudioManager::PlaySoundAlone(const std::shared_ptr<engine::AudioClip>& clip) {
  auto channel = goAlone();
  // While a clip is still playing the new one is dropped, not queued; StopAloneAndPlay replaces it
  // instead.
  if (channel->isPlaying()) return;
  PlayOnChannel(channel, clip, CustPlayerPrefs::effect_volume());
}

void AudioManager::StopAloneAndPlay(const std::shared_ptr<engine::AudioClip>& clip) {
  PlayOnChannel(goAlone(), clip, CustPlayerPrefs::effect_volume());
}

namespace {
void Loop(const std::shared_ptr<engine::AudioSource>& channel, const std::shared_ptr<engine::AudioClip>& clip,
          float volume) {
  if (channel->isPlaying()) channel->Stop();
  channel->set_playOnAwake(true);
  channel->set_loop(true);
  channel->set_clip(clip);
  channel->set_volume(volume);
  channel->Play();
}
void StopIfPlaying(const std::shared_ptr<engine::AudioSource>& channel) {
  if (channel->isPlaying()) channel->Stop();
}
}  // namespace

void AudioManager::PlayLoopSound(const std::shared_ptr<engine::AudioClip>& clip) {
  Loop(goLoop(), clip, CustPlayerPrefs::music_volume());
}
void AudioManager::PlayLoopSound2(const std::shared_ptr<engine::AudioClip>& clip) {
  Loop(goLoop2(), clip, CustPlayerPrefs::music_volume());
}
void AudioManager::PlayLoopSound3(const std::shared_ptr<engine::AudioClip>& clip) {
  Loop(goLoop3(), clip, CustPlayerPrefs::music_volume());
}
// Shares channel 2 with PlayLoopSound2, so starting either one replaces the other's clip and
// volume.
void AudioManager::PlayFqzsLoopSound2(const std::shared_ptr<engine::AudioClip>& clip) {
  Loop(goLoop2(), clip, CustPlayerPrefs::effect_volume());
}

void AudioManager::StopCurrentSoundLoop() { StopIfPlaying(goLoop()); }
void AudioManager::StopCurrentSoundLoop2() { StopIfPlaying(goLoop2()); }
void AudioManager::StopCurrentSoundLoop3() { StopIfPlaying(goLoop3()); }
void AudioManager::StopFqzsAudioLoop() { StopIfPlaying(goLoop2()); }

bool AudioManager::IsPlayingAudioLoop(const std::shared_ptr<engine::AudioClip>& clip) {
  // Reads the handles directly instead of through the getters, so asking creates no channel. A
  // null clip matches a channel that exists but has no clip.
  for (const auto* channel : {&_goLoop, &_goLoop2, &_goLoop3, &_goALone}) {
    if (engine::Alive(*channel) && (*channel)->clip() == clip) return true;
  }
  return false;
}

}  // namespace TemplatePlugins::AudioMgr
