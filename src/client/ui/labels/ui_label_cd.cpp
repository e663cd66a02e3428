/*
 * Counts a time down in whole seconds on a label. UpdateView sets the value, Update gathers frame
 * time in lostTime and moves whole seconds from there to leftTime, and both write through Text.
 * The label is looked up in Start, or in UpdateView when that runs first.
 */
#include "client/ui/labels/ui_label_cd.h"

#include <algorithm>
#include <cstdint>

#include "client/core/config/base_config.h"
#include "client/core/text/composite_format.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "widgets/text/label.h"

using TemplatePlugins::Utility::SceneHelperFunc;

std::string UILabelCD::Text(int32_t seconds) { return hx::FormatV("{0:D2}:{1:D2}", seconds / 60, seconds % 60); }

void UILabelCD::Start() {
  lb = gameObject()->GetComponent<widgets::Label>();
  if (!lb && BaseConfig::debugOutPut) engine::EngineLog::Log("UILabelCD---------不支持的类型");
  lostTime = 0;
}

void UILabelCD::Update() {
  if (!gameObject()->activeSelf()) return;
  lostTime += world()->time().deltaTime;
  const int32_t w = engine::SaturatingToInt32(lostTime);
  if (w < 1) return;
  // Only the whole part goes, so fractions add up across frames: 0.25 + 2.5 = 2.75 takes 2 and
  // keeps 0.75.
  lostTime -= static_cast<float>(w);
  // Subtracted in 64 bits, since a saturated w could overflow int32_t.
  leftTime = static_cast<int32_t>(std::max<int64_t>(int64_t{leftTime} - w, INT32_MIN));
  if (leftTime <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  if (engine::Alive(lb)) lb->set_text(Text(leftTime));
}

void UILabelCD::UpdateView(int32_t _leftTime) {
  leftTime = _leftTime;
  lostTime = 0;
  SceneHelperFunc::SetActive(gameObject(), leftTime > 0);
  // Called before the start, the label is taken here.
  if (!lb) lb = gameObject()->GetComponent<widgets::Label>();
  if (engine::Alive(lb)) lb->set_text(Text(leftTime));
}
