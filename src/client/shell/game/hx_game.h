#pragma once
// The global game object: owns the login, game and chat connections, the lists through which their
// events reach the scripts, and the per-frame update (back key, hints, network pump, error codes,
// interval scheduler).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/gmsg_process.h"
#include "client/net/gtcp_connection_client.h"
#include "client/net/gtcp_message_queue.h"
#include "client/net/lua_messages.h"
#include "client/net/net_enums.h"
#include "engine/core/component.h"
#include "luabind/function_handle.h"

namespace Varlin::Q9 {

class PendingGameCodes;

// What the game object reads of the entry component: whether the login screen has been handed over.
class HxGameEntryState {
 public:
  virtual ~HxGameEntryState() = default;
  virtual bool IsOpenLoginRunned() const = 0;
};

class HxGame : public Net::GMsgProcess {
 public:
  using CodeList = std::shared_ptr<std::vector<int32_t>>;

  // Made with its connections on first use (on the main thread, before any connection exists).
  static std::shared_ptr<HxGame> _globalInstance();
  static void ResetStatics();

  HxGame();
  ~HxGame() override;
  HxGame(const HxGame&) = delete;
  HxGame& operator=(const HxGame&) = delete;

  float realTime = 0;
  std::shared_ptr<Net::GTCPConnectionClient> _loginConnection;
  std::shared_ptr<Net::GTCPConnectionClient> _gameConnection;
  std::shared_ptr<Net::GTCPConnectionClient> _chatConnection;
  // Main thread only; the scripts read them (live) while their delivery function runs.
  CodeList _hintGameServerCodes = std::make_shared<std::vector<int32_t>>();
  CodeList _errorGameServerCodes = std::make_shared<std::vector<int32_t>>();
  CodeList _errorLoginServerCodes = std::make_shared<std::vector<int32_t>>();
  CodeList _errorChatServerCodes = std::make_shared<std::vector<int32_t>>();
  // Reused by the pump for both networks.
  Net::MessageList receivemessages;
  std::string machine_Id_Raw;
  std::string machine_id_md5_raw;
  Net::ByteArray machine_Id;
  luabind::LuaFunction keyBoardLuaFunc;
  luabind::LuaFunction UpdateHintCodeFunction;
  luabind::LuaFunction UpdateGameErrorCodeFunction;
  luabind::LuaFunction UpdateLoginErrorCodeFunction;
  luabind::LuaFunction UpdateChatErrorCodeFunction;

  // Throws "mainWenkBehaviour Invalid !" once the entry is gone.
  std::shared_ptr<engine::WenkBehaviour> mainWenkBehaviour() const;
  // Also becomes the main component of Commons.
  void set_mainWenkBehaviour(std::shared_ptr<engine::WenkBehaviour> entry);
  bool IsMainWenkBehaviour(const engine::WenkBehaviour* behaviour) const { return _mainWenkBehaviour.get() == behaviour; }

  // Attaches the connections to their networks; opens nothing.
  void startup(const std::string& ip, int32_t port);
  void update();
  void Destroy();

  // Closes the login and game connections (NETERROR); chat stays open and the code is unused.
  void OnNetError(int32_t code);
  void OnConnectGameServerFail() { OnNetError(0); }
  void OnDisconnectServer() { OnNetError(0); }
  void OnConnectChatServerFail() { OnNetError(0); }
  void OnDisconnectChatServer() { OnNetError(0); }

  // Producers, any thread: they only queue.
  void OnConnectGameServerSucceed(TCPCONNECT_HINT eConnectType);
  void onGameTCPConnectError(Net::TCPCONNECT_ERROR code);
  void onLoginTCPConnectError(Net::TCPCONNECT_ERROR code);
  void onChatTCPConnectError(Net::TCPCONNECT_ERROR code);

  bool IsServerConnecting() const { return IsLoginServerConnect() || IsGameServerConnect(); }
  bool IsGameServerConnect() const { return Connected(_gameConnection); }
  bool IsLoginServerConnect() const { return Connected(_loginConnection); }
  bool IsChatServerConnect() const { return Connected(_chatConnection); }

  // The per-frame steps (frame delta, fixed-step delta, real-time delta; only the pump uses the first).
  void UpdateKeyBoard(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void UpdateHintCode(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void UpdateNetwork(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void UpdateGameErrorCode(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void UpdateLoginErrorCode(float deltaTime, float fixedDeltaTime, float realDeltaTime);
  void UpdateChatErrorCode(float deltaTime, float fixedDeltaTime, float realDeltaTime);

 private:
  static inline std::shared_ptr<HxGame> _instance;

  static bool Connected(const std::shared_ptr<Net::GTCPConnectionClient>& connection) {
    return connection && connection->state() == Net::CONNECTION_STATE::CONNECTED;
  }
  static void Close(const std::shared_ptr<Net::GTCPConnectionClient>& connection, Net::DISCONNECT_ACTION reason);
  // Once the scripts are ready: the list to the script global (looked up again when its handle died),
  // then emptied; a missing global only empties it.
  static void Deliver(std::vector<int32_t>& list, luabind::LuaFunction& cached, const char* name);

  // Shared with the connections, which post to it from their own threads.
  std::shared_ptr<PendingGameCodes> pending_;
  std::shared_ptr<engine::WenkBehaviour> _mainWenkBehaviour;
};

}  // namespace Varlin::Q9
