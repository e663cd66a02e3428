/*
 * Keeps paragraphs in a queue and rebuilds the label's whole text from it after each addition or
 * clearing; without a label the paragraphs are still stored.
 */
#include "widgets/text/text_list.h"

#include "widgets/text/label.h"

namespace widgets {

void TextList::Add(const std::string& text) {
  paragraphs_.push_back(text);
  while (paragraphHistory > 0 && paragraphs_.size() > static_cast<size_t>(paragraphHistory)) paragraphs_.pop_front();
  Show();
}

void TextList::Clear() {
  paragraphs_.clear();
  Show();
}

void TextList::Show() {
  if (!textLabel) return;
  std::string all;
  for (const auto& p : paragraphs_) {
    if (!all.empty()) all += '\n';
    all += p;
  }
  textLabel->set_text(std::move(all));
}

}  // namespace widgets
