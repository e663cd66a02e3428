/*
 * Moves a widget's alpha or an object's position or scale from one end to the other by a share
 * computed from a frame count. `Set` stores the ends and the length, `ResetToBegin` may show the
 * start, and `Play` arms the shared state: count, direction and the enabled flag. The concrete
 * tweens then read the count in `Update`, turn it into a share with `Progress`, write the value,
 * advance the count and call `Finish` once the frame reaches the duration. `ResetToBegin` of the
 * position tween also rewinds the count, so it belongs before `Play`.
 */
#include "client/ui/effects/frame_lerp_tweener.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "widgets/core/widget.h"

namespace CS {

namespace {

// Puts the two base fields ahead of the type's own, so each tween type registers them without
// repeating them. Direction, frame count and call-backs are not registered.
template <typename T>
void Register(const char* name, std::vector<engine::FieldInfo> own) {
  std::vector<engine::FieldInfo> fields = {engine::ValueField<FrameLerpTweener>("durationFrames", &FrameLerpTweener::durationFrames),
                                           engine::ValueField<FrameLerpTweener>("delayFrames", &FrameLerpTweener::delayFrames)};
  for (auto& field : own) fields.push_back(std::move(field));
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<T>(name, std::move(fields)));
}

template <typename T>
std::vector<engine::FieldInfo> Ends() {
  return {engine::ValueField("from", &T::from), engine::ValueField("to", &T::to)};
}

// Exists for its side effect: the lambda registers the four types during static initialization,
// and the bool only gives it something to initialize.
const bool kFrameLerpTweenerRegistered = [] {
  Register<FrameLerpTweener>("FrameLerpTweener", {});
  Register<FrameLerpAlpha>("FrameLerpAlpha", Ends<FrameLerpAlpha>());
  auto position = Ends<FrameLerpPosition>();
  position.push_back(engine::ValueField("isLocal", &FrameLerpPosition::isLocal));
  Register<FrameLerpPosition>("FrameLerpPosition", std::move(position));
  Register<FrameLerpScale>("FrameLerpScale", Ends<FrameLerpScale>());
  return true;
}();

// Does not clamp `t`; the callers pass a share from `Progress`, which stays in 0..1.
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }

}  // namespace

// --- The base.

const char* FrameLerpTweener::TypeName() const { return "FrameLerpTweener"; }

// Moves nothing itself: the first value is written by the next `Update`. Calling it during a run
// starts the count over and replaces the earlier `Play` call-back, which then never runs;
// `onComplete` stays.
void FrameLerpTweener::Play(bool forward, std::function<void()> _onComplete2O) {
  currentFrames = 1;
  playForward = forward;
  set_enabled(true);
  onComplete2O = std::move(_onComplete2O);
}

float FrameLerpTweener::Progress(int32_t frame) const {
  // Also keeps the division below from dividing by zero. Otherwise frame 1 of 4 gives 0.25, and
  // frame 5 of 4 is clamped to 1.
  if (durationFrames <= 0) return 1;
  return std::clamp(static_cast<float>(frame) / static_cast<float>(durationFrames), 0.0f, 1.0f);
}

void FrameLerpTweener::Finish() {
  // Must come before the call-backs: disabling afterwards would stop a replay that one of them has
  // just started.
  set_enabled(false);
  // Copies: either call-back may play the tween again with others.
  const auto done = onComplete;
  const auto played = onComplete2O;
  // If this one calls `Play` with a new call-back, the old one still runs below, and the new one
  // waits for the end of the replay.
  if (done) done();
  if (played) played();
}

// --- Alpha.

const char* FrameLerpAlpha::TypeName() const { return "FrameLerpAlpha"; }

void FrameLerpAlpha::Awake() {
  FrameLerpTweener::Awake();
  // Looked up once, so a widget added to the object later is not picked up here.
  mWidget = gameObject()->GetComponent<widgets::Widget>();
}

void FrameLerpAlpha::Set(float from_, float to_, int32_t duration) {
  from = from_;
  to = to_;
  durationFrames = duration;
}

void FrameLerpAlpha::ResetToBegin() {
  // Leaves the frame count alone, unlike the position tween's reset.
  if (engine::Alive(mWidget)) mWidget->set_alpha(from);
}

void FrameLerpAlpha::Update() {
  // The frame being shown is kept, because the end test below needs it after the count has moved
  // on. `delayFrames` plays no part here.
  const int32_t frame = currentFrames;
  const float share = Progress(frame);
  // Backward swaps the ends and keeps the share: from 0.2 to 1 over 4 frames, frame 1 gives 1 +
  // (0.2 - 1) * 0.25 = 0.8.
  const float alpha = playForward ? from + (to - from) * share : to + (from - to) * share;
  if (engine::Alive(mWidget)) mWidget->set_alpha(alpha);
  // Counted before the call-backs, so one that plays the tween again starts it at its first frame.
  ++currentFrames;
  if (Ended(frame)) Finish();
}

// --- Position.

const char* FrameLerpPosition::TypeName() const { return "FrameLerpPosition"; }

void FrameLerpPosition::Set(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t duration) {
  from = {fromX, fromY, fromZ};
  to = {toX, toY, toZ};
  durationFrames = duration;
}

void FrameLerpPosition::Place(engine::Vector3 position) {
  auto t = transform();
  if (!t) return;
  if (isLocal) t->set_localPosition(position);
  else t->set_position(position);
}

void FrameLerpPosition::ResetToBegin() {
  Place(from);
  // `Play` sets this to 1 again. Reset after `Play` instead, the tween would wait one frame
  // longer.
  currentFrames = 0;
}

void FrameLerpPosition::Update() {
  // Widened to 64 bits so that an extreme delay cannot overflow the subtraction. With a delay of
  // 2, counts 1 and 2 give -1 and 0 and wait; count 3 gives step 1.
  const int64_t frame = static_cast<int64_t>(currentFrames) - delayFrames;
  ++currentFrames;
  if (frame <= 0) return;
  // A negative delay can push the frame past the 32-bit range, so it is capped before the cast.
  const int32_t step = static_cast<int32_t>(std::min<int64_t>(frame, INT32_MAX));
  Place(playForward ? Lerp(from, to, Progress(step)) : Lerp(to, from, Progress(step)));
  if (Ended(step)) Finish();
}

// --- Scale.

const char* FrameLerpScale::TypeName() const { return "FrameLerpScale"; }

void FrameLerpScale::Set(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t duration) {
  from = {fromX, fromY, fromZ};
  to = {toX, toY, toZ};
  durationFrames = duration;
}

void FrameLerpScale::ResetToBegin() {
  if (auto t = transform()) t->set_localScale(from);
}

void FrameLerpScale::Update() {
  const int32_t frame = currentFrames;
  const float share = Progress(frame);
  // Without a transform nothing is written, but the frames still count and the tween still ends.
  if (auto t = transform()) t->set_localScale(playForward ? Lerp(from, to, share) : Lerp(to, from, share));
  ++currentFrames;
  if (Ended(frame)) Finish();
}

}  // namespace CS
