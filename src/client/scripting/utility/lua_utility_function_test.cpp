#include "client/scripting/utility/lua_utility_function.h"

#include <gtest/gtest.h>

#include <cctype>

#include "client/resources/manager/resource_test_env.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/records/data_for_lua.h"
#include "luabind/stack.h"
#include "widgets/text/font_face.h"
#include "widgets/text/glyph_atlas.h"
#include "widgets/text/label.h"

namespace {

// The real script host with an entry script that records the call-backs it receives.
class LuaUtilityFunctionTest : public hx::testing::ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    WriteScript("Main", R"(
      Calls = {}
      function Note() end  -- the package's network scripts report to it
      OstavCallBack = {OstavCallBack = function(id, object) Calls[#Calls + 1] = id .. ':' .. object.name end}
      function Main() end
    )");
    host().InitLuaState();
    host().StartCodeLogic();
    ASSERT_TRUE(PumpUntil([] { return LuaManager::inited; }));
    WriteText("LoadResources/Res/Pearl.ast", "Pearl");
    WriteText("LoadResources/Res/Shell.ast", "Shell");
  }

  LuaManager& host() { return LuaManager::Instance(); }
  void WriteScript(const std::string& module, const std::string& source) {
    engine::BundleWriter writer("script-" + module);
    writer.Add(module, engine::AssetType::Text, "script.lua", std::vector<uint8_t>(source.begin(), source.end()));
    WriteBundle(ScriptLoader::BundlePath(module), writer);
  }
  std::string Eval(const std::string& expression) {
    host().LuaState()->DoString("__probe = tostring(" + expression + ")");
    return host().LuaState()->GetTable("_G").Get<std::string>("__probe");
  }
  // Every request the scripts started has ended.
  bool Idle() { return rm().mListLoading.empty() && rm().mDictRequesting.empty(); }
};

TEST_F(LuaUtilityFunctionTest, ALoadCallsTheCallBackGlobalWithItsActionIdAndTheObject) {
  host().LuaState()->DoString("LuaUtilityFunction.LoadResource('Res/Pearl', '.prefab', 7, 0, 0, 0)");
  ASSERT_TRUE(PumpUntil([&] { return Eval("#Calls") == "1"; }));
  EXPECT_EQ(Eval("Calls[1]"), "7:Pearl");

  // Action id 0 loads into the cache and calls nothing; a missing resource calls nothing either.
  host().LuaState()->DoString("LuaUtilityFunction.LoadResource('Res/Shell', '', 0, 0, 1, 0)");
  host().LuaState()->DoString("LuaUtilityFunction.LoadResource('Res/Nowhere', '', 8, 0, 0, 0)");
  ASSERT_TRUE(PumpUntil([&] { return Idle() && Entry("LoadResources/Res/Shell.ast") != nullptr; }));
  world().RunFrames(3);
  EXPECT_EQ(Eval("#Calls"), "1");
  EXPECT_TRUE(Entry("LoadResources/Res/Shell.ast")->bInitialnize) << "1 means true";
}

TEST_F(LuaUtilityFunctionTest, TheLoaderItselfIsReachableFromAScriptRoutine) {
  EXPECT_EQ(Eval("ResourceManager.GetInstance():LoadFromCache('Res/Unknown')"), "nil");
  EXPECT_TRUE(Idle()) << "a cache look-up starts no load";

  host().LuaState()->DoString(R"(
    coroutine.start(function()
      local param = CoroutineParam.New()
      coroutine.waitforoperation(ResourceManager.GetInstance():LoadResource('Res/Shell', param))
      Loaded = param.param.name .. ':' .. ResourceManager.GetInstance():LoadFromCache('Res/Shell').name
    end)
  )");
  ASSERT_TRUE(PumpUntil([&] { return Eval("Loaded") != "nil"; })) << [] { std::string s; for (auto& m : engine::EngineLog::Recent()) s += m.condition + "\n"; return s; }();
  EXPECT_EQ(Eval("Loaded"), "Shell:Shell");
  EXPECT_EQ(Entry("LoadResources/Res/Shell.ast")->nUsed, 2);
}

TEST_F(LuaUtilityFunctionTest, TheScriptsSetTheToolkitFontThatAClearWarmsUp) {
  auto face = widgets::FontFace::FromFile(widgets::FontFace::kDebianCjkFont);
  host().LuaState()->GetTable("_G").Set("Face", face);
  host().LuaState()->DoString("ResourceManager.GetInstance().font_huakang = Face");
  EXPECT_EQ(rm().font_huakang, face);
  EXPECT_EQ(Eval("ResourceManager.GetInstance().font_huakang == Face"), "true");
  EXPECT_EQ(Eval("ResourceManager.GetInstance().font_huakang:CalculateWidth('', 16)"), "0") << "a toolkit font";

  host().LuaState()->DoString("ResourceManager.GetInstance():Clear(false)");
  EXPECT_TRUE(face->AtlasFor(widgets::Label::kDefaultFontSize).Has(U'鱼'));
  host().LuaState()->DoString("ResourceManager.GetInstance().font_huakang = nil");
  EXPECT_EQ(rm().font_huakang, nullptr);
}

}  // namespace
