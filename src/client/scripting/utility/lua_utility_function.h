#pragma once
// The scripts' helper library (its resource loading here): helpers that start frame-stepped tasks on the
// common task host and answer through the call-back global "OstavCallBack.OstavCallBack" with the
// script's action id. Switches from scripts are integers, 1 meaning true.

#include <cstdint>
#include <string>

#include "engine/tasks/task.h"

class LuaUtilityFunction {
 public:
  // Loads res (count check on; ext has no effect); when the load produced an object and actionID is not
  // 0, calls the call-back global with (actionID, object). A failed load calls nothing.
  static void LoadResource(const std::string& res, const std::string& ext, int32_t actionID, int32_t bNoDelay,
                           int32_t bInitialize, int32_t bInitializeGame);

 private:
  static engine::Task LoadRes(std::string res, std::string ext, int32_t actionID, bool bNoDelay, bool bInitialize,
                              bool bInitializeGame);
};
