// The hot update against real servers: nginx over TLS for the ordinary road, the fault server for what
// nginx cannot be made to do.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "hot_update/update_trees.h"

namespace {

namespace fs = std::filesystem;
using hx::testing::FaultServer;
using hx::testing::Tree;

// Runs the update against an nginx whose log tells which requests were made, in what order and
// with what status, so a test can check the traffic as well as the resulting files.
class NginxUpdateTest : public hx::testing::HotUpdateTest {
 protected:
  // Skipping returns before any server is made, so nginx_ stays null on a machine without nginx.
  // The base set-up has to come first because the site folder lies under the app's own cache path.
  void SetUp() override {
    if (hx::testing::NginxBinary().empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup installs nginx-light)";
    HotUpdateTest::SetUp();
    siteRoot_ = fs::path(app().temporaryCachePath()) / "site";
    fs::create_directories(siteRoot_);
    nginx_ = std::make_unique<hx::testing::NginxServer>(siteRoot_);
    engine::Web::Configure(hx::testing::UpdateTls(nginx_->port(), nginx_->port(), 0));
  }
  void TearDown() override {
    // The server goes before the base tear-down, since the folder it serves belongs to the app.
    nginx_.reset();
    HotUpdateTest::TearDown();
  }
  std::shared_ptr<DynamicUpdateInfo> NginxReply(const std::string& version) {
    return Reply(version, std::string("https://") + hx::testing::kUpdateHost + "/res/");
  }
  // Makes the next RunUpdate count as a fresh start over the same data folder. The step lets the
  // world process the teardown, and zeroing the calls and the request log means later checks see
  // the second run alone.
  void Restart() {
    DynamicDownload::DestroyDynamic();
    world().Step();
    receiver_->calls = 0;
    nginx_->ClearRequests();
  }

