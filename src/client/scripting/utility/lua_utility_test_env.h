#pragma once
// Test-only: the real script host started on the test package with an entry script whose call-back global
// records what it receives ("Calls", each "id:name of the object"), and helpers that run script text and
// read script values back as text.

#include <string>
#include <vector>

#include "client/resources/manager/resource_test_env.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"

namespace hx::testing {

class LuaUtilityTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    const std::string main = R"(
      Calls = {}
      function Note() end
      OstavCallBack = {OstavCallBack = function(id, object)
        Calls[#Calls + 1] = tostring(id) .. ':' .. (object ~= nil and object.name or 'nil')
      end}
      function Main() end
    )";
    engine::BundleWriter writer("script-Main");
    writer.Add("Main", engine::AssetType::Text, "script.lua", std::vector<uint8_t>(main.begin(), main.end()));
    WriteBundle(ScriptLoader::BundlePath("Main"), writer);
    LuaManager::Instance().InitLuaState();
    LuaManager::Instance().StartCodeLogic();
    ASSERT_TRUE(PumpUntil([] { return LuaManager::inited; }));
  }

  luabind::LuaState& lua() { return *LuaManager::Instance().LuaState(); }
  void Run(const std::string& chunk) { lua().DoString(chunk); }
  // tostring of the expression's first value.
  std::string Eval(const std::string& expression) {
    lua().DoString("__probe = tostring(" + expression + ")");
    return lua().GetTable("_G").Get<std::string>("__probe");
  }
  // The script error of the chunk; empty when it ran.
  std::string ErrorOf(const std::string& chunk) {
    try {
      lua().DoString(chunk);
    } catch (const luabind::LuaError& e) {
      return e.what();
    }
    return {};
  }
  // The object registered for the scripts under id.
  void Register(const std::shared_ptr<engine::Object>& object, int32_t id) {
    ObjectIDManager::Isntance().SetObjectID(object, id);
  }
  size_t CountLogged(const std::string& fragment) {
    size_t n = 0;
    for (const auto& m : engine::EngineLog::Recent()) n += m.condition.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace hx::testing
