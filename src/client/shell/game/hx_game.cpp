/*
 * Drives the client one frame at a time and links the three connections to the scripts. Connection
 * threads post hints and error codes to the shared pending_ object; update() moves them into
 * main-thread lists and calls a script function that reads each list. Server messages take another
 * path: startup() gives both networks the ToScripts sink, and UpdateNetwork pumps them through it.
 * startup() must run before messages can flow, while codes may be posted earlier and wait until
 * the scripts are ready.
 */
#include "client/shell/game/hx_game.h"

#include <exception>
#include <stdexcept>

#include "client/net/connection_handlers.h"
#include "client/net/game_networks.h"
#include "client/net/pending_game_codes.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/sink/lua_client_network.h"
#include "client/core/config/platform.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/scheduler/update_manager.h"
#include "engine/app/application.h"
#include "engine/app/system_info.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using TemplatePlugins::Log::LogManager;

namespace Varlin::Q9 {

namespace {

// Sink of both the game and the chat network. The leading number is dropped, so the scripts get
// the message alone.
void ToScripts(int32_t, std::shared_ptr<Net::GTCPMessage> message) { LuaClientNetWork::Process(message); }

// The cached handle, looked up again when empty or dead (the state was rebuilt); empty when missing.
const luabind::LuaFunction& Lookup(luabind::LuaFunction& cached, const char* name) {
  // The reference is to the caller's own handle, so a successful lookup is kept for later frames.
  // With no Lua state the handle stays empty.
  if (!cached) {
    if (auto state = LuaManager::Instance().LuaState()) cached = state->GetFunction(name, false);
  }
  return cached;
}

}  // namespace

// The check and the creation take no lock, so the first call has to be over before other threads
// ask for the object.
std::shared_ptr<HxGame> HxGame::_globalInstance() {
  if (!_instance) _instance = std::make_shared<HxGame>();
  return _instance;
}

// Drops only the static reference: whoever still holds the old object keeps it alive, and the next
// _globalInstance() call builds a new one.
void HxGame::ResetStatics() { _instance.reset(); }

HxGame::HxGame()
    : pending_(std::make_shared<PendingGameCodes>()) {
  // All three connections post into the same pending_ object, which the initializer list has
  // already created at this point.
  _loginConnection = std::make_shared<HandleLoginConnection>(pending_);
  _gameConnection = std::make_shared<HandleGameConnection>(pending_);
  _chatConnection = std::make_shared<HandleChatConnection>(pending_);
}

HxGame::~HxGame() = default;

// Holding the pointer does not keep the engine object alive, so Alive is asked instead of testing
// for null. In a frame the exception ends up in update()'s catch.
std::shared_ptr<engine::WenkBehaviour> HxGame::mainWenkBehaviour() const {
  if (!engine::Alive(_mainWenkBehaviour)) throw std::runtime_error("mainWenkBehaviour Invalid !");
  return _mainWenkBehaviour;
}

// The copy comes before the move; the other way round would leave this object's own pointer empty.
void HxGame::set_mainWenkBehaviour(std::shared_ptr<engine::WenkBehaviour> entry) {
  _mainWenkBehaviour = entry;
  CommonsTaskHosts::set_MainBehaviour(std::move(entry));
}

void HxGame::startup(const std::string& ip, int32_t port) {
  auto game = GGameNetwork::GetInstance();
  _loginConnection->set_messageFactory(game->messageFactoryInterface());
  _gameConnection->set_messageFactory(game->messageFactoryInterface());
  // init runs again below with the chat network's manager, and that later one stays registered.
  init(game->messageProcessManager());

  Platform::PlatformIp = ip;
  Platform::PlatformPort = port;
  Platform::DeviceRecord = engine::World::Current().systemInfo().deviceModel();

  // The game network gets the login connection here. _gameConnection only shares its message
  // factory.
  game->setConnection(_loginConnection);
  game->setMessageSink(ToScripts);

  auto chat = CChatServerNetwork::GetInstance();
  _chatConnection->set_messageFactory(chat->messageFactoryInterface());
  init(chat->messageProcessManager());
  chat->setConnection(_chatConnection);
  chat->setMessageSink(ToScripts);
}

void HxGame::update() {
  engine::World& world = engine::World::Current();
  const float deltaTime = world.time().deltaTime;
  const float fixedDeltaTime = world.time().fixedDeltaTime;
  // realTime is stored before the try block, so a failing frame still uses up its time. It starts
  // at 0, which makes the first delta the whole time since start; after that, 10.0 followed by
  // 10.5 gives 0.5.
  const float previous = realTime;
  realTime = static_cast<float>(world.realtimeSinceStartup());
  const float realDeltaTime = realTime - previous;
  try {
    // Order matters: an error code posted during the network pump can still be delivered in this
    // frame, while a hint posted then waits for the next one, because its step has already run.
    UpdateKeyBoard(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateHintCode(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateNetwork(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateGameErrorCode(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateLoginErrorCode(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateChatErrorCode(deltaTime, fixedDeltaTime, realDeltaTime);
    UpdateManager::Instance().Update(deltaTime, fixedDeltaTime, realDeltaTime);
  } catch (const std::exception& e) {
    // The steps after the failing one wait for the next frame, which runs them all again.
    LogManager::GetInstance().error("update() : {0}", std::string(e.what()));
  }
}

void HxGame::UpdateKeyBoard(float, float, float) {
  if (!LuaManager::inited) return;
  engine::World& world = engine::World::Current();
  const engine::RuntimePlatform platform = world.application().platform();
  if (platform != engine::RuntimePlatform::Android && platform != engine::RuntimePlatform::WindowsEditor) return;
  if (!world.input().GetKeyDown(engine::KeyCode::Escape)) return;
  // The entry is fetched only once the key is down, so a dead entry throws only on such a frame.
  // An entry that does not implement HxGameEntryState casts to null and the key is ignored.
  const auto entry = std::dynamic_pointer_cast<HxGameEntryState>(mainWenkBehaviour());
  if (!entry || !entry->IsOpenLoginRunned()) return;
  Lookup(keyBoardLuaFunc, "HxGameLua.OnESCClicked").Call();
}

// The list is not passed to the script, which reads it through the game object. It must therefore
// stay filled until the call returns.
void HxGame::Deliver(std::vector<int32_t>& list, luabind::LuaFunction& cached, const char* name) {
  if (list.empty() || !LuaManager::inited) return;
  // A script error leaves the list for the next frame, like any failing step.
  Lookup(cached, name).Call();
  list.clear();
}

void HxGame::UpdateHintCode(float, float, float) {
  // Codes leave the shared queue even while the scripts are not ready; they then pile up in the
  // list, in order, until Deliver can hand them over in one call.
  pending_->TakeHints(*_hintGameServerCodes);
  Deliver(*_hintGameServerCodes, UpdateHintCodeFunction, "HxGameLua.UpdateHintCode");
}

void HxGame::UpdateNetwork(float deltaTime, float, float) {
  _loginConnection->update(deltaTime);
  _gameConnection->update(deltaTime);
  // Game messages are processed before chat messages within a frame.
  GGameNetwork::GetInstance()->ProcessMessage(receivemessages);
  _chatConnection->update(deltaTime);
  CChatServerNetwork::GetInstance()->ProcessMessage(receivemessages);
}

void HxGame::UpdateGameErrorCode(float, float, float) {
  pending_->TakeGameErrors(*_errorGameServerCodes);
  Deliver(*_errorGameServerCodes, UpdateGameErrorCodeFunction, "HxGameLua.UpdateGameErrorCode");
}

// If an earlier step throws, this one does not run and its codes stay in pending_, not in the
// list.
void HxGame::UpdateLoginErrorCode(float, float, float) {
  pending_->TakeLoginErrors(*_errorLoginServerCodes);
  Deliver(*_errorLoginServerCodes, UpdateLoginErrorCodeFunction, "HxGameLua.UpdateLoginErrorCode");
}

void HxGame::UpdateChatErrorCode(float, float, float) {
  pending_->TakeChatErrors(*_errorChatServerCodes);
  Deliver(*_errorChatServerCodes, UpdateChatErrorCodeFunction, "HxGameLua.UpdateChatErrorCode");
}

void HxGame::Close(const std::shared_ptr<Net::GTCPConnectionClient>& connection, Net::DISCONNECT_ACTION reason) {
  if (connection) connection->disconnect(reason);
}

// The connections are closed before the script state is cleared. The object itself survives, and
// codes arriving later stay in their lists because the scripts are no longer ready.
void HxGame::Destroy() {
  Close(_loginConnection, Net::DISCONNECT_ACTION::APPEXIT);
  Close(_gameConnection, Net::DISCONNECT_ACTION::APPEXIT);
  Close(_chatConnection, Net::DISCONNECT_ACTION::APPEXIT);
  UpdateManager::Instance().updateFlag.store(false, std::memory_order_release);
  if (LuaManager::HasInstance()) LuaManager::Instance().Clear();
}

void HxGame::OnNetError(int32_t) {
  Close(_loginConnection, Net::DISCONNECT_ACTION::NETERROR);
  Close(_gameConnection, Net::DISCONNECT_ACTION::NETERROR);
}

// These four touch only pending_, never the lists, which belong to the main thread; the update
// steps carry the codes across.
void HxGame::OnConnectGameServerSucceed(TCPCONNECT_HINT eConnectType) { pending_->OnConnectGameServerSucceed(eConnectType); }
void HxGame::onGameTCPConnectError(Net::TCPCONNECT_ERROR code) { pending_->onGameTCPConnectError(code); }
void HxGame::onLoginTCPConnectError(Net::TCPCONNECT_ERROR code) { pending_->onLoginTCPConnectError(code); }
void HxGame::onChatTCPConnectError(Net::TCPCONNECT_ERROR code) { pending_->onChatTCPConnectError(code); }

}  // namespace Varlin::Q9
