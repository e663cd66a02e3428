#pragma once
// The lifetime behaviours in the engine's type registry with their editor-set fields. Idempotent.

void RegisterLifetimeTypes();
