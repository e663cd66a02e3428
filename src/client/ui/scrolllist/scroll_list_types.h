#pragma once
// The recycling list's components in the engine's type registry with their editor-set fields: the list,
// its spring and the cells' press forwarder. Idempotent.

void RegisterScrollListTypes();
