// What the scripts reach of the sound manager, the sound requests and the engine's audio clip and source.
// The requests cross as routines: nothing loads or plays until the script runs one (Commons.StartCoroutine).

#include <memory>
#include <string>

#include "client/scripting/binder/lua_binder.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/tasks/routine.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using TemplatePlugins::AudioMgr::AudioManager;
using TemplatePlugins::AudioMgr::AudioPlay;
using Clip = std::shared_ptr<engine::AudioClip>;
using Routine = std::shared_ptr<engine::Routine>;
using Object = std::shared_ptr<engine::SceneObject>;
using PlacedSound = void (*)(const Clip&, const std::shared_ptr<engine::Transform>&, float);

// Pattern shared by the wrappers down to PlayQJVAudioInGameObject: the AudioPlay request is called
// at once, and what it returns is handed to engine::Routine::Of, so the script receives one
// routine type whichever request it made. Calling the bound function without then running the
// routine therefore plays nothing. A new request that should behave this way needs its own wrapper
// here; the calls that stop sounds are bound to AudioPlay directly.
Routine PlayAudio(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->PlayAudio(name)); }
// Second form of PlayAudio. It needs its own C++ name, because taking the address of an overloaded
// wrapper would not tell the registrar which one is meant; the scripts still see all three forms
// as "PlayAudio".
Routine PlayAudioWithCallback(AudioPlay* p, const std::string& name, AudioPlay::recordCallback cb) {
  return engine::Routine::Of(p->PlayAudio(name, std::move(cb)));
}
// Takes two arguments like the callback form, so the count cannot separate them: a transform in
// second place leads here, a function leads to PlayAudioWithCallback.
Routine PlayAudioAt(AudioPlay* p, const std::string& name, std::shared_ptr<engine::Transform> at) {
  return engine::Routine::Of(p->PlayAudio(name, std::move(at)));
}
Routine PlayAudios(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->PlayAudios(name)); }
Routine PlayAudioLoop(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->PlayAudioLoop(name)); }
Routine PlayAudioLoop2(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->PlayAudioLoop2(name)); }
Routine PlayAudioLoop3(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->PlayAudioLoop3(name)); }
Routine PlayFqzsAudioLoop2(AudioPlay* p, const std::string& name) {
  return engine::Routine::Of(p->PlayFqzsAudioLoop2(name));
}
Routine LoadAudio(AudioPlay* p, const std::string& name) { return engine::Routine::Of(p->LoadAudio(name)); }
Routine RePlayAudioLoop1(AudioPlay* p) { return engine::Routine::Of(p->RePlayAudioLoop1()); }
// The object is the fourth parameter when p is counted as the first, which is the position
// NilAt<4> marks in RegisterAudioPlay. Reordering these parameters means changing that number too.
Routine PlayAudioInGameObject(AudioPlay* p, const std::string& name, bool isLoop, Object go, float pitch) {
  return engine::Routine::Of(p->PlayAudioInGameObject(name, isLoop, std::move(go), pitch));
}
// Same parameter order as PlayAudioInGameObject, so its registration marks the same fourth
// position for nil.
Routine PlayQJVAudioInGameObject(AudioPlay* p, const std::string& name, bool isLoop, Object go, float pitch) {
  return engine::Routine::Of(p->PlayQJVAudioInGameObject(name, isLoop, std::move(go), pitch));
}

}  // namespace

// These are bound straight to AudioManager with no routine around them, so a call acts when the
// script makes it. The casts pick one PlaySound overload each, and their plain function pointer
// types show that no instance is passed, so position 1 in NilAt is the clip. The three forms take
// one, three and two arguments, which lets the count alone tell them apart; NilAt<1, 2> on the
// placed form also admits a nil transform.
void RegisterAudioManager(luabind::Registrar& r) {
  using M = AudioManager;
  r.BeginClass<M, engine::WenkBehaviour>("AudioManager")
      .Function<&M::Init>("Init")
      .Function<&M::Clear>("Clear")
      .Function<static_cast<void (*)(const Clip&)>(&M::PlaySound), luabind::NilAt<1>>("PlaySound")
      .Function<static_cast<PlacedSound>(&M::PlaySound), luabind::NilAt<1, 2>>("PlaySound")
      .Function<static_cast<void (*)(const Clip&, bool)>(&M::PlaySound), luabind::NilAt<1>>("PlaySound")
      .Function<&M::PlaySoundAlone, luabind::NilAt<1>>("PlaySoundAlone")
      .Function<&M::StopAloneAndPlay, luabind::NilAt<1>>("StopAloneAndPlay")
      .Function<&M::StopSoundLoop>("StopSoundLoop")
      .Function<&M::StopPlayAudios>("StopPlayAudios")
      .Function<&M::StopCurrentSoundLoop>("StopCurrentSoundLoop")
      .Function<&M::StopCurrentSoundLoop2>("StopCurrentSoundLoop2")
      .Function<&M::StopFqzsAudioLoop>("StopFqzsAudioLoop")
      .Function<&M::StopCurrentSoundLoop3>("StopCurrentSoundLoop3")
      .Function<&M::PlayLoopSound, luabind::NilAt<1>>("PlayLoopSound")
      .Function<&M::PlayLoopSound2, luabind::NilAt<1>>("PlayLoopSound2")
      .Function<&M::PlayLoopSound3, luabind::NilAt<1>>("PlayLoopSound3")
      .Function<&M::PlayFqzsLoopSound2, luabind::NilAt<1>>("PlayFqzsLoopSound2")
      .Function<&M::IsPlayingAudioLoop, luabind::NilAt<1>>("IsPlayingAudioLoop")
      .ReadOnly<&M::shareAudioManager>("shareAudioManager")
      .ReadOnly<&M::goLoop>("goLoop")
      .ReadOnly<&M::goLoop2>("goLoop2")
      .ReadOnly<&M::goLoop3>("goLoop3")
      .ReadOnly<&M::goAlone>("goAlone")
      .EndClass();
}

