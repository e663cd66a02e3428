#pragma once
// The one script function through which native tasks return asynchronous results: callers read
// OstavCallBackFunction() when their task ends and call it with the script's action id (and the result).

#include "luabind/function_handle.h"

class OstavCallBack {
 public:
  // "OstavCallBack.OstavCallBack" of the current state, looked up again whenever the cached handle has been
  // released or its state disposed; an empty handle when there is no state or no such function.
  static luabind::LuaFunction OstavCallBackFunction();
  static void ResetStatics();
};
