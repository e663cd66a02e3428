/*
 * Turns the command line into a ServerOptions, or throws std::invalid_argument, which main prints
 * with the usage text before it exits with 2. Parse reads the mode first, because the mode decides
 * which options are accepted, then the option and value pairs, and checks last that the required
 * paths are there. Port and Role convert single values and name the option in their message.
 */
#include "server_options.h"

#include <optional>
#include <stdexcept>

#include "engine/text/decimal.h"

namespace demo {
namespace {

int Port(const std::string& option, const std::string& text) {
  const std::optional<int> value = engine::ParseDecimal<int>(text, "");
  // Text that is not a number and numbers out of range get the same message: 65535 passes, 65536
  // does not, and 0 asks for a free port.
  if (!value || *value < 0 || *value > 65535) {
    throw std::invalid_argument(option + ": '" + text + "' is not a port number (0 to 65535)");
  }
  return *value;
}

ServerRole Role(const std::string& option, const std::string& text) {
  for (const ServerRole role : {ServerRole::Login, ServerRole::Game, ServerRole::Chat}) {
    if (text == NameOf(role)) return role;
  }
  throw std::invalid_argument(option + ": '" + text + "' is not a server (login, game or chat)");
}

}  // namespace

const char* ServerOptions::Usage() {
  return "usage: demo-server certs --work DIR --settings FILE\n"
         "       demo-server run --work DIR --settings FILE --config FILE [--update-port N]\n"
         "                       [--platform-port N] [--login-port N] [--game-port N] [--chat-port N]\n"
         "                       [--silent login|game|chat]\n";
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& args) {
  if (args.empty()) throw std::invalid_argument("no mode given (certs or run)");
  ServerOptions options;
  // Help is recognised as the first argument only and returns before the checks for required
  // options, so it works alone.
  if (args[0] == "--help" || args[0] == "-h") {
    options.help = true;
    return options;
  }
  if (args[0] == "certs") {
    options.mode = Mode::Certificates;
  } else if (args[0] != "run") {
    // "run" needs no assignment, as it is the default mode.
    throw std::invalid_argument("unknown mode '" + args[0] + "'");
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw std::invalid_argument(option + ": a value is missing");
    // Steps over the value, so the loop moves two arguments at a time. The value is taken as it
    // stands, even if it looks like an option, and a repeated option keeps its last value.
    const std::string& value = args[++i];
    if (option == "--work") options.work = value;
    else if (option == "--settings") options.settings = value;
    else if (option == "--config" && options.mode == Mode::Run) options.config = value;
    else if (option == "--update-port" && options.mode == Mode::Run) options.updatePort = Port(option, value);
    else if (option == "--platform-port" && options.mode == Mode::Run) options.platformPort = Port(option, value);
    else if (option == "--login-port" && options.mode == Mode::Run) options.loginPort = Port(option, value);
    else if (option == "--game-port" && options.mode == Mode::Run) options.gamePort = Port(option, value);
    else if (option == "--chat-port" && options.mode == Mode::Run) options.chatPort = Port(option, value);
    else if (option == "--silent" && options.mode == Mode::Run) options.silent = Role(option, value);
    else throw std::invalid_argument("unknown option '" + option + "'");
  }
  // Checked after the loop, since options may come in any order.
  if (options.work.empty()) throw std::invalid_argument("--work is required");
  if (options.settings.empty()) throw std::invalid_argument("--settings is required");
  if (options.mode == Mode::Run && options.config.empty()) throw std::invalid_argument("--config is required");
  return options;
}

}  // namespace demo
