/*
 * Derives playback from the clock: Play stores a start time, and isPlaying and time compute the
 * rest on demand, so no update call is needed. playing_ can stay true after a one-shot has run
 * out; isPlaying() gives the real answer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // Stopping before the swap makes the Stop event carry the old clip.
  if (isPlaying()) Stop();
  playing_ = false;
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!clip_) return;
  playing_ = true;
  startedAt_ = Now();
  Record(AudioEvent::Kind::Play);
}

void AudioSource::Stop() {
  // A one-shot that has already ended only has its flag cleared; no Stop is recorded.
  if (!isPlaying()) {
    playing_ = false;
    return;
  }
  playing_ = false;
  Record(AudioEvent::Kind::Stop);
}

double AudioSource::Now() const {
  World* w = world();
  return w != nullptr ? w->realtimeSinceStartup() : 0.0;
}

// Seconds of the clip played since Play, at the current pitch.
double AudioSource::Elapsed() const { return (Now() - startedAt_) * std::fabs(static_cast<double>(pitch_)); }

bool AudioSource::isPlaying() const {
  if (!playing_ || !Alive(clip_)) return false;
  if (loop_ || pitch_ == 0) return true;
  return Elapsed() < clip_->length();
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double length = clip_->length();
  if (length <= 0) return 0;
  // A looping 1 s clip with 2.5 s elapsed gives 0.5.
  return static_cast<float>(loop_ ? std::fmod(Elapsed(), length) : std::min(Elapsed(), length));
}

void AudioSource::Record(AudioEvent::Kind kind) {
  if (events_.size() == kEventLimit) events_.pop_front();
  events_.push_back(AudioEvent{kind, clip_, volume_, pitch_, loop_, Now()});
}

}  // namespace engine
