/*
 * Sets sprite names, turns hex text into label colours, flips a card and starts image loads for
 * scene code. The flip is the part that spans frames: RollCard narrows the card with one scale
 * tween, whose finish callback runs SecondHalf, which swaps the faces and widens the card again
 * with a second tween. That callback holds weak pointers only, so a pending flip keeps neither the
 * card nor the tween alive.
 */
#include <array>
#include <string>

#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/ui/scene/scene_helper_func.h"
#include "client/update/image_cache/dynamic_image.h"
#include "engine/core/world.h"
#include "engine/text/hex.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"
#include "widgets/tweens/value_tweens.h"

namespace TemplatePlugins::Utility {

namespace {

constexpr float kHalfFlipSeconds = 0.25f;
// Only x shrinks, so at this scale the card looks edge-on and the swap of its faces hardly shows.
constexpr engine::Vector3 kNarrow{0.01f, 1, 1};

// "#FF 00 80" and the like: three numbers 0..255, or none.
std::optional<engine::Color> HexColour(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string digits;
  for (char c : *text) {
    // Separators are dropped wherever they stand; what counts is that exactly six characters
    // remain.
    if (c != '#' && c != ' ') digits += c;
  }
  if (digits.size() != 6) return std::nullopt;
  std::array<float, 3> rgb{};
  for (size_t i = 0; i < 3; ++i) {
    const int high = engine::hex::DigitValue(digits[2 * i]);
    const int low = engine::hex::DigitValue(digits[2 * i + 1]);
    // One bad digit rejects the whole colour, so a caller never receives a partly read one.
    if (high < 0 || low < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, which becomes 128 / 255 = 0.502.
    rgb[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color(rgb[0], rgb[1], rgb[2], 1);
}

void ToggleFace(const std::shared_ptr<engine::SceneObject>& card, const char* name) {
  // A card without this face flips all the same: there is only nothing to swap.
  auto face = card->FindChild(name);
  // The state is inverted, not set, so exactly one face shows after a flip only if exactly one
  // showed before it.
  if (face) SceneHelperFunc::SetActive(face, !face->activeSelf());
}

void SecondHalf(const std::weak_ptr<engine::SceneObject>& weakCell, const std::weak_ptr<widgets::TweenScale>& first) {
  auto cell = weakCell.lock();
  // The card may have been destroyed during the first quarter second; the flip then simply ends.
  if (!engine::Alive(cell)) return;
  if (auto tween = first.lock()) engine::World::Current().Destroy(tween);
  auto tws = cell->AddComponent<widgets::TweenScale>();
  tws->from = kNarrow;
  tws->to = engine::Vector3::one();
  tws->duration = kHalfFlipSeconds;
  tws->style = widgets::Tweener::Style::Once;
  ToggleFace(cell, "Back");
  ToggleFace(cell, "Front");
  // Starts from kNarrow, where the first tween stopped, so the scale does not jump; `from` must be
  // set by now.
  tws->ResetToBeginning();
  tws->PlayForward();
}

}  // namespace

void SceneHelperFunc::ChangeSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename) {
  if (engine::Alive(_Sprite)) _Sprite->set_spriteName(_spritename);
}

void SceneHelperFunc::ChangeSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename,
                                   bool makePerfectSize) {
  if (!engine::Alive(_Sprite)) return;
  _Sprite->set_spriteName(_spritename);
  // Comes after the name, so that the widget is sized for the new sprite and not for the old one.
  if (makePerfectSize) _Sprite->MakePixelPerfect();
}

void SceneHelperFunc::ChangeBackSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename,
                                       bool makePerfectSize) {
  if (!engine::Alive(_Sprite)) {
    TemplatePlugins::Log::LogManager::GetInstance().error("{0}", _spritename);
    return;
  }
  // Replaces whatever depth the sprite had, on every call.
  _Sprite->set_depth(111);
  ChangeSprite(_Sprite, _spritename, makePerfectSize);
}

void SceneHelperFunc::SetDefaltSprite(const std::shared_ptr<widgets::Sprite>& _spritee, const std::string& _spritename) {
  _spritee->set_spriteName(_spritename);
}

void SceneHelperFunc::Sixteen2RGB(const std::shared_ptr<widgets::Label>& label, const std::optional<std::string>& color,
                                  const std::optional<std::string>& gradientTop,
                                  const std::optional<std::string>& gradientBottom,
                                  const std::optional<std::string>& effectColor) {
  if (!engine::Alive(label)) return;
  // Each colour stands alone: a missing or malformed text leaves the label's present value and
  // does not stop the others.
  if (auto c = HexColour(color)) label->set_color(*c);
  if (auto c = HexColour(gradientTop)) label->set_gradientTop(*c);
  if (auto c = HexColour(gradientBottom)) label->set_gradientBottom(*c);
  if (auto c = HexColour(effectColor)) label->set_effectColor(*c);
}

void SceneHelperFunc::RollCard(const GameObjectPtr& _cell) {
  auto tws = GetComponent<widgets::TweenScale>(_cell, true);
  tws->onFinished.clear();
  tws->from = engine::Vector3::one();
  tws->to = kNarrow;
  tws->duration = kHalfFlipSeconds;
  tws->style = widgets::Tweener::Style::Once;
  // The tween stores the callback, so a shared pointer to the tween inside it would form a cycle
  // that keeps the tween alive.
  std::weak_ptr<engine::SceneObject> cell = _cell;
  std::weak_ptr<widgets::TweenScale> first = tws;
  widgets::Set(tws->onFinished, [cell, first] { SecondHalf(cell, first); });
  tws->PlayForward();
}

void SceneHelperFunc::LoadWebTexture(const std::shared_ptr<widgets::Widget>& ui, const std::optional<std::string>& url) {
  // The load runs as a coroutine, so the caller must not expect the image to be in place on
  // return.
  CommonsTaskHosts::StartCoroutine(CS::DynamicImage::GetImageThenSet(url, ui, nullptr, nullptr, false, false));
}

}  // namespace TemplatePlugins::Utility
