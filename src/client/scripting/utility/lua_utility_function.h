#pragma once
// The scripts' helper library (its resource loading here): helpers that start frame-stepped tasks on the
// common task host and answer through the call-back global "OstavCallBack.OstavCallBack" with the
// script's action id. Switches from scripts are integers, 1 meaning true.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks/task.h"

namespace engine {
class Object;
}  // namespace engine

class LuaUtilityFunction {
 public:
  // Loads res (count check on; ext has no effect); when the load produced an object and actionID is not
  // 0, calls the call-back global with (actionID, object). A failed load calls nothing.
  static void LoadResource(const std::string& res, const std::string& ext, int32_t actionID, int32_t bNoDelay,
                           int32_t bInitialize, int32_t bInitializeGame);

  // Registers the object under the id in the object-id registry: 1, or 0 with nothing stored for a missing
  // object. A negative id is an error for the script.
  static int32_t SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id);
  // Sets the file and the start, destroy, enable and disable function names of the script-driven component
  // registered under bhID (the awake function name stays); no such component is an error for the script.
  static void SetLuaWenkBehaviour(int32_t bhID, const std::string& scriptPath, const std::string& onStart,
                                  const std::string& onDestroy, const std::string& onEnable,
                                  const std::string& onDisable);

 private:
  static engine::Task LoadRes(std::string res, std::string ext, int32_t actionID, bool bNoDelay, bool bInitialize,
                              bool bInitializeGame);
};
