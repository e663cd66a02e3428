#pragma once
// A label that draws small sprites inside its text: each "[bb]" sprite name "[bb-]" becomes a sprite of
// the inline atlas, placed after the text before it (measured with the label's own font), and a run of
// blanks as wide as the sprite takes the markup's place in the text. The sprites are children of the
// label, made once and reused; free ones are parked at alpha 0.01. The label remembers the text it made,
// so a layout asked for again without a new text keeps the sprites. A text places at most
// kMaxInlineSprites sprites: chat texts come from other players, and markup beyond that is dropped.
// Main thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/text/label.h"

namespace widgets {
class Atlas;
class Sprite;
}  // namespace widgets

class UILabelEx final : public widgets::Label {
 public:
  static constexpr std::string_view BB_PREFIX = "[bb]";
  static constexpr std::string_view BB_SUFFIX = "[bb-]";
  static constexpr size_t kMaxInlineSprites = 256;

  // One inline sprite object of this label.
  struct BBFontData {
    std::shared_ptr<widgets::Sprite> sprite;
    std::shared_ptr<engine::SceneObject> gameObject;
    std::shared_ptr<engine::Transform> transform;
    // Placed in the current text.
    bool isUsed = false;
  };

  const char* TypeName() const override { return "UILabelEx"; }

  // Converts the markup of a new text (both arguments are ignored: the toolkit's own layout always runs
  // in full).
  void ProcessText(bool lagecy, bool full) override;
  // The text is not empty and its first "[bb]" comes before its first "[bb-]".
  bool NeedProcessText() const;
  // The printed width of `str` in this label's font and size, rounded, and at least the minimum width.
  float CalculateStringWidth(const std::string& str);

  // Instantiate: the copy's sprite objects are the copies of this label's.
  void CopyFrom(const engine::Component& source, const engine::ObjectRemap& remap) override;

  // Width of one blank in this label; 2 until first measured.
  float widthSpace = 2;
  // The atlas of the inline sprites (set in the scene); without one the markup stays as text.
  std::shared_ptr<widgets::Atlas> atlas_bb;
  std::vector<BBFontData> cachedBBData;
  // The last text taken into account: after a conversion, the converted text.
  std::string cachedText;
  // The label itself replaced its text in the last processing; cleared by the next.
  bool isBBChange = false;

 private:
  // Marks every sprite free and parks it.
  void FreeSprites();
  // Builds the converted text and places the sprites; replaces the text when it changed.
  void ConvertText();
  // A free sprite object (reused, or made as "bb" + made), now in use.
  BBFontData& TakeSprite(int& made);
};
