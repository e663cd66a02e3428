// The network classes of module "Net" and the game's networks of "Varlin.Q9".

#include <memory>
#include <stdexcept>

#include "client/net/game_networks.h"
#include "client/net/gmsg_process.h"
#include "client/net/gtcp_connection.h"
#include "client/net/gtcp_connection_client.h"
#include "client/net/gtcp_message.h"
#include "client/net/gtcp_network.h"
#include "client/net/lua_messages.h"
#include "client/net/net_enums.h"
#include "client/scripting/binder/lua_binder.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using Net::ByteArray;
using Net::GTCPConnection;
using Net::GTCPConnectionClient;
using Net::GTCPMessage;
using Net::GTCPNetwork;
using Net::MessageList;
using Net::MessagePtr;
using SharedList = std::shared_ptr<MessageList>;

// Streams are byte arrays the script holds: reading takes the array, writing appends to it in place.
MessagePtr ReadFromStream(GTCPMessage* self, const ByteArray& stream) {
  // The array is a pointer that may be null, and it is dereferenced on the next line. Throwing
  // first turns a missing stream into an error that names the call.
  if (!stream) throw std::invalid_argument("readFromStream: no stream");
  // The call yields a message pointer, and that pointer is the script's result; the self parameter
  // is the message the method was called on.
  return self->readFromStream(*stream);
}
// The script's array is passed on by reference, not copied, which is how the bytes appended here
// become visible to the script afterwards.
void WriteToStream(GTCPMessage* self, const ByteArray& stream) {
  if (!stream) throw std::invalid_argument("writeToStream: no stream");
  self->writeToStream(*stream);
}

// Message lists cross as live lists: a result is a new list, a list argument is filled in place.
SharedList AsShared(std::optional<MessageList> list) {
  // Keeps "no list" apart from "an empty list": an empty optional becomes a null pointer, while a
  // list with no messages becomes a pointer to an empty list. The move hands the messages over
  // without copying the container.
  return list ? std::make_shared<MessageList>(std::move(*list)) : nullptr;
}
// Returns a reference into the list the script holds, so the callee fills that very object. The
// reference is good only while the shared pointer lives, which the callers ensure by using it
// within a single call.
MessageList& Filled(const SharedList& list) {
  if (!list) throw std::invalid_argument("a message list is required");
  return *list;
}
// Bound as "getAllReceivedMessages", which differs from the filling form "GetAllReceivedMessages"
// only in its first letter. This one takes no list and may give null; the other requires a list
// and returns nothing.
SharedList AllReceived(GTCPConnection* self) { return AsShared(self->getAllReceivedMessages()); }
void AllReceivedInto(GTCPConnection* self, const SharedList& list) { self->GetAllReceivedMessages(Filled(list)); }
// The sending side follows the same pairing: the lower-case name returns a new list, the
// upper-case one fills the list it is given.
SharedList AllSend(GTCPConnection* self) { return AsShared(self->getAllSendMessages()); }
void AllSendInto(GTCPConnection* self, const SharedList& list) { self->GetAllSendMessages(Filled(list)); }

// connect is overloaded, so its bare address would be ambiguous. Each wrapper fixes one form, and
// both are bound under "connect", told apart by the presence of an address and port.
bool ConnectionConnect(GTCPConnection* self) { return self->connect(); }
bool ConnectionConnectTo(GTCPConnection* self, const std::string& ip, int32_t port) { return self->connect(ip, port); }
// The client class has its own pair, so that the call is made through GTCPConnectionClient and
// finds that class's connect forms.
bool ClientConnect(GTCPConnectionClient* self) { return self->connect(); }
bool ClientConnectTo(GTCPConnectionClient* self, const std::string& ip, int32_t port) {
  return self->connect(ip, port);
}

