#pragma once
// Sound requests: each loads a clip by its path through the resource manager and hands it to a channel of
// the sound manager or to a scene object's own source. A request is a frame-stepped task that the caller
// runs; its switch ("effect" or "music") and the pause flag are read when it starts. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/resources/manager/coroutine_param.h"
#include "client/resources/manager/local_res_type.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tasks/task.h"

namespace TemplatePlugins::AudioMgr {

class AudioPlay final : public engine::WenkBehaviour {
 public:
  // Takes the clip that was played.
  using recordCallback = std::function<void(std::shared_ptr<engine::AudioClip> ac)>;

  // The extension argument of every load; the loader goes by the bare path.
  static inline const std::string extension = ".ogg";

  const char* TypeName() const override { return "AudioPlay"; }

  // Added to the sound manager's object on first use.
  static std::shared_ptr<AudioPlay> shareAudioPlay();
  static void ResetStatics();

  // --- Requests.
  engine::Task PlayAudio(std::string name);
  engine::Task PlayAudio(std::string name, recordCallback cb);
  engine::Task PlayAudio(std::string name, std::shared_ptr<engine::Transform> _transform);
  engine::Task PlayAudios(std::string name);
  engine::Task PlayAudioLoop(std::string name);
  engine::Task PlayAudioLoop2(std::string name);
  engine::Task PlayAudioLoop3(std::string name);
  engine::Task PlayFqzsAudioLoop2(std::string name);
  engine::Task LoadAudio(std::string name);
  engine::Task RePlayAudioLoop1();
  engine::Task PlayAudioInGameObject(std::string name, bool isLoop, std::shared_ptr<engine::SceneObject> _gameObj,
                                     float pitch);
  engine::Task PlayQJVAudioInGameObject(std::string name, bool isLoop, std::shared_ptr<engine::SceneObject> _gameObj,
                                        float pitch);

  // --- At once.
  void StopAudios(const std::string& name);
  void PlayLoopAudio(const std::shared_ptr<engine::AudioClip>& clip);
  void StopPlayLoopAudio();
  void StopCurrentAudioLoop();
  void StopCurrentAudioLoop2();
  void StopCurrentAudioLoop3();
  void CloseLoopSoundEffect();
  void StopAudioInGameObject(const std::shared_ptr<engine::SceneObject>& _gameObj);

  const std::optional<std::string>& LoopMusicNamePath1() const { return loopMusicNamePath1; }
  const std::optional<std::string>& LoopMusicNamePath2() const { return loopMusicNamePath2; }
  const std::optional<std::string>& LoopMusicNamePath3() const { return loopMusicNamePath3; }

  std::optional<std::string> loopMusicNamePath1;
  std::optional<std::string> loopMusicNamePath2;
  std::optional<std::string> loopMusicNamePath3;
  // While set, the PlayAudio requests, the in-object requests and StopAudioInGameObject do nothing.
  bool pauseVoice = false;
  // Object sources started looping by PlayAudioInGameObject, in start order, duplicates kept.
  std::vector<std::shared_ptr<engine::AudioSource>> loopSoundEffect;

 private:
  enum class Switch { Effect, Music };
  using ChannelPlay = void (*)(const std::shared_ptr<engine::AudioClip>&);

  // The request's gate: a path, its switch on and, where asked, no pause.
  bool Passes(const std::string& name, Switch gate, bool testPause) const;
  static std::shared_ptr<CoroutineParam> Record(CS::LOCAL_RES_TYPE type);
  static engine::Task Load(const std::string& name, const std::shared_ptr<CoroutineParam>& record);
  static std::shared_ptr<engine::AudioClip> ClipOf(const CoroutineParam& record);
  // The object's own source (added when it has none) playing the clip at effect volume.
  static std::shared_ptr<engine::AudioSource> PlayOnObject(const std::shared_ptr<engine::SceneObject>& go,
                                                           const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                                                           float pitch);

  // A request for loop channel 1, 2 or 3 (path: where a music request records its path). Its clip plays
  // only when no newer request for the same channel started while it loaded.
  engine::Task LoopRequest(std::string name, Switch gate, int channel, std::optional<std::string>* path,
                           ChannelPlay play);
  uint64_t NewRequest(int channel) { return ++channelRequests_[static_cast<size_t>(channel - 1)]; }
  bool IsNewest(int channel, uint64_t request) const {
    return channelRequests_[static_cast<size_t>(channel - 1)] == request;
  }

  std::array<uint64_t, 3> channelRequests_{};

  static inline std::shared_ptr<AudioPlay> _shareAudioPlay;
};

}  // namespace TemplatePlugins::AudioMgr
