/*
 * Drives the script host end to end: Lua code loads resources, runs sound routines and sets the
 * toolkit font, and the tests read the outcome from Lua globals and from the resource manager.
 * SetUp writes an entry script and two text resources and waits until the host is up. Loading
 * spreads over frames, so a test starts its requests with DoString and then pumps until a
 * condition holds. Eval turns a Lua expression into text, which is what most checks compare.
 */
#include "client/scripting/utility/lua_utility_function.h"

#include <gtest/gtest.h>

#include <cctype>

#include "client/resources/manager/resource_test_env.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/ui/sound/audio_manager.h"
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
    // The folders are a local copy, so the new path counts only after set_folders, which comes
    // before the host starts.
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    // The entry script has to be in place before the host runs it. Its OstavCallBack stores id and
    // object name as one string, so action 7 with Pearl is recorded as "7:Pearl".
    WriteScript("Main", R"(
      Calls = {}
      function Note() end  -- the package's network scripts report to it
      OstavCallBack = {OstavCallBack = function(id, object) Calls[#Calls + 1] = id .. ':' .. object.name end}
      function Main() end
    )");
    host().InitLuaState();
    host().StartCodeLogic();
    // The start takes several frames; until inited is true the tests cannot count on the script
    // globals.
    ASSERT_TRUE(PumpUntil([] { return LuaManager::inited; }));
    // Scripts name this resource 'Res/Pearl', without the LoadResources folder and the .ast
    // ending.
    WriteText("LoadResources/Res/Pearl.ast", "Pearl");
    WriteText("LoadResources/Res/Shell.ast", "Shell");
  }

  LuaManager& host() { return LuaManager::Instance(); }
  // Packs the source as a text asset into a bundle at the path ScriptLoader gives for the module,
  // so the host finds it as it would a packaged script.
  void WriteScript(const std::string& module, const std::string& source) {
    engine::BundleWriter writer("script-" + module);
    writer.Add(module, engine::AssetType::Text, "script.lua", std::vector<uint8_t>(source.begin(), source.end()));
    WriteBundle(ScriptLoader::BundlePath(module), writer);
  }
  // The value travels through the global __probe as text, so a number is compared as "1" and a
  // missing value as "nil".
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
  // Idle alone would also hold for a load that failed, so the wait asks for Shell's cache entry
  // too.
  ASSERT_TRUE(PumpUntil([&] { return Idle() && Entry("LoadResources/Res/Shell.ast") != nullptr; }));
  // A few more frames give a wrongly sent call-back time to arrive before the count is checked.
  world().RunFrames(3);
  EXPECT_EQ(Eval("#Calls"), "1");
  EXPECT_TRUE(Entry("LoadResources/Res/Shell.ast")->bInitialnize) << "1 means true";
}

// The loader's requests and the sound requests reach the scripts as routines: nothing loads or plays
// until the script runs one, with any of the shell's start operations.
TEST_F(LuaUtilityFunctionTest, RequestsAreRoutinesThatStartWhenTheScriptRunsThem) {
  EXPECT_EQ(Eval("ResourceManager.GetInstance():LoadFromCache('Res/Unknown')"), "nil");
  WriteClip("LoadResources/Sound/Beep.ast", "Beep");
  // Each row pairs a routine with the function that will start it. Shell is requested twice with
  // separate params, to show that both receive the object.
  host().LuaState()->DoString(R"(
    local rm = ResourceManager.GetInstance()
    AudioPlay = require('TemplatePlugins.AudioMgr.AudioPlay')
    shell, pearl, again = CoroutineParam.New(), CoroutineParam.New(), CoroutineParam.New()
    Ended = 0
    Routines = {
      {rm:LoadResource('Res/Shell', shell), Commons.StartCoroutine},
      {rm:LoadResourceBrige('Res/Pearl', pearl, false, false, false, true, function() Ended = Ended + 1 end, true, ''),
       Commons.StartCoroutine_NotStop},
      {rm:LoadResource('Res/Shell', again, false, false, false, true, ''),
       function(r) return Commons.StartCoroutine(r, Commons.CoroutineBehaviour) end},
      {AudioPlay.shareAudioPlay:PlayAudioLoop('Sound/Beep'), Commons.StartCoroutine},
    }
  )");
  // Frames pass with the routines merely held, so one that had started by itself would show as a
  // pending request or a set param.
  world().RunFrames(3);
  EXPECT_TRUE(Idle()) << "a routine the script holds starts nothing";
  EXPECT_EQ(Eval("tostring(shell.param) .. tostring(AudioPlay.shareAudioPlay.LoopMusicNamePath1)"), "nilnil");

  host().LuaState()->DoString("for _, r in ipairs(Routines) do Handle = r[2](r[1]) end");
  // Read before any frame is pumped: starting a routine runs its first part at once, and that part
  // already notes the loop's path.
  EXPECT_EQ(Eval("AudioPlay.shareAudioPlay.LoopMusicNamePath1"), "Sound/Beep");
  ASSERT_TRUE(PumpUntil([&] { return Idle() && Eval("Ended") == "1" && Eval("again.param ~= nil") == "true"; }));
  EXPECT_EQ(Eval("shell.param.name .. ':' .. pearl.param.name .. ':' .. again.param.name"), "Shell:Pearl:Shell");
  // The wait above does not look at the clip on the loop source, so it gets a wait of its own.
  ASSERT_TRUE(PumpUntil([] { return engine::Alive(TemplatePlugins::AudioMgr::AudioManager::goLoop()->clip()); }));
  EXPECT_EQ(TemplatePlugins::AudioMgr::AudioManager::goLoop()->clip()->name(), "Beep");
  // Handle is left from the last row, the sound loop. pcall turns a raised error into false, so
  // "true" means the handle was accepted.
  EXPECT_EQ(Eval("pcall(Commons.StopCoroutine, Handle)"), "true");
}

TEST_F(LuaUtilityFunctionTest, TheScriptsSetTheToolkitFontThatAClearWarmsUp) {
  auto face = widgets::FontFace::FromFile(widgets::FontFace::kDebianCjkFont);
  // The face is put in as a global because the assignment under test has to come from Lua.
  host().LuaState()->GetTable("_G").Set("Face", face);
  host().LuaState()->DoString("ResourceManager.GetInstance().font_huakang = Face");
  EXPECT_EQ(rm().font_huakang, face);
  // Reading the property back must give a value equal to the one set, not just some font.
  EXPECT_EQ(Eval("ResourceManager.GetInstance().font_huakang == Face"), "true");
  EXPECT_EQ(Eval("ResourceManager.GetInstance().font_huakang:CalculateWidth('', 16)"), "0") << "a toolkit font";

  // The clear fills the glyph atlas of the current font, so the font must be set first. The next
  // check looks for one character at the label's default size.
  host().LuaState()->DoString("ResourceManager.GetInstance():Clear(false)");
  EXPECT_TRUE(face->AtlasFor(widgets::Label::kDefaultFontSize).Has(U'鱼'));
  // Assigning nil from Lua arrives as a null pointer, so a script can take the font away again.
  host().LuaState()->DoString("ResourceManager.GetInstance().font_huakang = nil");
  EXPECT_EQ(rm().font_huakang, nullptr);
}

}  // namespace
