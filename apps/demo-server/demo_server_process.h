#pragma once
// Test only: the demo-server executable ("demo-server run") as the run command starts it, with the
// demo's settings and config in a fresh work folder; its output goes to files there, and it is stopped
// (TERM) at the end. Needs HX_DEMO_SERVER (the executable) and HX_SOURCE_DIR.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace demo::testing {

class DemoServerProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // `extra` options follow the demo's own; `openFiles` limits the process's file descriptors.
  explicit DemoServerProcess(std::vector<std::string> extra = {}, std::optional<rlim_t> openFiles = {}) {
    std::random_device random;
    work_ = std::filesystem::temp_directory_path() / ("demo-server-process-" + std::to_string(random()));
    std::filesystem::remove_all(work_);
    std::filesystem::create_directories(work_);
    const std::filesystem::path source = HX_SOURCE_DIR;
    std::vector<std::string> args = {HX_DEMO_SERVER, "run", "--work", work_.string(), "--settings",
                                     (source / "demo/settings/build_settings.json").string(), "--config",
                                     (source / "demo/servers/demo_servers.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (work_ / "stdout.txt").string();
    const std::string err = (work_ / "stderr.txt").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(o, 1);
      ::dup2(e, 2);
      if (openFiles) {
        const rlimit limit{*openFiles, *openFiles};
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~DemoServerProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::filesystem::remove_all(work_);
  }
  DemoServerProcess(const DemoServerProcess&) = delete;
  DemoServerProcess& operator=(const DemoServerProcess&) = delete;

  // Waits until the servers listen (their ready file) or the process ends: the ready file's content
  // (ports, files), or nothing.
  std::optional<nlohmann::json> Ready() {
    const std::filesystem::path ready = work_ / "servers.json";
    for (const auto deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline;) {
      if (std::filesystem::exists(ready)) {
        std::ifstream in(ready);
        return nlohmann::json::parse(in);
      }
      if (Exited()) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  // The exit status once the process ended by itself (waits, bounded); -1 while it runs.
  int WaitForExit() {
    for (const auto deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline && !Exited();) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exited_ ? exitStatus_ : -1;
  }

  std::string Errors() const {
    std::ifstream in(work_ / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The request log, one JSON object a line.
  std::vector<nlohmann::json> Log() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(work_ / "requests.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::filesystem::path work() const { return work_; }
  std::filesystem::path ca() const { return work_ / "certs" / "ca.pem"; }
  std::filesystem::path clientSettings() const { return work_ / "client_settings.json"; }

  // The resident memory of the servers now, in KiB.
  int64_t RssKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    }
    return -1;
  }

 private:
  bool Exited() {
    if (exited_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exited_ = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  std::filesystem::path work_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = -1;
};

}  // namespace demo::testing
