#pragma once
// The editor-data components in the engine's type registry. In a template their records are lists of
// objects: injections {"name": ..., "value": reference}, keyed data {"dataKey": ..., "value": ...} whose
// value is a number, a text, a reference, or a list of one of these (null for no list).

void RegisterEditorDataTypes();
