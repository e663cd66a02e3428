#pragma once
// Every static state of the system back to a fresh process: singletons, kept paths, static records. Tests
// call it between cases; the player never needs it.

namespace hx {

void ResetProcessState();

}  // namespace hx
