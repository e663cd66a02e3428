#pragma once
// The toolkit as a whole: its component types in the engine's type registry (so templates can carry
// widgets and Instantiate copies them), and the reset of its static state between tests.

namespace widgets {

// Idempotent; roots and panels call it when they wake.
void RegisterComponentTypes();
void ResetStatics();

}  // namespace widgets
