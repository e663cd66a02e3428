/*
 * Turns clip paths into sound. A request tests its switch, awaits the load into a fresh record,
 * takes the clip out of that record and hands it to the sound manager or to a source on a scene
 * object. Loop requests share one routine that numbers them per channel, so a slow load cannot
 * replace a later choice. The switches and the pause flag are read before the load and not again
 * after it.
 */
#include "client/ui/sound/audio_play.h"

#include "client/core/prefs/cust_player_prefs.h"
#include "client/resources/manager/resource_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "client/ui/sound/audio_manager.h"

namespace TemplatePlugins::AudioMgr {

using Type = CS::LOCAL_RES_TYPE;
using TemplatePlugins::Utility::SceneHelperFunc;

// Tests Alive and not just null, because the static pointer can outlast a component destroyed with
// its object. A replacement starts with no recorded paths and with its request counters at zero.
std::shared_ptr<AudioPlay> AudioPlay::shareAudioPlay() {
  if (!engine::Alive(_shareAudioPlay)) {
    _shareAudioPlay = AudioManager::shareAudioManager()->gameObject()->AddComponent<AudioPlay>();
  }
  return _shareAudioPlay;
}

// Clears the static reference alone; the next shareAudioPlay() then adds a new component.
void AudioPlay::ResetStatics() { _shareAudioPlay.reset(); }

// The pause flag counts only when testPause is set. With effects on and pauseVoice set, PlayAudio
// (true) is refused while PlayAudios (false) goes through.
bool AudioPlay::Passes(const std::string& name, Switch gate, bool testPause) const {
  if (name.empty()) return false;
  if (!(gate == Switch::Effect ? CustPlayerPrefs::effect() : CustPlayerPrefs::music())) return false;
  return !(testPause && pauseVoice);
}

// A new record per request: the loader leaves its result in it, so requests that overlap cannot
// read each other's clip.
std::shared_ptr<CoroutineParam> AudioPlay::Record(CS::LOCAL_RES_TYPE type) {
  auto record = std::make_shared<CoroutineParam>();
  record->restype = type;
  return record;
}

// Hands on the loader's task without awaiting it. Callers keep `name` in their own coroutine frame
// across the await, so the reference stays valid while the load runs.
engine::Task AudioPlay::Load(const std::string& name, const std::shared_ptr<CoroutineParam>& record) {
  return ResourceManager::GetInstance().LoadResource(name, record, false, false, false, true, extension);
}

// Null both when the load left nothing and when it left an asset of another type; callers treat
// the two alike and play nothing.
std::shared_ptr<engine::AudioClip> AudioPlay::ClipOf(const CoroutineParam& record) {
  return std::dynamic_pointer_cast<engine::AudioClip>(record.param);
}

engine::Task AudioPlay::PlayAudio(std::string name) {
  // A member coroutine holds just a raw `this`; this reference keeps the component alive while the
  // load is awaited. The parameters are taken by value for the same reason.
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, true)) co_return;
  auto record = Record(Type::AUDIO);
  co_await Load(name, record);
  if (auto clip = ClipOf(*record)) AudioManager::PlaySound(clip);
}

// The callback does not run when the gate refuses the request or the load gives no clip, so a
// caller must not wait for it.
engine::Task AudioPlay::PlayAudio(std::string name, recordCallback cb) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, true)) co_return;
  auto record = Record(Type::AUDIO);
  co_await Load(name, record);
  auto clip = ClipOf(*record);
  if (!clip) co_return;
  AudioManager::PlaySound(clip);
  if (cb) cb(clip);  // also when the pool had no free slot
}

engine::Task AudioPlay::PlayAudio(std::string name, std::shared_ptr<engine::Transform> _transform) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, true)) co_return;
  auto record = Record(Type::AUDIO);
  co_await Load(name, record);
  // The last argument is the pitch, the one PlayAudioInGameObject fills with its own value.
  if (auto clip = ClipOf(*record)) AudioManager::PlaySound(clip, _transform, 1.0f);
}

engine::Task AudioPlay::PlayAudios(std::string name) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, false)) co_return;
  auto record = Record(Type::AUDIO);
  co_await Load(name, record);
  // With `true` the sound is one that StopAudios can end later by the clip's name.
  if (auto clip = ClipOf(*record)) AudioManager::PlaySound(clip, true);
}

// Everything before the await happens at the start of the request, the comparison after it when
// the clip arrives. If Slow takes number 1 and Fast number 2 on one channel, Slow finds the
// counter at 2 when it arrives and is dropped.
engine::Task AudioPlay::LoopRequest(std::string name, Switch gate, int channel, std::optional<std::string>* path,
                                    ChannelPlay play) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, gate, false)) co_return;
  // Recorded before the load, so the path is there for a replay even if this clip is overtaken or
  // fails to load.
  if (path != nullptr) *path = name;
  // Taken after the gate: a refused request does not outdate one that is still loading.
  const uint64_t request = NewRequest(channel);
  auto record = Record(Type::AUDIO_LOOP);
  co_await Load(name, record);
  if (auto clip = ClipOf(*record); clip && IsNewest(channel, request)) play(clip);
}

