#pragma once
// The system's own components in the engine's type registry, so templates can carry them (with their
// value fields) and Instantiate copies them. Idempotent.

namespace hx {

void RegisterComponentTypes();

}  // namespace hx
