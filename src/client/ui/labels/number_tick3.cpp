#include "client/ui/labels/number_tick3.h"

#include <string>
#include <utility>

#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"

void NumberTick3::StartTick(const std::shared_ptr<engine::SceneObject>& go, int64_t targetValue, float delayTime,
                            float totalTime, Action onComplete) {
  auto tick = TemplatePlugins::Utility::SceneHelperFunc::GetComponent<NumberTick3>(go, true);
  if (!tick) return;
  tick->totalTime = totalTime;
  tick->delayTime = delayTime;
  const std::string target = std::to_string(targetValue);
  tick->targetChars.assign(target.begin(), target.end());
  tick->currentIndex = 0;
  tick->time = 0;
  tick->set_enabled(true);
  tick->onComplete = std::move(onComplete);
  tick->chars.assign(target.size(), '0');
}

int64_t NumberTick3::GetValueInIndex(int64_t value, int32_t index) {
  if (index == 0) return 0;
  // In 64 bits: 10 × index does not fit in 32 for every index, and a zero divisor is never reached.
  return value % (int64_t{10} * index);
}

int32_t NumberTick3::GetAddValue(int32_t length) {
  if (length < 1) return 0;
  // (10^length − 1) / 9 modulo 2^32: 9 has an inverse there, and 10^length comes by squaring, so a length
  // of any size costs a few steps instead of a loop of that length.
  constexpr uint32_t kInverseOfNine = 954437177u;  // 9 × 954437177 = 2 × 2^32 + 1
  uint32_t power = 1, base = 10;
  for (uint32_t n = static_cast<uint32_t>(length); n != 0; n >>= 1) {
    if (n & 1u) power *= base;
    base *= base;
  }
  return static_cast<int32_t>((power - 1u) * kInverseOfNine);
}

void NumberTick3::Awake() {
  label = gameObject()->GetComponent<widgets::Label>();
  if (!label) world()->Destroy(SharedAs<NumberTick3>());
}

void NumberTick3::Update() {
  // Not started yet (a component added by hand or by a template): nothing to spin towards.
  if (targetChars.empty() || !engine::Alive(label)) return;
  const auto n = static_cast<int32_t>(targetChars.size());
  if (currentIndex >= n) {
    const std::shared_ptr<widgets::Label> shown = label;
    if (onComplete) onComplete();
    shown->set_text(std::string(targetChars.begin(), targetChars.end()));
    world()->Destroy(SharedAs<NumberTick3>());
    return;
  }
  time += world()->time().deltaTime;
  if (time > delayTime + static_cast<float>(currentIndex + 1) * totalTime / static_cast<float>(n)) ++currentIndex;
  if (world()->time().frameCount % 3 == 0) Renew();
}

void NumberTick3::Renew() {
  const size_t n = targetChars.size();
  chars.resize(n, '0');
  const size_t spinning = n - static_cast<size_t>(currentIndex);
  for (size_t i = 0; i < n; ++i) {
    if (i < spinning) {
      chars[i] = chars[i] >= '9' ? '0' : static_cast<char>(chars[i] + 1);
    } else {
      chars[i] = targetChars[i];
    }
  }
  label->set_text(std::string(chars.begin(), chars.end()));
}
