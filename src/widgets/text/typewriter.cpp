/*
 * Takes the label's text into full_, blanks the label, then shows a growing prefix of it. Each
 * update turns elapsed time into whole steps, and shown_ moves by a character or a markup tag per
 * step, so the prefix never ends inside either.
 */
#include "widgets/text/typewriter.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"
#include "widgets/text/text_measurer.h"

namespace widgets {
namespace {
Typewriter* g_currentTypewriter = nullptr;

// The end of the character (or markup tag) starting at byte i.
size_t NextStep(const std::string& text, size_t i) {
  std::optional<engine::Color32> color;
  bool pop = false;
  if (const size_t tag = ParseMarkup(text, i, color, pop)) return i + tag;
  const auto b = static_cast<uint8_t>(text[i]);
  size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  // The clamp keeps a multi-byte character cut off at the end of the text from moving past it.
  return std::min(text.size(), i + len);
}
}  // namespace

Typewriter* Typewriter::current() { return g_currentTypewriter; }

Label* Typewriter::label() const {
  auto owner = gameObject();
  auto l = owner ? owner->GetComponent<Label>() : nullptr;
  return l.get();
}

void Typewriter::ResetToBeginning() {
  Label* l = label();
  if (l == nullptr) return;
  full_ = l->text();
  shown_ = 0;
  carry_ = 0;
  active_ = true;
  l->set_text("");
}

void Typewriter::Finish() {
  if (!active_) return;
  shown_ = full_.size();
  Update();
}

void Typewriter::Update() {
  Label* l = label();
  if (!active_ || l == nullptr) return;
  if (shown_ < full_.size()) {
    // The fraction left over carries to the next frame: at 20 per second, a 0.08 s frame adds 1.6,
    // which shows one character and keeps 0.6.
    carry_ += world()->time().deltaTime * static_cast<float>(charsPerSecond);
    while (carry_ >= 1 && shown_ < full_.size()) {
      shown_ = NextStep(full_, shown_);
      carry_ -= 1;
    }
    l->set_text(full_.substr(0, shown_));
  }
  if (shown_ >= full_.size()) {
    l->set_text(full_);
    // Cleared before the callbacks run, so one that calls ResetToBeginning leaves the typewriter
    // active.
    active_ = false;
    ExecuteAs(g_currentTypewriter, this, onFinished);
  }
}

}  // namespace widgets
