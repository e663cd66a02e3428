/*
 * Drives the script host through its real start-up, with worker threads, frames stepped by hand
 * and a script package on disk, then checks what the scripts saw and what the engine logged. Each
 * test runs StartAndCollectProgress, which steps the world until `inited` turns true, and most
 * results are read back from Lua through Eval. The scripts append to the Lua table HostLog, so its
 * order and length show which entry points ran. Replacement scripts and loader switches have to be
 * in place before the start, because the start is what reads them.
 */
#include "client/scripting/host/lua_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/notices/game_loading.h"
#include "client/scripting/sink/lua_client_network.h"
#include "client/scripting/sink/ostav_callback.h"
#include "client/testing/client_test_env.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/java/java_registry.h"
#include "engine/web/web_request.h"
#include "luabind/stack.h"
#include "native/host_classes.h"

namespace {

using Varlin::Utils::Sdk::Ostav::ResponseState;

// The fixture gives the tests one world and one host, and adds the script package to the shell
// environment it inherits.
class LuaManagerTest : public hx::testing::ShellTest {
 protected:
  // The base set-up runs first, and only the streaming folder is then replaced, so the other
  // folders stay as the environment chose them. With dynamicLoad on, ScriptLoader::Read takes its
  // bundle branch; the bundles that WriteDataScript writes would not be read otherwise.
  void SetUp() override {
    ShellTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    BaseConfig::dynamicLoad = true;
  }

  LuaManager& host() { return LuaManager::Instance(); }

  // A script in the data folder, where it wins over the package's copy.
  void WriteDataScript(const std::string& module, const std::string& source) {
    engine::BundleWriter writer("override");
    writer.Add(module, engine::AssetType::Text, "script.lua", std::vector<uint8_t>(source.begin(), source.end()));
    std::string path = ScriptLoader::BundlePath(module);
    // The bundle is written under the lower-case form of its path: "NetWork/Protocol" goes to
    // "loadresources/luafiles/network/protocol.lua.ast" when the 32-bit folder is chosen. The cast
    // to unsigned char is needed because tolower is undefined for negative values.
    for (auto& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    writer.WriteFile(Data() / path);
  }

  // Runs frames until the scripts are ready (workers run on real threads: bounded by a wall-clock deadline).
  std::vector<uint32_t> StartAndCollectProgress() {
    std::vector<uint32_t> seen;
    // Notes a value only when it differs from the last one noted, so a step that lasts many frames
    // gives one entry.
    auto note = [&] {
      auto p = InitGameProgressManager::Instance().GetProgress(E_INITGAME_ACTION::INITLUA);
      if (p && (seen.empty() || seen.back() != *p)) seen.push_back(*p);
    };
    // Both phases are requested at once, with no frame in between: the second has to wait by
    // itself until the first has finished the state.
    host().InitLuaState();
    host().StartCodeLogic();
    note();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop also ends at the deadline without reporting it, which is why the tests that depend
    // on readiness assert `inited` afterwards.
    while (!LuaManager::inited && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      note();
      // The short sleep gives the workers real time to finish; without it the loop would only spin
      // through frames.
      if (!LuaManager::inited) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return seen;
  }

  // Evaluates one Lua expression by storing it in the global `__probe` and reading that back as a
  // string. Numbers arrive as text, as "7" does below; the tests wrap nil and booleans in
  // tostring. It needs a live state, so it cannot be used after Clear.
  std::string Eval(const std::string& expression) {
    host().LuaState()->DoString("__probe = " + expression);
    return host().LuaState()->GetTable("_G").Get<std::string>("__probe");
  }
};

TEST_F(LuaManagerTest, StartsInPhasesWithTheProgressInOrder) {
  const auto seen = StartAndCollectProgress();
  ASSERT_TRUE(LuaManager::inited);
  // Each main-thread step but the first is followed by a frame, so those values are seen; 25 can share its
  // frame with 55 when the worker is quick, and 70 comes from a worker.
  const std::vector<uint32_t> all = {0, 25, 55, 70, 75, 85, 90, 100};
  // `next` only moves forward, so `seen` must be a subsequence of `all`. With 0, 55, 75 it skips
  // 25 and 70 and passes; with 0, 55, 25 the search for 25 starts at 55, runs to the end of the
  // list and fails.
  size_t next = 0;
  for (uint32_t value : seen) {
    while (next < all.size() && all[next] != value) ++next;
    ASSERT_LT(next, all.size()) << "progress " << value << " out of order";
  }
  for (uint32_t must : {0u, 55u, 85u, 90u, 100u}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), must), seen.end()) << must;
  }
  EXPECT_NE(host().stateThread(), std::this_thread::get_id());  // the state was made on a worker
  // These seven entries are the base count that the later checks on HostLog's length build on.
  EXPECT_EQ(Eval("table.concat(HostLog, ',')"),
            "require Main,PreRequire,require NetWork/Protocol,require NetWork/LuaNetWork,LuaNetWork.Init,Main,"
            "require SDKUtilHandler/SDKUtilHandlerLua");
  EXPECT_TRUE(host().LuaState()->CheckTop());