  fs::path siteRoot_;
  std::unique_ptr<hx::testing::NginxServer> nginx_;
};

TEST_F(NginxUpdateTest, AResourceUpdateAsksForTheListsThenEachChangedFileOnceAndLeavesTheNewTree) {
  const auto trees = hx::testing::MakeTrees(60, 40000);
  hx::testing::WriteClient(Data(), trees.oldTree, "1.02.3.4");
  hx::testing::WriteServer(siteRoot_ / "res/StandaloneWindows", trees.newTree);
  ASSERT_TRUE(RunUpdate(NginxReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_TRUE(hx::testing::HoldsTree(Data(), trees.newTree));

  // A file is expected when it is new or its content differs; unchanged files must not be
  // requested. The bare "?" shows that file requests carry an empty query, unlike the lists.
  std::vector<std::string> expected;
  for (const auto& [path, content] : trees.newTree) {
    auto old = trees.oldTree.find(path);
    if (old == trees.oldTree.end() || old->second != content) expected.push_back("GET /res/StandaloneWindows/" + path + "? 200");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> requests = nginx_->Requests();
  // Guards the two indexed reads and the begin() + 2 below.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "GET /res/StandaloneWindows/filelist.config?1023 200");
  EXPECT_EQ(requests[1], "GET /res/StandaloneWindows/pfilelist.config?1023 200");
  // The lists must come first and in this order. The files after them may arrive in any order, so
  // both sides are sorted; a file fetched twice would still break the equality.
  std::vector<std::string> files(requests.begin() + 2, requests.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, expected);
  EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.9");

  // The next start with a newer server version but the same files: the two lists, no file, no digest.
  Restart();
  ASSERT_TRUE(RunUpdate(NginxReply("1.02.3.10")));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_EQ(nginx_->Requests(), (std::vector<std::string>{"GET /res/StandaloneWindows/filelist.config?1023 200",
                                                          "GET /res/StandaloneWindows/pfilelist.config?1023 200"}));
  EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.9") << "nothing fetched: the version stays";
}

// --- Faults: one file of the update misbehaves on every request; everything else is served normally.

struct FaultCase {
  const char* name;
  FaultServer::Mode mode;
  int status;
  bool wrongBody;
  bool arrives;  // the file ends with its new content
};

// Each case spoils one file, the victim, and the test checks that the rest of the update is
// unaffected by it.
class FaultUpdateTest : public hx::testing::HotUpdateTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    HotUpdateTest::SetUp();
    trees_ = hx::testing::MakeTrees(30, 30000, 11);
    for (const auto& [path, content] : trees_.newTree) {
      auto old = trees_.oldTree.find(path);
      // The victim must exist in both trees with different content, so that "kept the old" and
      // "got the new" can be told apart. The first match is taken.
      if (old != trees_.oldTree.end() && old->second != content && content.size() > 100) {
        victim_ = path;
        break;
      }
    }
    hx::testing::ServerTree list;
    list.files = trees_.newTree;
    listText_ = list.ListText();
    // The handler captures this and reads the trees, the victim and the list text, so all three
    // are filled before the server starts.
    server_ = std::make_unique<FaultServer>([this](const FaultServer::Request& r) { return Answer(r); });
    engine::Web::Configure(hx::testing::UpdateTls(0, 0, server_->port()));
    hx::testing::WriteClient(Data(), trees_.oldTree, "1.02.3.4");
  }
  void TearDown() override {
    server_.reset();
    HotUpdateTest::TearDown();
  }

  FaultServer::Reply Answer(const FaultServer::Request& r) {
    const std::string prefix = "/res/StandaloneWindows/";
    // Cuts out the part between prefix and query: in "/res/StandaloneWindows/filelist.config?1023"
    // the prefix is 23 long and "?" is at 38, giving 15 characters. Without a "?" the count is
    // huge and substr stops at the end.
    const std::string path = r.path.substr(prefix.size(), r.path.find('?') - prefix.size());
    if (path == "filelist.config") return {200, listText_};
    if (path == "pfilelist.config") return {200, ""};
    auto it = trees_.newTree.find(path);
    if (it == trees_.newTree.end()) return {404, ""};
    if (path != victim_) return {200, it->second};
    const FaultCase& c = GetParam();
    std::string body = it->second;
    // Flipping bits in one byte keeps the length right, so only a check of the content can notice.
    // The 404 case likewise sends the correct body, leaving the status as the sole sign of
    // failure.
    if (c.wrongBody) body[body.size() / 2] ^= 0x55;
    return {c.status, body, c.mode, body.size() / 2};
  }

  hx::testing::TreePair trees_;
  std::string victim_;
  std::string listText_;
  std::unique_ptr<FaultServer> server_;
};

TEST_P(FaultUpdateTest, EveryFileEndsOldOrNewWithBoundedRequests) {
  ASSERT_FALSE(victim_.empty());
  const FaultCase& c = GetParam();
  ASSERT_TRUE(RunUpdate(Reply("1.02.3.9", std::string("https://") + hx::testing::kFaultHost + "/res/")));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_TRUE(hx::testing::OldOrNew(Data(), trees_.oldTree, trees_.newTree));
  const std::string got = hx::testing::ReadText(Data() / victim_);
  EXPECT_EQ(got, c.arrives ? trees_.newTree.at(victim_) : trees_.oldTree.at(victim_)) << victim_;
  // Two lists, each other changed file once, the victim at most the attempt limit.
  size_t changed = 0;
  for (const auto& [path, content] : trees_.newTree) {
    auto old = trees_.oldTree.find(path);
    changed += old == trees_.oldTree.end() || old->second != content;
  }
  // With 10 changed files and a limit of 3 this allows 2 + 9 + 3 = 14 requests. The victim itself
  // is changed, so the subtraction cannot wrap below zero.
  EXPECT_LE(server_->Requests().size(), 2 + changed - 1 + DownloadSettings::Current().maxAttempts);
  // One file that fails is enough to hold the version back, even though the others may already be
  // new.
  EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), c.arrives ? "1.02.3.9" : "1.02.3.4");
}

// The last two cases send the body without a plain length header and must still succeed. The
// lambda turns each name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultUpdateTest,
    ::testing::Values(FaultCase{"cut", FaultServer::Mode::Cut, 200, false, false},
                      FaultCase{"wrongMd5", FaultServer::Mode::Normal, 200, true, false},
                      FaultCase{"stall", FaultServer::Mode::Stall, 200, false, false},
                      FaultCase{"notFound", FaultServer::Mode::Normal, 404, false, false},
                      FaultCase{"chunked", FaultServer::Mode::Chunked, 200, false, true},
                      FaultCase{"noLength", FaultServer::Mode::NoLength, 200, false, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(NginxUpdateTest, ARefusedServerEndsInCallBackLoginWithTheOldFiles) {
  const auto trees = hx::testing::MakeTrees(10, 1000);
  hx::testing::WriteClient(Data(), trees.oldTree, "1.02.3.4");
  // Replaces the mapping made in SetUp: the reply names the same host, but it now leads to a port
  // where nothing listens.
  engine::Web::Configure(hx::testing::UpdateTls(hx::testing::FreeLoopbackPort(), 0, 0));
  ASSERT_TRUE(RunUpdate(NginxReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_TRUE(hx::testing::HoldsTree(Data(), trees.oldTree));
}

}  // namespace
