// demo-server: the demo's platform API and its login, game and chat servers on loopback, until SIGTERM
// or SIGINT. See server_options.h for the command line. Exit codes: 0 after a clean stop, 2 for a bad
// command line, 3 when a port cannot be had, 1 for any other failure.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <pthread.h>

#include "demo_servers.h"
#include "server_options.h"

namespace {

// Blocks the stop signals in every thread (the servers' threads inherit the mask) and returns them, so
// the main thread alone receives them through sigwait.
sigset_t BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

int RunServers(const demo::ServerOptions& options, const sigset_t& stopSignals) {
  demo::DemoServers servers(options);
  demo::ListeningPorts ports;
  try {
    ports = servers.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo-server: %s\n", e.what());
    return 3;
  }
  std::printf("demo-server: platform API 127.0.0.1:%d, login %d, game %d, chat %d\n", ports.platform, ports.login,
              ports.game, ports.chat);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  servers.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const sigset_t stopSignals = BlockStopSignals();
  demo::ServerOptions options;
  try {
    options = demo::ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo-server: %s\n%s", e.what(), demo::ServerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(demo::ServerOptions::Usage(), stdout);
    return 0;
  }
  try {
    if (options.mode == demo::ServerOptions::Mode::Certificates) {
      const auto paths = demo::DemoServers::EnsureCertificates(options);
      std::printf("%s\n%s\n%s\n", paths.caCertificate.c_str(), paths.serverCertificate.c_str(),
                  paths.serverKey.c_str());
      return 0;
    }
    return RunServers(options, stopSignals);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo-server: %s\n", e.what());
    return 1;
  }
}
