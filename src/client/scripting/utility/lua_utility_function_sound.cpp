// The sound helpers: forwards to the shared sound requests. A request that loads its clip runs as a task on
// the common host, so it goes on when the script's own objects go away.

#include <memory>
#include <utility>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace {

using TemplatePlugins::AudioMgr::AudioManager;
using TemplatePlugins::AudioMgr::AudioPlay;

// Dereferenced without a null test, so the shared instance must exist before a script calls a
// helper that uses it.
AudioPlay& Requests() { return *AudioPlay::shareAudioPlay(); }

// A request that returns a task does its work only once the task is started, so its result has to
// go through here; dropping it would play nothing. The task is moved in, and the helper returns to
// the script without waiting for the sound.
void Start(engine::Task request) { CommonsTaskHosts::StartCoroutine(std::move(request)); }

// Uses Resolve, not the Require of the rolling-number helpers, and leaves the result untested:
// what an id without a scene object means is up to the request that receives it.
std::shared_ptr<engine::SceneObject> SceneObjectOf(int32_t goID) {
  return hx::script_helpers::Resolve<engine::SceneObject>(goID);
}

}  // namespace

void LuaUtilityFunction::PlayAudio(const std::string& name) { Start(Requests().PlayAudio(name)); }

// The call-back is moved into the request, which has to keep it until the clip is there, long
// after this call has returned.
void LuaUtilityFunction::PlayAudio(const std::string& name, ClipCallback cb) {
  Start(Requests().PlayAudio(name, std::move(cb)));
}

void LuaUtilityFunction::PlayAudio(const std::string& name, std::shared_ptr<engine::Transform> _transform) {
  Start(Requests().PlayAudio(name, std::move(_transform)));
}

void LuaUtilityFunction::PlayAudios(const std::string& name) { Start(Requests().PlayAudios(name)); }
// Stopping is a plain call that takes effect without a task, unlike the play requests around it.
void LuaUtilityFunction::StopAudios(const std::string& name) { Requests().StopAudios(name); }
void LuaUtilityFunction::PlayAudioLoop(const std::string& name) { Start(Requests().PlayAudioLoop(name)); }
void LuaUtilityFunction::PlayAudioLoop2(const std::string& name) { Start(Requests().PlayAudioLoop2(name)); }
void LuaUtilityFunction::PlayAudioLoop3(const std::string& name) { Start(Requests().PlayAudioLoop3(name)); }
void LuaUtilityFunction::PlayFqzsAudioLoop2(const std::string& name) { Start(Requests().PlayFqzsAudioLoop2(name)); }
// The script hands over a clip it already holds, so there is nothing to load and no task to start.
void LuaUtilityFunction::PlayLoopAudio(std::shared_ptr<engine::AudioClip> clip) { Requests().PlayLoopAudio(clip); }
void LuaUtilityFunction::StopPlayLoopAudio() { Requests().StopPlayLoopAudio(); }
void LuaUtilityFunction::RePlayAudioLoop1() { Start(Requests().RePlayAudioLoop1()); }
void LuaUtilityFunction::StopCurrentAudioLoop() { Requests().StopCurrentAudioLoop(); }
void LuaUtilityFunction::StopCurrentAudioLoop2() { Requests().StopCurrentAudioLoop2(); }
void LuaUtilityFunction::StopCurrentAudioLoop3() { Requests().StopCurrentAudioLoop3(); }

// Only an isLoop of exactly 1 loops; 2 or -1 plays once. The id is resolved now, at the call, so
// the request holds the object itself and a later change of the id's slot does not redirect it.
void LuaUtilityFunction::PlayAudioInGameObject(const std::string& name, int32_t isLoop, int32_t goID, float pitch) {
  Start(Requests().PlayAudioInGameObject(name, hx::script_helpers::IsOn(isLoop), SceneObjectOf(goID), pitch));
}

void LuaUtilityFunction::PlayQJVAudioInGameObject(const std::string& name, int32_t isLoop, int32_t goID,
                                                  float pitch) {
  Start(Requests().PlayQJVAudioInGameObject(name, hx::script_helpers::IsOn(isLoop), SceneObjectOf(goID), pitch));
}

// Finds the object by the same lookup as the two play helpers above, so the script stops a sound
// with the goID it played it on.
void LuaUtilityFunction::StopAudioInGameObject(int32_t goID) { Requests().StopAudioInGameObject(SceneObjectOf(goID)); }

// Sets the loop source directly, past AudioPlay, and passes the value on without clamping it. That
// source is the one a clip started by PlayAudioLoop ends up on.
void LuaUtilityFunction::SetBgmVolume(float volume) { AudioManager::goLoop()->set_volume(volume); }
