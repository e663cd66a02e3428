#pragma once
// The flip-books and the sprite list in the engine's type registry with their editor-set fields.
// Idempotent.

void RegisterFlipBookTypes();