// Opens no class of its own, so the factory goes to whatever the registrar has open when this is
// called. The signature has to stay in step with AudioPlay::recordCallback, the type
// PlayAudioWithCallback takes.
void RegisterAudioPlayFactories(luabind::Registrar& r) {
  r.DelegateFactory<void(std::shared_ptr<engine::AudioClip>)>("recordCallback");
}

// Requests go through the wrappers above and give the script a routine to run, while PlayLoopAudio
// and the stopping calls are bound directly and act at once.
void RegisterAudioPlay(luabind::Registrar& r) {
  r.BeginClass<AudioPlay, engine::WenkBehaviour>("AudioPlay")
      .Function<&PlayAudio>("PlayAudio")
      .Function<&PlayAudioWithCallback>("PlayAudio")
      .Function<&PlayAudioAt>("PlayAudio")
      .Function<&PlayAudios>("PlayAudios")
      .Function<&AudioPlay::StopAudios>("StopAudios")
      .Function<&PlayAudioLoop>("PlayAudioLoop")
      .Function<&PlayAudioLoop2>("PlayAudioLoop2")
      .Function<&PlayAudioLoop3>("PlayAudioLoop3")
      .Function<&PlayFqzsAudioLoop2>("PlayFqzsAudioLoop2")
      .Function<&LoadAudio>("LoadAudio")
      .Function<&AudioPlay::PlayLoopAudio, luabind::NilAt<1>>("PlayLoopAudio")
      .Function<&AudioPlay::StopPlayLoopAudio>("StopPlayLoopAudio")
      .Function<&RePlayAudioLoop1>("RePlayAudioLoop1")
      .Function<&AudioPlay::StopCurrentAudioLoop>("StopCurrentAudioLoop")
      .Function<&AudioPlay::StopCurrentAudioLoop2>("StopCurrentAudioLoop2")
      .Function<&AudioPlay::StopCurrentAudioLoop3>("StopCurrentAudioLoop3")
      .Function<&PlayAudioInGameObject, luabind::NilAt<4>>("PlayAudioInGameObject")
      .Function<&AudioPlay::CloseLoopSoundEffect>("CloseLoopSoundEffect")
      .Function<&PlayQJVAudioInGameObject, luabind::NilAt<4>>("PlayQJVAudioInGameObject")
      .Function<&AudioPlay::StopAudioInGameObject, luabind::NilAt<1>>("StopAudioInGameObject");
  // Must stay between BeginClass and EndClass, while AudioPlay is still the open class, so that
  // recordCallback is registered along with it. The chain is broken here because the helper takes
  // the registrar itself.
  RegisterAudioPlayFactories(r);
  // Picks the chain up again on the same registrar, still inside AudioPlay. pauseVoice is the one
  // value here that scripts may assign; the paths, the extension and the shared instance can be
  // read but not replaced.
  r.Variable<&AudioPlay::pauseVoice>("pauseVoice")
      .ReadOnly<&AudioPlay::extension>("extension")
      .ReadOnly<&AudioPlay::LoopMusicNamePath1>("LoopMusicNamePath1")
      .ReadOnly<&AudioPlay::LoopMusicNamePath2>("LoopMusicNamePath2")
      .ReadOnly<&AudioPlay::LoopMusicNamePath3>("LoopMusicNamePath3")
      .ReadOnly<&AudioPlay::shareAudioPlay>("shareAudioPlay")
      .EndClass();
}

// Scripts can inspect a clip and ask for its data to be loaded or unloaded, but cannot alter its
// properties.
void RegisterAudioClip(luabind::Registrar& r) {
  using C = engine::AudioClip;
  r.BeginClass<C, engine::Object>("AudioClip")
      .ReadOnly<&C::length>("length")
      .ReadOnly<&C::samples>("samples")
      .ReadOnly<&C::frequency>("frequency")
      .ReadOnly<&C::channels>("channels")
      .ReadOnly<&C::loadState>("loadState")
      .Function<&C::LoadAudioData>("LoadAudioData")
      .Function<&C::UnloadAudioData>("UnloadAudioData")
      .EndClass();
}

// Writes to the settings go through the set_ methods, not into fields, so whatever a setter does
// also happens for scripts. The clip is nullable, so a script can assign nil to detach it.
// isPlaying and time have no setter: playback is changed through Play and Stop.
void RegisterAudioSource(luabind::Registrar& r) {
  using S = engine::AudioSource;
  r.BeginClass<S, engine::Behaviour>("AudioSource")
      .NullableVariable<&S::clip, &S::set_clip>("clip")
      .Variable<&S::volume, &S::set_volume>("volume")
      .Variable<&S::pitch, &S::set_pitch>("pitch")
      .Variable<&S::loop, &S::set_loop>("loop")
      .Variable<&S::playOnAwake, &S::set_playOnAwake>("playOnAwake")
      .ReadOnly<&S::isPlaying>("isPlaying")
      .ReadOnly<&S::time>("time")
      .Function<&S::Play>("Play")
      .Function<&S::Stop>("Stop")
      .EndClass();
}

}  // namespace binder
