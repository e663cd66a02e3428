#include "client/ui/buttons/touch_mask.h"

#include "client/platform/channel/channel_bridge.h"
#include "client/ui/scene/scene_helper_func.h"

using TemplatePlugins::Utility::SceneHelperFunc;

bool TouchMask::HiddenForGood() { return ChannelBridge::Instance().LoadDetail(); }

void TouchMask::Start() {
  if (HiddenForGood()) SceneHelperFunc::SetActive(go_node, false);
}

void TouchMask::OnEnable() {
  // Its own task: it stops when the object is deactivated, and the next activation starts it afresh.
  if (!HiddenForGood()) StartCoroutine(HideAWhile());
}

engine::Task TouchMask::HideAWhile() {
  SceneHelperFunc::SetActive(go_node, false);
  co_await engine::WaitForSeconds{kHiddenSeconds};
  auto owner = gameObject();
  if (owner && owner->activeInHierarchy()) SceneHelperFunc::SetActive(go_node, true);
}
