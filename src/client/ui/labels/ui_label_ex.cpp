#include "client/ui/labels/ui_label_ex.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "client/core/log/log_manager.h"
#include "engine/core/component_field.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/text_measurer.h"

namespace {

constexpr float kParkedAlpha = 0.01f;
// Blanks for one sprite: a sprite of the atlas is never wider than this many blanks of a sane font.
constexpr int32_t kMaxBlanksPerSprite = 4096;

}  // namespace

bool UILabelEx::NeedProcessText() const {
  const std::string& current = text();
  if (current.empty()) return false;
  const size_t open = current.find(BB_PREFIX);
  const size_t close = current.find(BB_SUFFIX);
  return open != std::string::npos && close != std::string::npos && open < close;
}

float UILabelEx::CalculateStringWidth(const std::string& str) {
  const float printed = widgets::TextMeasurer::For(*this).CalculatePrintedSize(str).x;
  return std::max(static_cast<float>(minWidth()), std::round(printed));
}

void UILabelEx::ProcessText(bool, bool) {
  // A label being built or copied (not yet on a scene object) is laid out once it is in the scene, when
  // its sprites can be made.
  const auto owner = gameObject();
  if (!owner || !owner->inScene()) return;

  // The text the label holds is the one taken into account last (the one it made itself, or one asked
  // for again): the sprites stay as they are placed.
  isBBChange = false;
  if (text() == cachedText) {
    Label::ProcessText(false, true);
    return;
  }
  cachedText = text();
  FreeSprites();
  // Without the atlas the markup stays as text.
  if (NeedProcessText() && atlas_bb) {
    // Laid out first: the measures below use the font size the layout settles on.
    Label::ProcessText(false, true);
    try {
      ConvertText();
    } catch (const std::exception& e) {
      // The text stays as it was; the sprites placed so far stay visible.
      TemplatePlugins::Log::LogManager::GetInstance().error("UILabelEx: {0}", std::string(e.what()));
    }
  }
  // The layout of the text as it now stands (the replaced one, when the label replaced it).
  Label::ProcessText(false, true);
}

void UILabelEx::FreeSprites() {
  for (BBFontData& data : cachedBBData) {
    data.isUsed = false;
    if (engine::Alive(data.sprite)) data.sprite->set_alpha(kParkedAlpha);
  }
}

UILabelEx::BBFontData& UILabelEx::TakeSprite(int& made) {
  std::erase_if(cachedBBData, [](const BBFontData& data) { return !engine::Alive(data.gameObject); });
  for (BBFontData& data : cachedBBData) {
    if (data.isUsed) continue;
    data.isUsed = true;
    if (engine::Alive(data.sprite)) data.sprite->set_alpha(1);
    return data;
  }
  const auto owner = gameObject();
  auto object = owner->world()->CreateObject("bb" + std::to_string(made++), owner);
  object->set_layer(owner->layer());
  object->transform()->set_localScale({1, 1, 1});
  auto sprite = object->AddComponent<widgets::Sprite>();
  sprite->set_atlas(atlas_bb);
  sprite->set_alpha(1);
  cachedBBData.push_back({sprite, object, object->transform(), true});
  return cachedBBData.back();
}

void UILabelEx::ConvertText() {
  widthSpace = CalculateStringWidth(" ");
  const std::string source = text();
  std::string converted;
  converted.reserve(source.size());
  size_t pos = 0;
  size_t placed = 0;
  int made = 0;
  while (true) {
    const size_t open = source.find(BB_PREFIX, pos);
    const size_t close = open == std::string::npos ? open : source.find(BB_SUFFIX, open + BB_PREFIX.size());
    if (close == std::string::npos) {
      converted.append(source, pos, std::string::npos);
      break;
    }
    converted.append(source, pos, open - pos);
    const std::string name = source.substr(open + BB_PREFIX.size(), close - open - BB_PREFIX.size());
    pos = close + BB_SUFFIX.size();
    if (placed == kMaxInlineSprites) continue;
    ++placed;

    BBFontData& data = TakeSprite(made);
    const std::shared_ptr<widgets::Sprite>& sprite = data.sprite;
    data.transform->set_localPosition({0, 0, 0});
    sprite->set_depth(depth() + 1);
    sprite->set_spriteName(name);
    sprite->MakePixelPerfect();
    const float before = CalculateStringWidth(converted);
    data.transform->set_localPosition({before + static_cast<float>(sprite->width() / 2), 0, 0});
    const int32_t blanks = engine::SaturatingToInt32(static_cast<float>(sprite->width()) / widthSpace + 0.5f);
    converted.append(static_cast<size_t>(std::clamp(blanks, 0, kMaxBlanksPerSprite)), ' ');
  }
  if (converted == text()) return;
  cachedText = converted;
  set_text(std::move(converted));
  MarkAsChanged();
  isBBChange = true;
}

void UILabelEx::CopyFrom(const engine::Component& source, const engine::ObjectRemap& remap) {
  Label::CopyFrom(source, remap);
  const auto& from = static_cast<const UILabelEx&>(source);
  widthSpace = from.widthSpace;
  cachedText = from.cachedText;
  cachedBBData.clear();
  for (const BBFontData& data : from.cachedBBData) {
    cachedBBData.push_back({remap.Map(data.sprite), remap.Map(data.gameObject), remap.Map(data.transform), data.isUsed});
  }
}
