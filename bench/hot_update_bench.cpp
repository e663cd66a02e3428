// Whole-process benchmark of the hot update: 2,000 files of about 175 MB in all, served by nginx over TLS
// on loopback, fetched and verified by the client's pooled workers, against curl fetching the same files
// 30 at a time followed by md5sum over them, in the same run. Needs nginx (scripts/setup installs it).
//
//   hot_update_bench [runs]     (default 3; medians are reported)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/crypto/digest.h"
#include "engine/text/hex.h"
#include "client/core/scheduler/update_manager.h"
#include "client/core/versions/commons.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/process_state.h"
#include "client/testing/update_stand_ins.h"
#include "client/testing/update_test_servers.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/download/download_pool.h"
#include "engine/core/world.h"
#include "engine/web/tls_settings.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 2000;
// 175,000,000 bytes over 2,000 files gives a mean of 87,500 bytes.
constexpr size_t kMeanSize = 175u * 1000 * 1000 / kFiles;

std::string Md5Hex(const std::vector<char>& bytes) {
  namespace C = TemplatePlugins::Utility::Crypto;
  return engine::hex::Encode(C::Digest::Md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}

struct Site {
  std::vector<std::string> paths;
  uint64_t bytes = 0;
};

Site WriteSite(const fs::path& folder) {
  Site site;
  // The fixed seed gives the same sizes and contents in every run of the program, so its results
  // can be compared.
  std::mt19937 rng(175);
  std::string list;
  std::vector<char> content;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "pack" + std::to_string(i % 40) + "/res" + std::to_string(i) + ".ast";
    // Spreads sizes evenly from 1 to 175,000 bytes, which keeps the mean at about kMeanSize and
    // leaves no file empty.
    const size_t size = 1 + rng() % (2 * kMeanSize);
    content.resize(size);
    for (char& c : content) c = static_cast<char>(rng());
    fs::create_directories((folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(size));
    // One line per file, path=md5=size, with the digest taken from the same bytes that were
    // written. File 41 is listed as pack1/res41.ast, since 41 % 40 is 1.
    list += path + "=" + Md5Hex(content) + "=" + std::to_string(size) + "\n";
    site.paths.push_back(path);
    site.bytes += size;
  }
  std::ofstream(folder / "filelist.config") << list;
  // Opening the stream is enough to create the file, so this second list exists but has no
  // entries.
  std::ofstream(folder / "pfilelist.config");
  return site;
}

// One start of the client on an empty data folder; seconds from the update's start to "CallBackLogin".
double RunClient(const fs::path& root, int port) {
  // Runs share one process, so what the last one left in statics and on disk is cleared first.
  // With the folder gone, every run has to fetch the whole site again.
  hx::ResetProcessState();
  hx::BuildSettings::Load(std::string(HX_SOURCE_DIR) + "/src/client/testing/testdata/build_settings.json");
  CommonVariable::ResetStatics();
  fs::remove_all(root);
  engine::WorldOptions options;
  options.root = root;
  double seconds = -1;
  {
    engine::World world(std::move(options));
    engine::Web::Configure(hx::testing::UpdateTls(port, 0, 0));
    BaseConfig::dynamicLoad = true;
    UserLostAnalysis::isActive = false;  // no funnel uploads from a benchmark run
    BaseConfig::isFirstLaunch = false;
    Commons::set_version("1.02.3.4");
    world.CreateObject("Scheduler")->AddComponent<hx::testing::SchedulerTicker>();
    auto entryObject = world.CreateObject("Entry");
    auto entry = entryObject->AddComponent<hx::testing::LoginReceiver>();
    auto info = std::make_shared<DynamicUpdateInfo>();
    info->set_serverStatus(1);
    info->version = "1.02.3.9";
    info->resurl = std::string("https://") + hx::testing::kUpdateHost + "/res/";
    const auto start = Clock::now();
    DynamicDownload::StartDownload(entryObject, "CallBackLogin", info);
    DynamicDownload::responseState = DynamicDownload::STATE::COPY_END;
    double downloadStart = -1, downloadEnd = -1;
    int64_t frames = 0;
    // This thread plays the game's main loop: each pass is one frame, then a short sleep that
    // leaves the processor to the workers. The time limit turns a stuck update into a failed run
    // instead of a hang.
    while (entry->calls == 0 && Clock::now() - start < std::chrono::minutes(5)) {
      world.Step();
      ++frames;
      // The state is sampled once per frame, so the phase times are exact only to a frame.
      // Downloading starts at the first frame seen in DOWNLOAD_RESOURCE and ends at the first
      // later frame in another state; a moment never seen stays at -1.
      if (auto controller = DynamicDownload::Instance()) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        const bool downloading = controller->state() == DynamicDownload::STATE::DOWNLOAD_RESOURCE;
        if (downloading && downloadStart < 0) downloadStart = now;
        if (!downloading && downloadStart >= 0 && downloadEnd < 0) downloadEnd = now;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::printf("  phases: lists and check %.2f s, downloads %.2f s, frames %lld\n", downloadStart,
                 downloadEnd - downloadStart, static_cast<long long>(frames));
    if (entry->calls > 0 && Commons::version() == "1.02.3.9") seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Done while the world still exists; the world itself goes at the end of this block.
    hx::ResetProcessState();
  }
  return seconds;
}

// Fetches and hashes the same files as the client, and returns the seconds for both steps
// together, or -1 if the command fails. Writing the two input files is left out of the time.
double RunCurl(const fs::path& out, const Site& site, int port) {
  fs::remove_all(out);
  fs::create_directories(out);
  {
    std::ofstream config(out / "curl.cfg");
    std::ofstream names(out / "names.txt");
    for (const auto& path : site.paths) {
      config << "url = \"https://" << hx::testing::kUpdateHost << "/res/StandaloneWindows/" << path << "\"\n"
             << "output = \"" << (out / "files" / path).string() << "\"\n";
      names << (out / "files" / path).string() << "\n";
    }
  }
  // The URLs carry no port and so mean 443; --connect-to sends those connections to nginx's port
  // on loopback while the certificate is still checked against the host name. With --fail an HTTP
  // error counts as a failure, and && then skips md5sum.
  const std::string command = "curl --silent --fail --parallel --parallel-max 30 --create-dirs --cacert " +
                              hx::testing::TestCa::Get().caFile.string() + " --connect-to " + hx::testing::kUpdateHost +
                              ":443:127.0.0.1:" + std::to_string(port) + " -K " + (out / "curl.cfg").string() +
                              " && xargs -a " + (out / "names.txt").string() + " md5sum > /dev/null";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

// Sorts its own copy and needs at least one value. For an even count it takes the upper of the
// middle two: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to 1, so Median never gets an empty list.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  if (hx::testing::NginxBinary().empty()) {
    std::puts("hot_update_bench: nginx is not installed (scripts/setup installs nginx-light)");
    return 0;
  }
  // The process id keeps two benchmarks running at once out of each other's folders.
  const fs::path base = fs::temp_directory_path() / ("hx-update-bench-" + std::to_string(::getpid()));
  // The folder below "site" must match the URL path, /res/StandaloneWindows/, because nginx is
  // given "site" as its root.
  const Site site = WriteSite(base / "site/res/StandaloneWindows");
  std::printf("site: %d files, %.1f MB\n", kFiles, static_cast<double>(site.bytes) / 1e6);
  int failures = 0;
  {
    hx::testing::NginxServer nginx(base / "site");
    std::vector<double> client, baseline;
    // Client and baseline take turns, so a slow spell of the machine tends to touch both.
    for (int r = 0; r < runs; ++r) {
      const double c = RunClient(base / "client", nginx.port());

      const double b = RunCurl(base / "curl", site, nginx.port());
      std::printf("run %d: client %.2f s, curl+md5sum %.2f s\n", r + 1, c, b);
      if (c < 0 || b < 0) ++failures;
      client.push_back(c);
      baseline.push_back(b);
    }
    // A ratio above 1 means the client was slower: 6 s against 4 s prints 1.50.
    const double mc = Median(client), mb = Median(baseline);
    std::printf("median: client %.2f s (%d pooled workers), curl --parallel-max 30 + md5sum %.2f s, ratio %.2f\n", mc,
                DownloadPool::MAX_THREAD_COUNT, mb, mb > 0 ? mc / mb : 0.0);
  }
  // nginx has been destroyed with the block above, so the files it served can go.
  fs::remove_all(base);
  return failures == 0 ? 0 : 1;
}