bool NetworkConnect(GTCPNetwork* self) { return self->connect(); }
bool NetworkConnectTo(GTCPNetwork* self, const std::string& ip, int32_t port) { return self->connect(ip, port); }
// Bound as "ProcessMessage", beside a separate "processMessage" that is bound straight to the
// member. Filled rejects a missing list before the network is touched.
void NetworkProcess(GTCPNetwork* self, const SharedList& list) { self->ProcessMessage(Filled(list)); }
// The buffer is taken by value and moved on, so this wrapper keeps no reference to it. It makes no
// null test either; a null buffer reaches sendMessage as it is.
void NetworkSend(GTCPNetwork* self, uint16_t msgID, uint16_t msgCID, ByteArray buffer) {
  self->sendMessage(msgID, msgCID, std::move(buffer));
}
// The connection a script hands over is one of the registered connection classes.
void NetworkSetConnection(GTCPNetwork* self, std::shared_ptr<GTCPConnection> connection) {
  // The binding marks position 2 with NilAt. The network itself is position 1, so the mark falls
  // on the connection, and a null one is passed through here without a check.
  self->setConnection(std::move(connection));
}
// The result is typed as the interface, while the setter above accepts only a GTCPConnection.
std::shared_ptr<Net::ITCPConnection> NetworkGetConnection(GTCPNetwork* self) { return self->getConnection(); }

void ProcessInit(Net::GMsgProcess* self, std::shared_ptr<GTCPNetwork> network) { self->init(std::move(network)); }

// One body for the game and chat networks. Because N is the concrete class, the call resolves to
// the sendMessage that class offers, where NetworkSend goes through GTCPNetwork.
template <typename N>
void BodySend(N* self, uint16_t msgID, uint16_t msgCID, ByteArray buffer) {
  self->sendMessage(msgID, msgCID, std::move(buffer));
}

}  // namespace

// Two derived classes are registered ahead of their bases: GTCPConnectionClient before
// GTCPConnection, and LuaMessageRecv before GTCPMessage. At those points the base is known only as
// a C++ type, its own entry following further down.
void RegisterNet(luabind::Registrar& r) {
  r.BeginClass<GTCPConnectionClient, GTCPConnection>("GTCPConnectionClient")
      .Function<&ClientConnect>("connect")
      .Function<&ClientConnectTo>("connect")
      .Function<&GTCPConnectionClient::disconnect>("disconnect")
      .Function<&GTCPConnectionClient::forceDisconnect>("forceDisconnect")
      .Function<&GTCPConnectionClient::messageProcess>("messageProcess")
      .Function<&GTCPConnectionClient::update>("update")
      .Constructor<GTCPConnectionClient>()
      .Variable<&GTCPConnectionClient::ip>("ip")
      .Variable<&GTCPConnectionClient::port>("port")
      .ReadOnly<&GTCPConnectionClient::state>("state")
      .EndClass();

  // Binds the same two stream wrappers as GTCPMessage does below; they take a GTCPMessage pointer,
  // which also fits this derived class. Of the two message classes only this one has a constructor
  // entry, so it is the one scripts can create here.
  r.BeginClass<Net::LuaMessageRecv, GTCPMessage>("LuaMessageRecv")
      .Function<&ReadFromStream>("readFromStream")
      .Function<&WriteToStream>("writeToStream")
      .Constructor<Net::LuaMessageRecv>()
      .NullableVariable<&Net::LuaMessageRecv::buffer>("buffer")
      .EndClass();

  r.BeginClass<GTCPConnection>("GTCPConnection")
      .Function<&ConnectionConnect>("connect")
      .Function<&ConnectionConnectTo>("connect")
      .Function<&GTCPConnection::disconnect>("disconnect")
      .Function<&GTCPConnection::reconnect>("reconnect")
      .Function<&GTCPConnection::getReceivedMessage>("getReceivedMessage")
      .Function<&AllReceived>("getAllReceivedMessages")
      .Function<&AllReceivedInto>("GetAllReceivedMessages")
      .Function<&GTCPConnection::getSendMessage>("getSendMessage")
      .Function<&AllSend>("getAllSendMessages")
      .Function<&AllSendInto>("GetAllSendMessages")
      .Function<&GTCPConnection::onReceiveMessage>("onReceiveMessage")
      .Function<&GTCPConnection::sendMessage>("sendMessage")
      .Constructor<GTCPConnection>()
      .NullableVariable<&GTCPConnection::messageFactory, &GTCPConnection::set_messageFactory>("messageFactory")
      .EndClass();

  // No constructor is registered for the network class. The two networks derived from it, bound
  // further down, offer GetInstance instead.
  r.BeginClass<GTCPNetwork>("GTCPNetwork")
      .Function<&NetworkConnect>("connect")
      .Function<&NetworkConnectTo>("connect")
      .Function<&GTCPNetwork::processMessage>("processMessage")
      .Function<&NetworkProcess>("ProcessMessage")
      .Function<&GTCPNetwork::clearAllReceivedMessages>("clearAllReceivedMessages")
      .Function<&GTCPNetwork::regMsgProcess>("regMsgProcess")
      .Function<&GTCPNetwork::regMsgcProcess>("regMsgcProcess")
      .Function<&GTCPNetwork::unregMsgProcess>("unregMsgProcess")
      .Function<&GTCPNetwork::unregMsgcProcess>("unregMsgcProcess")
      .Function<&NetworkSend>("sendMessage")
      .Function<&NetworkSetConnection, luabind::NilAt<2>>("setConnection")
      .Function<&NetworkGetConnection>("getConnection")
      .Function<&GTCPNetwork::ResetTotkenID>("ResetTotkenID")
      .Function<&GTCPNetwork::stop>("stop")
      .ReadOnly<&GTCPNetwork::messageFactoryInterface>("messageFactoryInterface")
      .ReadOnly<&GTCPNetwork::messageProcessManager>("messageProcessManager")
      .EndClass();

  r.BeginClass<Net::GMsgProcess>("GMsgProcess")
      .Function<&ProcessInit>("init")
      .Function<&Net::GMsgProcess::release>("release")
      .Constructor<Net::GMsgProcess>()
      .EndClass();

  // TokenID, msgId, msgcId and msgKey are bound as getter and setter pairs, so a script's
  // assignment runs the setter and does not write a field directly.
  r.BeginClass<GTCPMessage>("GTCPMessage")
      .Function<&ReadFromStream>("readFromStream")
      .Function<&WriteToStream>("writeToStream")
      .Function<&GTCPMessage::isKeepAliveMessage>("isKeepAliveMessage")
      .Variable<&GTCPMessage::TokenID, &GTCPMessage::set_TokenID>("TokenID")
      .Variable<&GTCPMessage::msgId, &GTCPMessage::set_msgId>("msgId")
      .Variable<&GTCPMessage::msgcId, &GTCPMessage::set_msgcId>("msgcId")
      .Variable<&GTCPMessage::msgKey, &GTCPMessage::set_msgKey>("msgKey")
      .EndClass();

  r.DelegateFactory<void(MessagePtr)>("OnMsgProcess");
}

