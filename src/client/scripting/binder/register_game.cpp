// What the scripts reach of the game object. Codes cross as plain integers.

#include "client/scripting/binder/register_game.h"

#include <memory>

#include "client/shell/game/hx_game.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using Varlin::Q9::HxGame;

// Stands in for the member of the same name, which takes an enum where the script has a number.
// The cast does not test whether the number names an enumerator, so the game receives whatever
// value the script passed.
void OnConnectGameServerSucceed(std::shared_ptr<HxGame> game, int32_t hint) {
  game->OnConnectGameServerSucceed(static_cast<Varlin::Q9::TCPCONNECT_HINT>(hint));
}
// The three error wrappers cast to the same Net::TCPCONNECT_ERROR. The code alone does not say
// which connection failed; that is carried by the function the script chooses to call.
void onGameTCPConnectError(std::shared_ptr<HxGame> game, int32_t code) {
  game->onGameTCPConnectError(static_cast<Net::TCPCONNECT_ERROR>(code));
}
void onLoginTCPConnectError(std::shared_ptr<HxGame> game, int32_t code) {
  game->onLoginTCPConnectError(static_cast<Net::TCPCONNECT_ERROR>(code));
}
void onChatTCPConnectError(std::shared_ptr<HxGame> game, int32_t code) {
  game->onChatTCPConnectError(static_cast<Net::TCPCONNECT_ERROR>(code));
}

}  // namespace

// The four code-taking entries bind the free functions above, not the members: an unqualified
// &onGameTCPConnectError finds the wrapper, while &HxGame::onGameTCPConnectError would bind the
// form that takes the enum. The wrapper's first parameter is the game itself, so a script passes
// only the number after it.
void RegisterGame(luabind::Registrar& r) {
  // Net::GMsgProcess, the base named here, gets its own init and release entries in RegisterNet.
  // The three connections, machine_Id and mainWenkBehaviour use the nullable form of binding,
  // unlike the code tables, and mainWenkBehaviour is written through its setter.
  r.BeginClass<HxGame, Net::GMsgProcess>("HxGame")
      .Constructor<HxGame>()
      .ReadOnly<&HxGame::_globalInstance>("_globalInstance")
      .Function<&HxGame::startup>("startup")
      .Function<&HxGame::Destroy>("Destroy")
      .Function<&HxGame::update>("update")
      .Function<&HxGame::OnNetError>("OnNetError")
      .Function<&OnConnectGameServerSucceed>("OnConnectGameServerSucceed")
      .Function<&onGameTCPConnectError>("onGameTCPConnectError")
      .Function<&onLoginTCPConnectError>("onLoginTCPConnectError")
      .Function<&onChatTCPConnectError>("onChatTCPConnectError")
      .Function<&HxGame::IsServerConnecting>("IsServerConnecting")
      .Function<&HxGame::IsGameServerConnect>("IsGameServerConnect")
      .Function<&HxGame::IsLoginServerConnect>("IsLoginServerConnect")
      .Function<&HxGame::IsChatServerConnect>("IsChatServerConnect")
      .NullableVariable<&HxGame::_loginConnection>("_loginConnection")
      .NullableVariable<&HxGame::_gameConnection>("_gameConnection")
      .NullableVariable<&HxGame::_chatConnection>("_chatConnection")
      .Variable<&HxGame::_hintGameServerCodes>("_hintGameServerCodes")
      .Variable<&HxGame::_errorGameServerCodes>("_errorGameServerCodes")
      .Variable<&HxGame::_errorLoginServerCodes>("_errorLoginServerCodes")
      .Variable<&HxGame::_errorChatServerCodes>("_errorChatServerCodes")
      .Variable<&HxGame::machine_Id_Raw>("machine_Id_Raw")
      .Variable<&HxGame::machine_id_md5_raw>("machine_id_md5_raw")
      .NullableVariable<&HxGame::machine_Id>("machine_Id")
      .NullableVariable<&HxGame::mainWenkBehaviour, &HxGame::set_mainWenkBehaviour>("mainWenkBehaviour")
      .EndClass();
}

}  // namespace binder
