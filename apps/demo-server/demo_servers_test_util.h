#pragma once
// Test only: the demo servers in-process on free loopback ports, in a fresh work folder, with the
// demo's own settings and config, and a reader for their request log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_servers.h"

namespace demo::testing {

inline std::filesystem::path FreshFolder(const std::string& name) {
  std::random_device random;
  auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline ServerOptions DemoOptions(const std::filesystem::path& work) {
  ServerOptions options;
  options.work = work;
  options.settings = std::filesystem::path(HX_SOURCE_DIR) / "demo/settings/build_settings.json";
  options.config = std::filesystem::path(HX_SOURCE_DIR) / "demo/servers/demo_servers.json";
  options.updatePort = 4433;
  return options;
}

inline std::vector<nlohmann::json> ReadLog(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class DemoServersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = FreshFolder("demo-servers");
    servers_ = std::make_unique<DemoServers>(DemoOptions(work_));
    ports_ = servers_->Start();
  }
  void TearDown() override {
    servers_.reset();
    std::filesystem::remove_all(work_);
  }

  // The log lines of one kind ("http", "tcp", "server").
  std::vector<nlohmann::json> Logged(const std::string& kind) const {
    std::vector<nlohmann::json> lines;
    for (auto& line : ReadLog(servers_->logFile())) {
      if (line["kind"] == kind) lines.push_back(line);
    }
    return lines;
  }

  std::filesystem::path work_;
  std::unique_ptr<DemoServers> servers_;
  ListeningPorts ports_;
};

}  // namespace demo::testing
