#pragma once
// Hands its pooled object back when it is disabled: the pool marks it free at once (and deactivates it),
// so the pool may give it out again and destroys it after its idle time. Main thread.

#include "client/core/scheduler/cached_wenk_behaviour.h"

class SetUserFlagWhenDisable final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "SetUserFlagWhenDisable"; }

 protected:
  void OnDisable() override;
};