// Names GTCPNetwork as its base, whose entries RegisterNet makes, and binds "sendMessage" again
// with the wrapper for this class.
void RegisterGGameNetwork(luabind::Registrar& r) {
  using Varlin::Q9::GGameNetwork;
  r.BeginClass<GGameNetwork, GTCPNetwork>("GGameNetwork")
      .Function<&GGameNetwork::GetInstance>("GetInstance")
      .Function<&BodySend<GGameNetwork>>("sendMessage")
      .EndClass();
}

// Mirrors the game network's registration; a change to how one of them sends usually belongs in
// BodySend, which serves both.
void RegisterCChatServerNetwork(luabind::Registrar& r) {
  using Varlin::Q9::CChatServerNetwork;
  r.BeginClass<CChatServerNetwork, GTCPNetwork>("CChatServerNetwork")
      .Function<&CChatServerNetwork::GetInstance>("GetInstance")
      .Function<&BodySend<CChatServerNetwork>>("sendMessage")
      .EndClass();
}

void RegisterDisconnectAction(luabind::Registrar& r) {
  using A = Net::DISCONNECT_ACTION;
  // The values come from the C++ enumerators, so renumbering the enum needs no edit here, but a
  // new enumerator stays unknown to scripts until it gets a line.
  r.BeginEnum<A>("DISCONNECT_ACTION")
      .EnumValue("LOCAL", A::LOCAL)
      .EnumValue("NETERROR", A::NETERROR)
      .EnumValue("APPEXIT", A::APPEXIT)
      .EndEnum();
}

void RegisterConnectionState(luabind::Registrar& r) {
  using S = Net::CONNECTION_STATE;
  r.BeginEnum<S>("CONNECTION_STATE")
      .EnumValue("NOTHING", S::NOTHING)
      .EnumValue("CONNECTING", S::CONNECTING)
      .EnumValue("CONNECTED", S::CONNECTED)
      .EnumValue("CONNECTFAIL", S::CONNECTFAIL)
      .EnumValue("DISCONNECTED", S::DISCONNECTED)
      .EndEnum();
}

}  // namespace binder
