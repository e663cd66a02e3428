/*
 * Passes connection events on to a game object that may already be gone. An override runs the base
 * class's handling first, then writes its log line if it has one, and last looks up the sink and
 * posts the code for its own server. Disconnects are logged at most and post nothing. The weak
 * sink reference is guarded by a mutex because events and set_codeSink may run on different
 * threads.
 */
#include "client/net/connection_handlers.h"

#include <string>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"

using TemplatePlugins::Log::LogManager;

namespace Varlin::Q9 {

namespace {

// The text is an argument of "{0}", so braces inside it are not read as format fields.
void Info(const std::string& text) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("{0}", text);
}

}  // namespace

void HandledConnection::set_codeSink(std::weak_ptr<GameCodeSink> sink) {
  std::lock_guard lock(sinkMutex_);
  sink_ = std::move(sink);
}

// The strong reference keeps the sink alive until the caller's post returns, and the post runs
// after the lock is released. Null when no sink was set or it has been destroyed.
std::shared_ptr<GameCodeSink> HandledConnection::codeSink() const {
  std::lock_guard lock(sinkMutex_);
  return sink_.lock();
}

void HandleLoginConnection::onConnect() {
  GTCPConnectionClient::onConnect();
  Info("AnalysisConnection Connected " + endpointIp() + " : " + std::to_string(endpointPort()));
  if (auto sink = codeSink()) sink->OnConnectGameServerSucceed(TCPCONNECT_HINT::CONNECT_LOGIN_SUCCEED);
}

void HandleLoginConnection::onDisconnect() {
  GTCPConnectionClient::onDisconnect();
  Info("AnalysisConnection Disconnected " + endpointIp() + " : " + std::to_string(endpointPort()));
}

void HandleLoginConnection::onTCPConnectError(Net::TCPCONNECT_ERROR code) {
  GTCPConnectionClient::onTCPConnectError(code);
  if (auto sink = codeSink()) sink->onLoginTCPConnectError(code);
}

void HandleGameConnection::onConnect() {
  GTCPConnectionClient::onConnect();
  if (auto sink = codeSink()) sink->OnConnectGameServerSucceed(TCPCONNECT_HINT::CONNECT_GAME_SUCCEED);
}

void HandleGameConnection::onTCPConnectError(Net::TCPCONNECT_ERROR code) {
  GTCPConnectionClient::onTCPConnectError(code);
  if (auto sink = codeSink()) sink->onGameTCPConnectError(code);
}

void HandleChatConnection::onConnect() {
  GTCPConnectionClient::onConnect();
  Info("AnalysisConnection chat Connected " + endpointIp() + " : " + std::to_string(endpointPort()));
  if (auto sink = codeSink()) sink->OnConnectGameServerSucceed(TCPCONNECT_HINT::CONNECT_CHAT_SUCCEED);
}

void HandleChatConnection::onDisconnect() {
  GTCPConnectionClient::onDisconnect();
  Info("AnalysisConnection chat Disconnected " + endpointIp() + " : " + std::to_string(endpointPort()));
}

void HandleChatConnection::onTCPConnectError(Net::TCPCONNECT_ERROR code) {
  GTCPConnectionClient::onTCPConnectError(code);
  if (auto sink = codeSink()) sink->onChatTCPConnectError(code);
}

}  // namespace Varlin::Q9
