#pragma once
// A sound source as state: its clip, volume, pitch and looping, whether it plays, and a record of what it
// was asked to play and stop. A source that does not loop stops by itself once its clip has had length /
// pitch seconds of real time. Nothing is mixed or heard.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/assets/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop };
  Kind kind = Kind::Play;
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  double realtime = 0;  // the world's real time when it happened
};

class AudioSource final : public Behaviour {
 public:
  static constexpr size_t kEventLimit = 256;  // the record keeps the latest events only

  const char* TypeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops what plays, as the engine does.
  void set_clip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void set_volume(float volume);  // kept within 0..1
  float pitch() const { return pitch_; }
  void set_pitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }
  // Kept as a setting: nothing in this engine starts a source on its own.
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool play) { playOnAwake_ = play; }

  // From the start of the clip; without a clip nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while playing; 0 otherwise.
  float time() const;

  const std::deque<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }

 private:
  double Now() const;
  double Elapsed() const;
  void Record(AudioEvent::Kind kind);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  double startedAt_ = 0;
  std::deque<AudioEvent> events_;
};

}  // namespace engine
