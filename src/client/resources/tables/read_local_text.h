#pragma once
// Labels that take their text from the local text table: ReadLocalText sets its label (the one on its own
// object when none is set) to the text of `textID` when it starts, once; ReadLocalTextByID only carries
// the same two fields for the scripts.

#include <cstdint>
#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"

namespace widgets {
class Label;
}

class ReadLocalTextByID : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "ReadLocalTextByID"; }

  int32_t textID = 0;
  std::shared_ptr<widgets::Label> label;

  int32_t LocalTextID() const { return textID; }
  void set_LocalTextID(int32_t id) { textID = id; }
  const std::shared_ptr<widgets::Label>& LocalLabel() const { return label; }
  void set_LocalLabel(std::shared_ptr<widgets::Label> value) { label = std::move(value); }
};

class ReadLocalText final : public ReadLocalTextByID {
 public:
  const char* TypeName() const override { return "ReadLocalText"; }

 protected:
  // An empty text when the id is missing; a language change later does not update it.
  void Start() override;
};
