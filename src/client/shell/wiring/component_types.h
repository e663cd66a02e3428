#pragma once
// The system's own components (and the toolkit's) in the engine's type registry with their editor-set
// fields, so templates, AddComponent by name and Instantiate reach every one of them. Idempotent.

namespace hx {

void RegisterComponentTypes();

}  // namespace hx