engine::Task AudioPlay::PlayAudioLoop(std::string name) {
  return LoopRequest(std::move(name), Switch::Music, 1, &loopMusicNamePath1, &AudioManager::PlayLoopSound);
}
engine::Task AudioPlay::PlayAudioLoop2(std::string name) {
  return LoopRequest(std::move(name), Switch::Music, 2, &loopMusicNamePath2, &AudioManager::PlayLoopSound2);
}
engine::Task AudioPlay::PlayAudioLoop3(std::string name) {
  return LoopRequest(std::move(name), Switch::Music, 3, &loopMusicNamePath3, &AudioManager::PlayLoopSound3);
}
// Shares the counter of channel 2 with PlayAudioLoop2, so either request outdates the other's
// load. It passes no path, which leaves loopMusicNamePath2 at the last music request.
engine::Task AudioPlay::PlayFqzsAudioLoop2(std::string name) {
  return LoopRequest(std::move(name), Switch::Effect, 2, nullptr, &AudioManager::PlayFqzsLoopSound2);
}

// With nothing recorded the path becomes an empty string, which the gate refuses. No path is
// passed for recording, since it is already stored.
engine::Task AudioPlay::RePlayAudioLoop1() {
  auto self = SharedAs<AudioPlay>();
  // The path as it is when the request starts.
  co_await LoopRequest(loopMusicNamePath1.value_or(std::string()), Switch::Music, 1, nullptr,
                       &AudioManager::PlayLoopSound);
}

engine::Task AudioPlay::LoadAudio(std::string name) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, false)) co_return;
  // The temporary record lives until the whole co_await expression ends, so the loader can write
  // to it throughout. It is then dropped; the use of the call is what the resource manager keeps.
  co_await Load(name, Record(Type::AUDIO_LOOP));
}

engine::Task AudioPlay::PlayAudioInGameObject(std::string name, bool isLoop,
                                              std::shared_ptr<engine::SceneObject> _gameObj, float pitch) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, true)) co_return;
  auto record = Record(Type::AUDIO_LOOP_INGO);
  co_await Load(name, record);
  auto clip = ClipOf(*record);
  // The object may have been destroyed during the load while `_gameObj` still points to it, so
  // this test must follow the await.
  if (!clip || !engine::Alive(_gameObj)) co_return;
  if (!isLoop) {
    AudioManager::PlaySound(clip, _gameObj->transform(), pitch);
    co_return;
  }
  // A second loop on the same object reuses its source, so that source is then listed twice.
  loopSoundEffect.push_back(PlayOnObject(_gameObj, clip, true, pitch));
}

engine::Task AudioPlay::PlayQJVAudioInGameObject(std::string name, bool isLoop,
                                                 std::shared_ptr<engine::SceneObject> _gameObj, float pitch) {
  auto self = SharedAs<AudioPlay>();
  if (!Passes(name, Switch::Effect, true)) co_return;
  auto record = Record(Type::AUDIO);
  co_await Load(name, record);
  auto clip = ClipOf(*record);
  // A looping request ends here: its clip has been loaded, but nothing plays and no source is
  // added.
  if (!clip || !engine::Alive(_gameObj) || isLoop) co_return;
  PlayOnObject(_gameObj, clip, false, pitch);
}

// Reusing the source means a new clip replaces the one it had. Every setting is written each time,
// as the source may carry values from an earlier play. The volume is read once, at this moment.
std::shared_ptr<engine::AudioSource> AudioPlay::PlayOnObject(const std::shared_ptr<engine::SceneObject>& go,
                                                             const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                                                             float pitch) {
  auto source = SceneHelperFunc::GetComponent<engine::AudioSource>(go, true);
  source->set_clip(clip);
  source->set_loop(loop);
  source->set_volume(CustPlayerPrefs::effect_volume());
  source->set_pitch(pitch);
  source->Play();
  return source;
}

// Matches the clip's own name, not its load path: "Beep" stops what was loaded as "Sound/Beep".
void AudioPlay::StopAudios(const std::string& name) { AudioManager::StopSoundLoop(name); }

void AudioPlay::PlayLoopAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  // A refused call leaves the counter alone, so a pending load for channel 2 may still play.
  if (!clip || !CustPlayerPrefs::effect()) return;
  NewRequest(2);  // a load for channel 2 still under way must not replace this one
  AudioManager::PlayFqzsLoopSound2(clip);
}

void AudioPlay::StopPlayLoopAudio() { AudioManager::StopFqzsAudioLoop(); }
void AudioPlay::StopCurrentAudioLoop() { AudioManager::StopCurrentSoundLoop(); }
void AudioPlay::StopCurrentAudioLoop2() { AudioManager::StopCurrentSoundLoop2(); }
void AudioPlay::StopCurrentAudioLoop3() { AudioManager::StopCurrentSoundLoop3(); }

void AudioPlay::CloseLoopSoundEffect() {
  for (const auto& source : loopSoundEffect) {
    // Sources whose object was destroyed since they started are still in the list.
    if (engine::Alive(source)) source->Stop();
  }
  loopSoundEffect.clear();
}

void AudioPlay::StopAudioInGameObject(const std::shared_ptr<engine::SceneObject>& _gameObj) {
  if (!CustPlayerPrefs::effect() || pauseVoice || !engine::Alive(_gameObj)) return;
  // Stops whatever the source is playing, looped or not. A source listed in loopSoundEffect stays
  // there.
  if (auto source = _gameObj->GetComponent<engine::AudioSource>()) source->Stop();
}

}  // namespace TemplatePlugins::AudioMgr
