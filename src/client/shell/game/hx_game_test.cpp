/*
 * Checks the game object against real local sockets and a real Lua state. The fixture fetches the
 * global object, and StartScripts loads a small script side whose functions write what they read
 * into Seen; server messages show up in HostLog instead. Tests queue codes, send frames or press
 * keys, call update() by hand, and then compare those logs as joined text. Since connections work
 * on their own threads, a test waits for a visible state before it calls update() and expects an
 * exact result.
 */
#include "client/shell/game/hx_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/net/game_networks.h"
#include "client/net/net_test_support.h"
#include "client/net/protocol_test_server.h"
#include "client/scripting/host/lua_manager.h"
#include "client/core/config/platform.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/scheduler/update_manager.h"
#include "engine/app/system_info.h"
#include "engine/input/input.h"
#include "luabind/stack.h"

namespace {

using Net::CONNECTION_STATE;
using Net::TCPCONNECT_ERROR;
using Net::testing::Eventually;
using Net::testing::ProtocolTestServer;
using Net::testing::ServerFrame;
using Varlin::Q9::HxGame;

// The scripts' side of the game object: every delivery records the list it reads while it runs.
constexpr const char* kHxGameLua = R"(
  HxGameLua = {}
  Seen = {}
  FailHint = false
  local function record(kind, list)
    local parts = {}
    for i = 0, list.Count - 1 do parts[#parts + 1] = tostring(list[i]) end
    Seen[#Seen + 1] = kind .. ":" .. table.concat(parts, ",")
  end
  local function game() return Varlin.Q9.HxGame._globalInstance end
  function HxGameLua.UpdateHintCode()
    if FailHint then error("hint script failed", 0) end
    record("hint", game()._hintGameServerCodes)
  end
  function HxGameLua.UpdateGameErrorCode() record("game", game()._errorGameServerCodes) end
  function HxGameLua.UpdateLoginErrorCode() record("login", game()._errorLoginServerCodes) end
  -- No UpdateChatErrorCode: chat codes are dropped.
  function HxGameLua.OnESCClicked() Seen[#Seen + 1] = "esc" end
)";

// Derives from both the engine component and HxGameEntryState, because UpdateKeyBoard gets the
// first and casts it to the second.
class Entry final : public engine::WenkBehaviour, public Varlin::Q9::HxGameEntryState {
 public:
  const char* TypeName() const override { return "HxGameEntry"; }
  bool IsOpenLoginRunned() const override { return handedOver; }
  bool handedOver = false;
};

// Keeps one entry for each scheduler tick, so the size tells whether update() got as far as its
// last step and the value tells which real-time delta it passed on.
struct Ticks final : UpdateComponent {
  std::vector<float> realDeltas;
  void update(float, float, float realDeltaTime) override { realDeltas.push_back(realDeltaTime); }
};

class HxGameTest : public Net::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // folders is a copy, so the changed path takes effect only through set_folders.
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    BaseConfig::dynamicLoad = true;
    // The Lua functions read the lists through HxGame._globalInstance, so the tests have to work
    // on that same object; one made separately would have lists the scripts never see.
    game = HxGame::_globalInstance();
  }

  // Runs frames until the scripts are ready, then loads the game object's script side.
  void StartScripts() {
    // Start-up needs frames to advance, so the loop steps the world itself, for at most 20
    // seconds. It does not call game->update(), so codes queued before this are still undelivered
    // when it returns.
    LuaManager::Instance().InitLuaState();
    LuaManager::Instance().StartCodeLogic();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LuaManager::inited && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A fatal assertion leaves only this helper, not the test that called it; here it keeps the
    // script text from being loaded into a state that is not ready.
    ASSERT_TRUE(LuaManager::inited);
    Lua().DoString(kHxGameLua);
  }
  luabind::LuaState& Lua() { return *LuaManager::Instance().LuaState(); }
  // Runs the expression as an assignment to a global and reads that global back as text, so
  // numbers are compared as strings too, such as "9" for a length.
  std::string Eval(const std::string& expression) {
    Lua().DoString("__probe = " + expression);
    return Lua().GetTable("_G").Get<std::string>("__probe");
  }
  // Deliveries are separated by a bar and the codes inside one by commas: "hint:0,2|login:4" is
  // two calls, the first with two codes.
  std::string Seen() { return Eval("table.concat(Seen, '|')"); }
  // Entries 1 to 7 belong to start-up, so reading begins at 8.
  std::string Received() { return Eval("table.concat(HostLog, '|', 8)"); }  // after the start-up entries

  // Waits for CONNECTED and for the server to have accepted the connection.
  static void Connect(Net::GTCPConnectionClient& connection, ProtocolTestServer& server) {
    // The count is taken before connecting, since the server may accept before connect() has even
    // returned; a count taken later could already include this connection.
    const int before = server.connections();
    ASSERT_TRUE(connection.connect("127.0.0.1", server.port()));
    // Waits for the end of CONNECTING rather than for CONNECTED, so a refused connection fails at
    // the next check, which shows the state it ended in.
    ASSERT_TRUE(Eventually([&] { return connection.state() != CONNECTION_STATE::CONNECTING; }));
    ASSERT_EQ(connection.state(), CONNECTION_STATE::CONNECTED);
    ASSERT_TRUE(server.WaitForConnections(before + 1));
  }

  std::shared_ptr<HxGame> game;
};

TEST_F(HxGameTest, StartupAttachesTheNetworksAndOpensNothing) {
  // Set before startup(), which copies the device model into Platform once.
  world().systemInfo().set_deviceModel("Pixel Test");
  game->startup("10.1.2.3", 8600);
  EXPECT_EQ(Platform::PlatformIp, "10.1.2.3");
  EXPECT_EQ(Platform::PlatformPort, 8600);
  EXPECT_EQ(Platform::DeviceRecord, "Pixel Test");
  auto gameNetwork = Varlin::Q9::GGameNetwork::GetInstance();
  auto chatNetwork = Varlin::Q9::CChatServerNetwork::GetInstance();
  // The login connection, not the game connection, is what startup() attaches to the game network.
  EXPECT_EQ(gameNetwork->getConnection(), game->_loginConnection);
  EXPECT_EQ(chatNetwork->getConnection(), game->_chatConnection);
  EXPECT_EQ(game->_loginConnection->messageFactory(), gameNetwork->messageFactoryInterface());
  EXPECT_EQ(game->_gameConnection->messageFactory(), gameNetwork->messageFactoryInterface());
  EXPECT_EQ(game->_chatConnection->messageFactory(), chatNetwork->messageFactoryInterface());
  EXPECT_EQ(game->msgProcessRegister(), chatNetwork->messageProcessManager());  // the chat network's stays
  for (const auto& c : {game->_loginConnection, game->_gameConnection, game->_chatConnection}) {
    EXPECT_EQ(c->state(), CONNECTION_STATE::NOTHING);
  }
}

TEST_F(HxGameTest, TheConnectHintAndServerMessagesReachTheScriptsThroughTheUpdate) {
  StartScripts();
  ProtocolTestServer loginServer, chatServer;
  game->startup("127.0.0.1", loginServer.port());
  // Each read thread starts after its connect hint was queued: once a frame was read, the hint waits.
  Connect(*game->_loginConnection, loginServer);
  loginServer.Send(ServerFrame(3, 7, {1, 2, 3}));
  // The head is filled by the read thread, so seeing the command number proves the frame has been
  // read without running an update.
  ASSERT_TRUE(Eventually([&] { return game->_loginConnection->tcpHead().wMainCmdID == 3; }));
  Connect(*game->_chatConnection, chatServer);
  chatServer.Send(ServerFrame(0x8001, 2, {9}));
  ASSERT_TRUE(Eventually([&] { return game->_chatConnection->tcpHead().wMainCmdID == 0x8001; }));

  // A single update is enough for the hints: 0 from the login connect and 2 from the chat connect
  // are both queued by now, and one call delivers the whole list.
  game->update();
  EXPECT_EQ(Seen(), "hint:0,2") << "both hints in one call, in the order they were queued";
  EXPECT_TRUE(game->_hintGameServerCodes->empty());
  // Nine entries are the seven from start-up plus one for each frame sent. In the logged text the
  // id joins both command numbers, main × 65536 + sub: 3 and 7 give 196615, while 0x8001 and 2 set
  // the top bit and read as -2147418110 in a signed 32-bit number. The figure after it, 3 or 1,
  // matches the bytes sent.
  ASSERT_TRUE(Eventually([&] {
    game->update();
    return Eval("#HostLog") == "9";
  }));
  // The game network's messages come before the chat network's.
  EXPECT_EQ(Received(), "recv 196615 3|recv -2147418110 1");
  // Unchanged after further updates: a delivered list is emptied, so no hint comes twice, and
  // server messages do not go through Seen.
  EXPECT_EQ(Seen(), "hint:0,2");
  EXPECT_TRUE(game->IsLoginServerConnect());
  EXPECT_TRUE(game->IsChatServerConnect());
}

TEST_F(HxGameTest, OnNetErrorClosesLoginAndGameAndLeavesChatConnected) {
  StartScripts();
  ProtocolTestServer login, gameServer, chat;
  game->startup("127.0.0.1", login.port());
  EXPECT_FALSE(game->IsServerConnecting());
  // Connected directly instead of through Connect(), so that IsServerConnecting can be sampled
  // while the attempt may still be under way.
  ASSERT_TRUE(game->_gameConnection->connect("127.0.0.1", gameServer.port()));
  {
    // The connect may finish at any moment; the answer is checked against a state that held around it.
    const CONNECTION_STATE before = game->_gameConnection->state();
    // The answer is compared only if the state was the same before and after the call; otherwise
    // it could belong to either state.
    const bool connecting = game->IsServerConnecting();
    if (game->_gameConnection->state() == before) {
      EXPECT_EQ(connecting, before == CONNECTION_STATE::CONNECTED) << "still connecting does not count";
    }
  }
  ASSERT_TRUE(Eventually([&] { return game->IsGameServerConnect(); }));
  EXPECT_TRUE(game->IsServerConnecting());
  Connect(*game->_loginConnection, login);
  Connect(*game->_chatConnection, chat);

  // The value passed makes no difference, as the code is not used.
  game->OnNetError(7);
  EXPECT_EQ(game->_loginConnection->state(), CONNECTION_STATE::DISCONNECTED);
  EXPECT_EQ(game->_gameConnection->state(), CONNECTION_STATE::DISCONNECTED);
  EXPECT_TRUE(game->IsChatServerConnect());
  EXPECT_FALSE(game->IsServerConnecting());
  // The servers' view is checked as well, since the local state alone would not show that the
  // sockets were really closed.
  EXPECT_TRUE(login.WaitForClientClose());
  EXPECT_TRUE(gameServer.WaitForClientClose());

  // A local close reports no code, and the chat connection's per-frame check still finds it open.
  game->update();
  game->update();
  // Searched for the two prefixes instead of compared as a whole, because the hints of the three
  // successful connects are in the text too.
  const std::string seen = Seen();
  EXPECT_EQ(seen.find("login:"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("game:"), std::string::npos) << seen;
  EXPECT_TRUE(game->IsChatServerConnect());
}

TEST_F(HxGameTest, CodesQueuedBeforeTheScriptsAreReadyAreDeliveredInOrderOnceTheyAre) {
  game->startup("127.0.0.1", 0);
  // A real refusal from the login connection's connect thread...
  ASSERT_TRUE(game->_loginConnection->connect("127.0.0.1", Net::testing::ClosedPort()));
  // update() has to run inside the wait, as it is what moves the code from the queue into the
  // list. The scripts are not ready, so the code then stays there and the size can be checked.
  ASSERT_TRUE(Eventually([&] {
    game->update();
    return game->_errorLoginServerCodes->size() == 1;
  }));
  // ...then three more from another thread, and codes for the other two lists.
  ThreadManager::GetInstance().StartThread([this](std::stop_token) {
    // Login codes are mixed with game and chat codes on purpose: each list must keep its own order
    // whatever is posted in between.
    game->onLoginTCPConnectError(TCPCONNECT_ERROR::CONNECT_FAIL);
    game->onLoginTCPConnectError(TCPCONNECT_ERROR::RECV_ERROR);
    game->onGameTCPConnectError(TCPCONNECT_ERROR::SEND_ERROR);
    game->onChatTCPConnectError(TCPCONNECT_ERROR::SERVER_DISCONNECT);
    game->onLoginTCPConnectError(TCPCONNECT_ERROR::SERVER_DISCONNECT);
  }).reset();  // joins
  game->OnConnectGameServerSucceed(Varlin::Q9::TCPCONNECT_HINT::CONNECT_GAME_SUCCEED);
  for (int i = 0; i < 3; ++i) game->update();  // not ready: neither delivered nor dropped
  // 4 is the refused connect; 0, 3 and 1 are the CONNECT_FAIL, RECV_ERROR and SERVER_DISCONNECT
  // posted afterwards. Repeated updates append to the list and do not replace it.
  EXPECT_EQ(*game->_errorLoginServerCodes, (std::vector<int32_t>{4, 0, 3, 1}));
  EXPECT_EQ(*game->_errorGameServerCodes, (std::vector<int32_t>{2}));
  EXPECT_EQ(*game->_errorChatServerCodes, (std::vector<int32_t>{1}));
  EXPECT_EQ(*game->_hintGameServerCodes, (std::vector<int32_t>{1}));

  StartScripts();
  game->update();
  // The order is that of the steps in update(), not of arrival: the login codes came first but are
  // delivered last. The chat code is missing because the script side defines no function for it.
  EXPECT_EQ(Seen(), "hint:1|game:2|login:4,0,3,1");
  for (const auto& list : {game->_hintGameServerCodes, game->_errorGameServerCodes, game->_errorLoginServerCodes,
                           game->_errorChatServerCodes}) {
    EXPECT_TRUE(list->empty());  // the chat codes went without a script function, and nothing failed
  }
  // A second update must add nothing, which shows that the lists were emptied after delivery.
  game->update();
  EXPECT_EQ(Seen(), "hint:1|game:2|login:4,0,3,1");
}

TEST_F(HxGameTest, AFailingStepEndsTheFrameAndTheNextFrameRunsEveryStep) {
  StartScripts();
  auto ticks = std::make_shared<Ticks>();
  UpdateManager::Instance().AddUpdateComponent(ticks, UPDATE_SPACE::NONE);
  // Lets some time pass before the failing update, so that a delta wrongly counted from the start
  // would differ clearly from the two frames expected below.
  world().RunFrames(3);
  Lua().DoString("FailHint = true");
  game->OnConnectGameServerSucceed(Varlin::Q9::TCPCONNECT_HINT::CONNECT_LOGIN_SUCCEED);
  game->onLoginTCPConnectError(TCPCONNECT_ERROR::CONNECT_FAIL);

  // The hint step throws, so of the steps after it none runs: no login delivery and no scheduler
  // tick.
  game->update();
  EXPECT_TRUE(hx::testing::Logged("update() : hint script failed"));
  EXPECT_EQ(Seen(), "");
  EXPECT_EQ(*game->_hintGameServerCodes, (std::vector<int32_t>{0})) << "kept for the next frame";
  EXPECT_TRUE(game->_errorLoginServerCodes->empty()) << "its step did not run: the code still waits in its queue";
  EXPECT_TRUE(ticks->realDeltas.empty()) << "the scheduler tick comes after the failing step";

  Lua().DoString("FailHint = false");
  // Two frames of 1/60 second make about 0.0333. Had the failed update not stored its time, the
  // three earlier frames would count as well and give at least 0.083.
  world().RunFrames(2);
  game->update();
  // The hint kept in its list and the login code still in its queue both arrive in this one
  // update, once each.
  EXPECT_EQ(Seen(), "hint:0|login:0");
  ASSERT_EQ(ticks->realDeltas.size(), 1u);
  // realTime was taken by the failed update too: this delta is the two frames since then.
  EXPECT_NEAR(ticks->realDeltas[0], 2.0f / 60.0f, 1e-4f);
}

// The scripts are not started here: the scheduler tick does not depend on them. realTime is still
// 0 at the first update, so the delta equals the full running time.
TEST_F(HxGameTest, TheFirstRealTimeDeltaIsTheTimeSinceStart) {
  auto ticks = std::make_shared<Ticks>();
  UpdateManager::Instance().AddUpdateComponent(ticks, UPDATE_SPACE::NONE);
  world().RunFrames(30);
  game->update();
  ASSERT_EQ(ticks->realDeltas.size(), 1u);
  EXPECT_FLOAT_EQ(ticks->realDeltas[0], static_cast<float>(world().realtimeSinceStartup()));
  EXPECT_FLOAT_EQ(game->realTime, static_cast<float>(world().realtimeSinceStartup()));
}

TEST_F(HxGameTest, TheBackKeyReachesTheScriptsOnlyAfterTheLoginHandOverOnAndroidAndTheEditor) {
  StartScripts();
  // Created through the world so that it is a live engine object; mainWenkBehaviour() throws for
  // one that is not alive.
  auto entry = world().CreateObject("HxGameEntry")->AddComponent<Entry>();
  game->set_mainWenkBehaviour(entry);
  EXPECT_EQ(CommonsTaskHosts::MainBehaviour(), entry);
  struct Case {
    engine::RuntimePlatform platform;
    bool handedOver;
    bool escDown;
    bool called;
  };
  // The first two rows meet every condition. Each later row differs from the Android one in a
  // single condition, so a wrong result points at the check responsible.
  const Case cases[] = {
      {engine::RuntimePlatform::Android, true, true, true},
      {engine::RuntimePlatform::WindowsEditor, true, true, true},
      {engine::RuntimePlatform::Android, false, true, false},
      {engine::RuntimePlatform::Android, true, false, false},
      {engine::RuntimePlatform::LinuxPlayer, true, true, false},
      {engine::RuntimePlatform::IPhonePlayer, true, true, false},
  };
  for (const Case& c : cases) {
    world().Step();  // a new frame: no key went down yet
    app().set_platform(c.platform);
    entry->handedOver = c.handedOver;
    if (c.escDown) world().input().SetKey(engine::KeyCode::Escape, true);
    // Emptied for each case, so an "esc" from an earlier row cannot count for this one.
    Lua().DoString("Seen = {}");
    game->update();
    // Released after the update so that the next case's SetKey is a fresh press, which is what
    // GetKeyDown reports.
    world().input().SetKey(engine::KeyCode::Escape, false);
    EXPECT_EQ(Seen(), c.called ? "esc" : "") << static_cast<int>(c.platform) << " " << c.handedOver << c.escDown;
  }

  // The entry gone: the back key fails the frame's update with the property's text.
  world().Step();
  // The last case left the platform at IPhonePlayer, where the key step returns before it looks at
  // the entry. The game object still holds its pointer after the destroy, so it is the Alive test
  // that makes the step throw.
  app().set_platform(engine::RuntimePlatform::Android);
  world().DestroyImmediate(entry);
  world().input().SetKey(engine::KeyCode::Escape, true);
  game->update();
  EXPECT_TRUE(hx::testing::Logged("update() : mainWenkBehaviour Invalid !"));
}

// The game connection is never opened here, so Destroy() also has to cope with closing an idle
// one.
TEST_F(HxGameTest, DestroyClosesTheConnectionsStopsTheSchedulerThreadAndDisposesOfTheScripts) {
  StartScripts();
  ProtocolTestServer login, chat;
  game->startup("127.0.0.1", login.port());
  Connect(*game->_loginConnection, login);
  Connect(*game->_chatConnection, chat);
  game->Destroy();
  for (const auto& c : {game->_loginConnection, game->_chatConnection}) {
    EXPECT_EQ(c->state(), CONNECTION_STATE::DISCONNECTED);
  }
  EXPECT_TRUE(login.WaitForClientClose());
  EXPECT_TRUE(chat.WaitForClientClose());
  // Cleared by Destroy() itself; no update has run since then.
  EXPECT_FALSE(UpdateManager::Instance().updateFlag.load());
  EXPECT_FALSE(LuaManager::inited);
  EXPECT_EQ(LuaManager::Instance().LuaState(), nullptr);
  // The object stays; later updates run with nothing to call.
  EXPECT_EQ(HxGame::_globalInstance(), game);
  game->onLoginTCPConnectError(TCPCONNECT_ERROR::CONNECT_FAIL);
  game->update();
  // The code was moved from the queue to its list but not delivered, because the scripts are no
  // longer ready. That it got there also shows that the steps before it, network pump included,
  // ran without throwing on closed connections.
  EXPECT_EQ(*game->_errorLoginServerCodes, (std::vector<int32_t>{0}));
}

}  // namespace
