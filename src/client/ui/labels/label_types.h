#pragma once
// The label behaviours in the engine's type registry with their editor-set fields (the toolkit's label
// fields first, for the label with inline sprites). Idempotent; the toolkit's types must be registered.

void RegisterLabelTypes();
