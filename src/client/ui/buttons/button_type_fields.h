#pragma once
// The button and touch components in the engine's type registry with their fields, so templates,
// AddComponent by name and Instantiate reach them. Idempotent.

void RegisterButtonComponentTypes();