  // A second start does nothing.
  host().InitLuaState();
  host().StartCodeLogic();
  // The frames give a second start, had one been scheduled, the chance to run and lengthen HostLog
  // beyond seven.
  world().RunFrames(3);
  EXPECT_EQ(Eval("#HostLog"), "7");
}

TEST_F(LuaManagerTest, AFailingMainIsLoggedLeavesTheSdkUnwiredAndTheHostReady) {
  // This Main replaces the package's, so it has to define HostLog and Note itself. Level 0 in
  // error() keeps Lua from putting the script position before the message.
  WriteDataScript("Main", R"(
    HostLog = {}
    function Note(text) HostLog[#HostLog + 1] = text end
    function Main() error("main broke", 0) end
  )");
  StartAndCollectProgress();
  ASSERT_TRUE(LuaManager::inited);
  // The progress still reaches 100: an error in Main is logged, but it does not hold back
  // readiness.
  EXPECT_EQ(InitGameProgressManager::Instance().GetProgress(E_INITGAME_ACTION::INITLUA), 100u);
  EXPECT_TRUE(hx::testing::Logged("main broke"));
  // No "PreRequire" in this Main: skipped without harm. The SDK results are not wired.
  EXPECT_TRUE(SDKUtilHandler::Instance().purchaseResultHandler.empty());
}

TEST_F(LuaManagerTest, SdkResultsReachTheScriptsOnceWired) {
  StartAndCollectProgress();
  // The handlers turn native values into script ones: the states arrive as numbers, Success as 1
  // and Cancel as 3, and a null data pointer arrives as nil.
  auto data = std::make_shared<const nlohmann::json>(nlohmann::json{{"orderId", "A7"}});
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(12, ResponseState::Success, 50, data);
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(13, ResponseState::Cancel, 50, nullptr);
  EXPECT_EQ(Eval("HostLog[#HostLog - 1] .. '|' .. HostLog[#HostLog]"), "purchase 12 1 50 A7|purchase 13 3 50 nil");
}

TEST_F(LuaManagerTest, ScriptJsonDecodingRefusesTheNestingTheSystemRefuses) {
  StartAndCollectProgress();
  // nested(3) gives "[[[]]]", so n is the exact depth. The parentheses around pcall cut its
  // results to the first, leaving just the success flag.
  host().LuaState()->DoString(R"(
    function nested(n) return string.rep('[', n) .. string.rep(']', n) end
    function decodes(module, n) return (pcall(require(module).decode, nested(n))) end
  )");
  EXPECT_EQ(Eval("tostring(decodes('cjson', 64)) .. tostring(decodes('cjson', 65))"), "truefalse");
  // A depth this great must end in an ordinary script error that pcall can catch, not in an
  // exhausted native stack.
  EXPECT_EQ(Eval("tostring(decodes('cjson', 100000))"), "false");
  // cjson.safe returns nil and the message instead of raising, so select(2, ...) picks the
  // message. Character 65 is the 65th opening bracket, the first one beyond the limit.
  EXPECT_EQ(Eval("tostring(select(2, require('cjson.safe').decode(nested(65))))"), "Found too many nested data structures (65) at character 65");
}

TEST_F(LuaManagerTest, MessagesReachLuaNetWorkRecvOnlyWhenReady) {
  // Builds a message over the whole body, from offset 0 to its size, and hands it back without
  // processing it.
  auto message = [](uint16_t main, uint16_t sub, std::vector<uint8_t> body) {
    std::shared_ptr<Net::LuaMessageRecv> out;
    LuaClientNetWork::RecvMsg(main, sub, body, 0, static_cast<int32_t>(body.size()), out);
    return out;
  };
  LuaClientNetWork::Process(message(3, 7, {1, 2, 3}));  // before the scripts are ready: dropped for good
  StartAndCollectProgress();
  // The failure must stay within this one message: the two sent after it still have to arrive.
  LuaClientNetWork::Process(message(0, 666, {}));  // the script fails on this one
  LuaClientNetWork::Process(message(3, 7, {1, 2, 3}));
  LuaClientNetWork::Process(message(0x8001, 2, {}));
  // The script sees both ids as one signed 32-bit number, main in the high half: 3 * 65536 + 7 =
  // 196615. Main 0x8001 sets the top bit, so 0x80010002 reads as -2147418110. The last figure is
  // the body's length.
  EXPECT_EQ(Eval("HostLog[#HostLog - 1] .. '|' .. HostLog[#HostLog]"), "recv 196615 3|recv -2147418110 0");
  // Seven entries from the start plus two received messages; the dropped message and the failing
  // one add nothing.
  EXPECT_EQ(Eval("#HostLog"), "9");
  // The script's error text followed by its traceback, taken where the script failed.
  EXPECT_TRUE(hx::testing::Logged("bad message\nstack traceback:"));
  EXPECT_TRUE(hx::testing::Logged("NetWork/LuaNetWork:5: in function"));
}

TEST_F(LuaManagerTest, AFrameHookErrorIsRaisedEachFrameAndTheHookRunsAgain) {
  StartAndCollectProgress();
  // The counter goes up before the error is raised, so `frames` counts the failing calls too.
  host().LuaState()->DoString(R"(
    frames, failing = 0, true
    UpdateBeat:Add(function() frames = frames + 1; if failing then error("frame hook failed", 0) end end)
  )");
  // Clears what the start logged, so that only the three frames below are counted.
  engine::EngineLog::ClearRecent();
  world().RunFrames(3);
  int raised = 0;
  for (const auto& m : engine::EngineLog::Recent()) raised += m.condition == "frame hook failed" ? 1 : 0;
  EXPECT_EQ(raised, 3);
  host().LuaState()->DoString("failing = false");
  world().RunFrames(2);
  // Three failing frames and two good ones: the hook stayed registered throughout.
  EXPECT_EQ(Eval("frames"), "5");
  EXPECT_TRUE(host().LuaState()->CheckTop());
}

TEST_F(LuaManagerTest, PauseFocusAndQuitAreForwarded) {
  StartAndCollectProgress();
  world().RunFrames(30);
  char time[32];
  // The expected time is taken with no frame run before the pause call, so both read the same
  // clock value. It is formatted as a float with two decimals to match the script's text.
  std::snprintf(time, sizeof time, "%.2f", static_cast<float>(world().realtimeSinceStartup()));
  host().OnApplicationPauseFunction(true);
  host().OnApplicaitionFocusFunction(false);
  world().Quit();
  // Starting at #HostLog - 2 joins the last three entries. The state can still be read here, so
  // quitting tells the scripts but does not dispose of them.
  EXPECT_EQ(Eval("table.concat(HostLog, ',', #HostLog - 2)"), std::string("pause true ") + time + ",focus false,quit");
}

TEST_F(LuaManagerTest, ClearLeavesEveryHandleDeadAndLaterCallsAreSkipped) {
  StartAndCollectProgress();
  EXPECT_FALSE(OstavCallBack::OstavCallBackFunction());  // the scripts define none yet
  host().LuaState()->DoString("OstavCallBack = {OstavCallBack = function(id) Note('callback ' .. id) end}");
  // The function is looked up again at this call, so a definition made after the failed lookup
  // above is found.
  OstavCallBack::OstavCallBackFunction().Call(5);
  EXPECT_EQ(Eval("HostLog[#HostLog]"), "callback 5");
  // Held across Clear on purpose: a handle that outlives its state must test false, and calling it
  // must do nothing.
  auto kept = host().LuaState()->GetFunction("Main");
  host().Clear();
  EXPECT_FALSE(LuaManager::inited);
  EXPECT_EQ(host().LuaState(), nullptr);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(LuaClientNetWork::luaRecvMessageFunction);
  host().OnApplicationPauseFunction(true);  // nothing to call: skipped
  kept.Call();
  EXPECT_FALSE(OstavCallBack::OstavCallBackFunction());
  host().CollectAll();
  host().CollectStep(10240);
  world().RunFrames(2);
}

TEST_F(LuaManagerTest, ClearingTheHostDropsTheSlowDownloadsAndTheNoticeOfTheOldState) {
  StartAndCollectProgress();
  GameLoading::UpdateCurrentDownloadSlowlyFile(engine::WebRequest::Get("https://cdn.example/a.bundle"), false);
  GameLoading::luaFuncOpenDownloadSlowTips = host().LuaState()->GetFunction("Main");
  ASSERT_EQ(GameLoading::allSlowFiles.size(), 1u);

  host().Clear();
  EXPECT_TRUE(GameLoading::allSlowFiles.empty()) << "no request of the old state is read again";
  EXPECT_FALSE(GameLoading::luaFuncOpenDownloadSlowTips) << "the next state's notice is looked up afresh";
  GameLoading::UpdateCurrentDownloadSlowlyFile(engine::WebRequest::Get("https://cdn.example/b.bundle"), false);
  EXPECT_TRUE(GameLoading::allSlowFiles.empty()) << "nothing is noted while no scripts are ready";
}

TEST_F(LuaManagerTest, TheLoaderPrefersTheDataFolderAndMissingScriptsLoadEmpty) {
  WriteDataScript("NetWork/Protocol", "Note('data folder Protocol')");
  StartAndCollectProgress();
  // Only Protocol is overridden, so the entry before it still comes from the package: the choice
  // of folder is made for each script.
  EXPECT_EQ(Eval("HostLog[2]"), "PreRequire");
  EXPECT_EQ(Eval("HostLog[3]"), "data folder Protocol");
  // The loader returns no bytes for a missing script, and an empty chunk is valid Lua, so require
  // succeeds and the failure shows only in the log.
  host().LuaState()->DoString("missing = require('Nowhere/Missing')");
  EXPECT_TRUE(hx::testing::Logged("loadresources/luafiles/nowhere/missing.lua.ast"));
  EXPECT_EQ(ScriptLoader::BundlePath("A/B.lua"), "LoadResources/LuaFiles/A/B.lua.ast");  // no second ".lua"
  // A missing script is logged with the trace of the native failure, files and lines included.
  EXPECT_TRUE(hx::testing::Logged("堆栈信息\r\n\r\n FileName : "));
  // The optional socket and debugger steps are off by default.
  EXPECT_EQ(Eval("tostring(package.preload['socket.core'])"), "nil");
  EXPECT_EQ(Eval("tostring(DebugServerIp)"), "nil");
}

TEST_F(LuaManagerTest, SocketAndDebuggerStepsRunBehindTheirSwitches) {
  ScriptLoader::openLuaSocket = true;
  ScriptLoader::openZbsDebugger = true;
  // Without this folder the debugger step only warns, as the next test shows.
  std::filesystem::create_directories(ScriptLoader::DebugFolder());
  StartAndCollectProgress();
  ASSERT_TRUE(LuaManager::inited);
  // The socket and mime cores are the linked libraries, loaded on require.
  EXPECT_EQ(Eval("type(require('socket.core').gettime())"), "number");
  // Two bytes encode to three characters and one "=" of padding.
  EXPECT_EQ(Eval("(require('mime.core').b64('ab'))"), "YWI=");
  EXPECT_EQ(Eval("DebugServerIp"), "localhost");
  EXPECT_NE(Eval("package.path").find(ScriptLoader::DebugFolder()), std::string::npos);
}

TEST_F(LuaManagerTest, TheDebuggerStepWithoutItsFolderWarnsAndOpensNothing) {
  ScriptLoader::openZbsDebugger = true;
  StartAndCollectProgress();
  ASSERT_TRUE(LuaManager::inited);
  EXPECT_TRUE(hx::testing::Logged("Lua debugger folder not found: " + ScriptLoader::DebugFolder()));
  // The socket switch is off here, so an entry could only have come from the debugger step, which
  // must give up before it opens anything.
  EXPECT_EQ(Eval("tostring(package.preload['socket.core'])"), "nil");
  EXPECT_EQ(Eval("tostring(DebugServerIp)"), "nil");
}

// The avatar answer on its whole way: the picker's named message, the receiver component, the system's
// wiring and the scripts' function, looked up at every call.
TEST_F(LuaManagerTest, TheAvatarPickersAnswerReachesTheScriptsFunction) {
  auto native = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  CS::DeviceInterface::Init();
  BaseConfig::debugOutPut = true;  // the layer reports a missing function only with its log switch on
  StartAndCollectProgress();
  // The picker's answer is addressed by object name and method name, so an object called
  // "KefuView" with the receiver component must exist before the answer arrives.
  world().CreateObject("KefuView")->AddComponent<DeviceCallBackManager>();

  CS::DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "me.png");
  ASSERT_TRUE(native.avatarPicker->AnswerAvatar("https://img.hx.test/1.png"));
  // The answer is delivered during a frame, not inside AnswerAvatar, so a step is needed before
  // the check.
  world().Step();
  EXPECT_TRUE(hx::testing::Logged("KefuViewNewContentAskingLua.OnAvatarCallBack"));  // missing: reported

  // Defined only after the first answer has failed; the second gets through because no failed
  // lookup is remembered.
  host().LuaState()->DoString("KefuViewNewContentAskingLua = {OnAvatarCallBack = function(url) avatarUrl = url end}");
  CS::DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "me.png");
  ASSERT_TRUE(native.avatarPicker->AnswerAvatar("https://img.hx.test/2.png"));
  world().Step();
  EXPECT_EQ(Eval("avatarUrl"), "https://img.hx.test/2.png");
}

}  // namespace
