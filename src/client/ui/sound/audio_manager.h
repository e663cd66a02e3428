#pragma once
// The sound manager: ten pooled one-shot sources, three looping channels and a solo channel, all on
// children of its own scene object "AudioMgr". It takes clips already loaded; volumes are read from the
// stored preferences when a sound starts. Every operation is static. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tasks/task.h"

namespace TemplatePlugins::AudioMgr {

class AudioManager final : public engine::WenkBehaviour {
 public:
  // One pool slot.
  class AudioObject {
   public:
    int32_t ID = 0;
    std::shared_ptr<engine::AudioSource> source;
    std::shared_ptr<engine::Transform> transform;
    // The transform of the last positioned play; cleared when the slot is freed.
    std::shared_ptr<engine::Transform> targetTransform;
    bool isUser = false;
    // The clip name of a named play; "" otherwise.
    std::string name;
  };

  static constexpr int32_t _audioObjLength = 10;

  const char* TypeName() const override { return "AudioManager"; }

  // Makes the manager on a new scene object "AudioMgr"; when one exists, logs its object's name and keeps it.
  static void Init();
  static std::shared_ptr<AudioManager> shareAudioManager();
  static void ResetStatics();

  // The channel sources, each made on first use.
  static std::shared_ptr<engine::AudioSource> goLoop();
  static std::shared_ptr<engine::AudioSource> goLoop2();
  static std::shared_ptr<engine::AudioSource> goLoop3();
  static std::shared_ptr<engine::AudioSource> goAlone();

  // Takes the clip off loop channel 1.
  static void Clear();

  // One-shots on the lowest free slot at effect volume; dropped when every slot is in use.
  static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
  // Placed once at the transform's world position, with the pitch.
  static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, const std::shared_ptr<engine::Transform>& _transform,
                        float pitch);
  // Named play: the slot remembers the clip's name until StopSoundLoop(name).
  static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
  static void StopSoundLoop(const std::string& name);
  // Every pool source and the solo channel; the looping channels keep playing.
  static void StopPlayAudios();

  static void PlaySoundAlone(const std::shared_ptr<engine::AudioClip>& clip);
  static void StopAloneAndPlay(const std::shared_ptr<engine::AudioClip>& clip);

  // Loops on loop channel 1, 2 or 3 at music volume; PlayFqzsLoopSound2 on channel 2 at effect volume.
  static void PlayLoopSound(const std::shared_ptr<engine::AudioClip>& clip);
  static void PlayLoopSound2(const std::shared_ptr<engine::AudioClip>& clip);
  static void PlayLoopSound3(const std::shared_ptr<engine::AudioClip>& clip);
  static void PlayFqzsLoopSound2(const std::shared_ptr<engine::AudioClip>& clip);
  // Stop the channel when it plays; its clip stays assigned.
  static void StopCurrentSoundLoop();
  static void StopCurrentSoundLoop2();
  static void StopCurrentSoundLoop3();
  static void StopFqzsAudioLoop();

  // Whether the clip is the assigned clip of loop channel 1, 2 or 3 or of the solo channel, playing or not;
  // channels not made yet do not count.
  static bool IsPlayingAudioLoop(const std::shared_ptr<engine::AudioClip>& clip);

  const std::array<AudioObject, _audioObjLength>& slots() const { return _audioObj; }

 protected:
  void Awake() override;

 private:
  AudioObject* GetUnUseAudioObject();
  AudioObject* GetUsingAudioObject(const std::string& name);
  // Frees a one-shot's slot once its clip has had time to play (scaled game time, whatever the pitch).
  engine::Task ClearUserFlag(int32_t slot);
  void StartSlot(AudioObject& slot, const std::shared_ptr<engine::AudioClip>& clip, bool loop);
  static std::shared_ptr<engine::AudioSource> Channel(std::shared_ptr<engine::AudioSource>& channel, const char* name);
  static void PlayOnChannel(const std::shared_ptr<engine::AudioSource>& channel,
                            const std::shared_ptr<engine::AudioClip>& clip, float volume);

  std::array<AudioObject, _audioObjLength> _audioObj;
  std::shared_ptr<engine::SceneObject> _thiObj;
  std::shared_ptr<engine::Transform> _thisT;

  static inline std::shared_ptr<engine::AudioSource> _goLoop;
  static inline std::shared_ptr<engine::AudioSource> _goLoop2;
  static inline std::shared_ptr<engine::AudioSource> _goLoop3;
  static inline std::shared_ptr<engine::AudioSource> _goALone;
  static inline std::shared_ptr<AudioManager> _shareAudioManager;
};

}  // namespace TemplatePlugins::AudioMgr
