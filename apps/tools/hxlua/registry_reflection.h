#pragma once
// hxlua.describe(t): what the registry made of a table, for probes that check the script contract from
// inside the state. Nil for a plain table; otherwise
//   {shape = "class" | "static" | "enum", base = "<path>" or nil,
//    functions = {...}, readWrite = {...}, readOnly = {...}, writeOnly = {...}, constants = {...},
//    values = {...}}   (lists of names, sorted; values only for enumerations)

struct lua_State;

// Adds `describe` to the table on top of the stack.
void InstallRegistryReflection(lua_State* L);
