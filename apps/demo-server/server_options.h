#pragma once
// The demo server's command line:
//   demo-server certs --work DIR --settings FILE
//   demo-server run --work DIR --settings FILE --config FILE [--update-port N] [--platform-port N]
//                   [--login-port N] [--game-port N] [--chat-port N] [--silent login|game|chat]
// Ports default to 0 (a free port). A silent server takes every message and answers none (to try a client
// that waits on it). Files go into the work folder: "certs/", "requests.jsonl" (the
// request log), "client_settings.json" (the settings that reach these servers) and "servers.json"
// (written last, once everything listens: the ports and the files).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conversation.h"

namespace demo {

struct ServerOptions {
  enum class Mode { Certificates, Run } mode = Mode::Run;
  std::filesystem::path work;
  std::filesystem::path settings;
  std::filesystem::path config;
  int updatePort = 0;
  int platformPort = 0;
  int loginPort = 0;
  int gamePort = 0;
  int chatPort = 0;
  std::optional<ServerRole> silent;
  bool help = false;

  // Throws std::invalid_argument with a message that names the bad argument.
  static ServerOptions Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace demo
