/*
 * Turns elapsed game time into label text. A start stores the run's values and resets the clock;
 * from then on Update adds up the frame times and picks one of three texts: the final one, a
 * random number or the interpolated value. The base class holds that state and the text buffer,
 * while the subclasses compose the text through three virtual methods. Nothing is shown or called
 * back unless Awake found a label.
 */
#include "client/ui/labels/number_tick.h"

#include <charconv>
#include <utility>

#include "client/core/text/number_text_helper_func.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"

namespace {

using TemplatePlugins::Utility::NumberTextHelperFunc;
using TemplatePlugins::Utility::SceneHelperFunc;

// A run counts as finished from this share on: one of 2 s ends on the first checked frame at or
// after about 1.98 s.
constexpr float kEnd = 0.99f;
constexpr float kRandomInterval = 0.2f;

void AppendGrouped(std::string& text, int64_t value) { text += NumberTextHelperFunc::Millesimal(value); }

void AppendPlain(std::string& text, int64_t value) {
  // The longest 64-bit value takes 20 characters, a sign and 19 digits, so the conversion cannot
  // run out of room and its error code is not read.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

void AppendOptional(std::string& text, const std::optional<std::string>& part) {
  if (part) text += *part;
}

}  // namespace

// --- What both share.

float RollingNumberBase::Progress() const {
  // A duration of 0 (or one that is no number) ends at once instead of dividing 0 by 0.
  if (!(duration > 0)) return 1;
  return dTime / duration;
}

int64_t RollingNumberBase::RollingValue(float t) const {
  // The difference in double: to − from may not fit in 64 bits.
  const float span = static_cast<float>(static_cast<double>(to) - static_cast<double>(from));
  // A float holds whole numbers exactly only up to 2^24, so large values roll in coarse steps; the
  // end is exact because FinalText writes `to` itself. From 100 to 1100 at t = 0.0625 this gives
  // 162.5, cut to 162.
  return engine::SaturatingToInt64(static_cast<float>(from) + t * span);
}

// With no label here, Update returns before counting time, so the run never ends and onComplete is
// not called.
void RollingNumberBase::Awake() { label = gameObject()->GetComponent<widgets::Label>(); }

// Enabling matters for a reused component, which switched itself off at the end of its previous
// run.
void RollingNumberBase::Restart() {
  dTime = 0;
  startTick = true;
  set_enabled(true);
}

void RollingNumberBase::BeginRolling(int64_t _from, int64_t _to, float _duration, Action _onComplete) {
  from = _from;
  to = _to;
  duration = _duration;
  // Replaces the call-back of a run still in progress, which is then not called.
  onComplete = std::move(_onComplete);
  // The component is reused, so the flag may still be set from an earlier random run.
  randomNumber = false;
  Restart();
}

void RollingNumberBase::BeginRandom(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration,
                                    Action _onComplete) {
  to = _to;
  randomMin = _randomMin;
  randomMax = _randomMax;
  duration = _duration;
  onComplete = std::move(_onComplete);
  randomNumber = true;
  // Zero lets the first checked frame draw a number at once instead of waiting out an interval.
  randomTickTime = 0;
  Restart();
}

void RollingNumberBase::Update() {
  if (!startTick || !engine::Alive(label)) return;
  engine::World* world = this->world();
  const float delta = world->time().deltaTime;
  dTime += delta;
  if (randomNumber) randomTickTime -= delta;
  // Must stay below the two timers, or the skipped frames would not count and the run would last
  // about three times as long.
  if (world->time().frameCount % 3 != 0) return;

  sbContent.clear();
  const float t = Progress();
  if (t >= kEnd) {
    // The label is kept here: the call-back may take the component's own reference away.
    const std::shared_ptr<widgets::Label> shown = label;
    // Runs before the final text is built, so the call-back still finds the previous text on the
    // label.
    if (onComplete) onComplete();
    FinalText(sbContent);
    shown->set_text(sbContent);
    // This is what keeps the call-back from running again on the next checked frame, since
    // startTick stays true.
    set_enabled(false);
    return;
  }
  if (randomNumber) {
    // The label keeps the last drawn number until the interval is over. With frames of 0.125 s, a
    // draw on frame 0 sets 0.2, frame 3 finds -0.175 and draws again.
    if (randomTickTime > 0) return;
    randomTickTime = kRandomInterval;
    // The bounds pass through float, so the largest 64-bit value becomes 2^63, one too many; the
    // saturating conversion brings it back into range.
    const float drawn = random_.Range(static_cast<float>(randomMin), static_cast<float>(randomMax));
    RandomText(sbContent, engine::SaturatingToInt64(drawn));
  } else {
    RollingText(sbContent, RollingValue(t));
  }
  label->set_text(sbContent);
}

// --- NumberTick: prefix, "x" and suffix. While random numbers run the "x" stands before the prefix.

void NumberTick::FinalText(std::string& text) const {
  AppendOptional(text, containWenzi);
  if (containX) text += 'x';
  AppendGrouped(text, to);
  AppendOptional(text, _SuffWenZi);
}

// Digits are not grouped here: prefix "P" with the "x" and 1234567 gives "xP1234567", against
// "Px1,234,567" in the final text when grouping is on.
void NumberTick::RandomText(std::string& text, int64_t number) const {
  if (containX) text += 'x';
  AppendOptional(text, containWenzi);
  AppendPlain(text, number);
  AppendOptional(text, _SuffWenZi);
}

void NumberTick::RollingText(std::string& text, int64_t value) const {
  AppendOptional(text, containWenzi);
  if (containX) text += 'x';
  AppendGrouped(text, value);
  AppendOptional(text, _SuffWenZi);
}

// Overwrites both values on each start, so an absent prefix clears an earlier one; the suffix is
// left alone.
void NumberTick::Decorate(std::optional<std::string> _containWenzi, bool _containX) {
  containWenzi = std::move(_containWenzi);
  containX = _containX;
}

void NumberTick::StartTick(int64_t _from, int64_t _to, float _duration, Action _onComplete,
                           std::optional<std::string> _containWenzi, bool _containX) {
  Decorate(std::move(_containWenzi), _containX);
  BeginRolling(_from, _to, _duration, std::move(_onComplete));
}

// The first number is the target here, but the starting value in the rolling overload; the third
// whole number before the duration tells the two apart.
void NumberTick::StartTick(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration, Action _onComplete,
                           std::optional<std::string> _containWenzi, bool _containX) {
  Decorate(std::move(_containWenzi), _containX);
  BeginRandom(_to, _randomMin, _randomMax, _duration, std::move(_onComplete));
}

void NumberTick::_StartTickWithSuffWenZi(int64_t _from, int64_t _to, float _duration, Action _onComplete,
                                         std::optional<std::string> _containWenzi,
                                         std::optional<std::string> suffWenzi, bool _containX) {
  // StartTick does not touch the suffix, so it is set here; an absent one clears the suffix of an
  // earlier start.
  _SuffWenZi = std::move(suffWenzi);
  StartTick(_from, _to, _duration, std::move(_onComplete), std::move(_containWenzi), _containX);
}

void NumberTick::StartTick(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration, Action _onComplete,
                           std::optional<std::string> _containWenzi, bool _containX) {
  if (auto tick = SceneHelperFunc::GetComponent<NumberTick>(go, true)) {
    tick->StartTick(_from, _to, _duration, std::move(_onComplete), std::move(_containWenzi), _containX);
  }
}

void NumberTick::StartTickRandomNumber(const GameObjectPtr& go, int64_t _to, int64_t _randomMin, int64_t _randomMax,
                                       float _duration, Action _onComplete, std::optional<std::string> _containWenzi,
                                       bool _containX) {
  if (auto tick = SceneHelperFunc::GetComponent<NumberTick>(go, true)) {
    tick->StartTick(_to, _randomMin, _randomMax, _duration, std::move(_onComplete), std::move(_containWenzi),
                    _containX);
  }
}

void NumberTick::StartTickWithSuffWenZi(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration,
                                        Action _onComplete, std::optional<std::string> _containWenzi,
                                        std::optional<std::string> suffWenzi, bool _containX) {
  if (auto tick = SceneHelperFunc::GetComponent<NumberTick>(go, true)) {
    tick->_StartTickWithSuffWenZi(_from, _to, _duration, std::move(_onComplete), std::move(_containWenzi),
                                  std::move(suffWenzi), _containX);
  }
}

// Elapsed time and the enabled state stay as they are, so a run in progress writes over this text
// on its next checked frame.
void NumberTick::EndTick() {
  if (!engine::Alive(label)) return;
  sbContent.clear();
  AppendOptional(sbContent, containWenzi);
  AppendGrouped(sbContent, to);
  AppendOptional(sbContent, _SuffWenZi);
  label->set_text(sbContent);
}

// --- NumberTick2: the number alone.

void NumberTick2::FinalText(std::string& text) const { AppendGrouped(text, to); }
void NumberTick2::RandomText(std::string& text, int64_t number) const { AppendPlain(text, number); }
void NumberTick2::RollingText(std::string& text, int64_t value) const { AppendGrouped(text, value); }

void NumberTick2::StartTick(int64_t _from, int64_t _to, float _duration, Action _onComplete) {
  BeginRolling(_from, _to, _duration, std::move(_onComplete));
}

void NumberTick2::StartTick(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration, Action _onComplete) {
  BeginRandom(_to, _randomMin, _randomMax, _duration, std::move(_onComplete));
}

void NumberTick2::StartTick(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration, Action _onComplete) {
  // Looks for this type only: a NumberTick on the same object is not found and keeps writing to
  // the same label.
  if (auto tick = SceneHelperFunc::GetComponent<NumberTick2>(go, true)) {
    tick->StartTick(_from, _to, _duration, std::move(_onComplete));
  }
}

// Equal bounds show one number throughout: target 5 with both bounds 123456 shows "123456" until
// the end, then "5".
void NumberTick2::StartTickRandomNumber(const GameObjectPtr& go, int64_t _to, int64_t _randomMin, int64_t _randomMax,
                                        float _duration, Action _onComplete) {
  if (auto tick = SceneHelperFunc::GetComponent<NumberTick2>(go, true)) {
    tick->StartTick(_to, _randomMin, _randomMax, _duration, std::move(_onComplete));
  }
}
