/*
 * Runs the fetching code end to end in a world with virtual frames, on real files in the data and
 * package folders and against a test update server. FetchTest sets very short frames and clears
 * the static state that fetches share; ServerFetchTest adds the server, the download root and
 * split mode. A test first writes files or sets up server answers, then starts a fetch as a
 * coroutine and steps frames until it ends. It then checks what was delivered, what was logged and
 * what lies on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/resources/fetch/coroutine_asset_bundle_request.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/resources/fetch/extension.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/fetch_test_server.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/fetch/slow_download_hook.h"
#include "client/resources/fetch/update_server_source.h"
#include "client/testing/client_test_env.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/clock.h"
#include "engine/web/tls_settings.h"
#include "engine/web/web_io_thread.h"

namespace {

namespace fs = std::filesystem;
using Helper = TemplatePlugins::Utility::OstavEngineHelperFunc;
using hx::testing::FetchTestServer;
using hx::testing::Logged;
using hx::testing::ReadText;
using hx::testing::WriteText;

// A complete bundle file with one small text asset. Where two copies of a file compete, they get
// different bundle names, so bundleName() tells which source was read.
std::string BundleFile(const std::string& bundleName) {
  engine::BundleWriter writer(bundleName);
  writer.Add("main", engine::AssetType::Text, "main.txt", {'o', 'k'});
  auto bytes = writer.FileBytes();
  return std::string(bytes.begin(), bytes.end());
}

// These statics outlive a test: a lowered maxWWW, a filled name table or a hook that refers to a
// finished test's locals would otherwise reach the next one.
void ResetFetchStatics() {
  Helper::ResetStatics();
  ResourceManagerPaths::ResetStatics();
  hx::SlowDownloadHook::ResetStatics();
}

// A world whose virtual frames are `frameDelta` long, so real network waits never look like time-outs.
class FetchTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseFrameDelta(0.00001);  // 20 s of virtual time is two million frames
    ResetFetchStatics();
  }
  // The statics are cleared while the base environment still stands, the reverse of the order in
  // SetUp.
  void TearDown() override {
    ResetFetchStatics();
    ShellTest::TearDown();
  }

  // Clears CommonVariable's statics as well, so a test that changes the frame length after SetUp
  // has to set HttpDataDownLoadPath again.
  void UseFrameDelta(double frameDelta) {
    UseVirtualFrames(frameDelta);
    CommonVariable::ResetStatics();
  }

  // Where the package's asset folder (AssetBundleLoadPath, "<data>!assets/") lives on this platform.
  fs::path Package() { return app().ResolvePackagePath(CommonVariable::AssetBundleLoadPath()); }
  // The package's plain files and name lists lie here, while its bundles lie under Package().
  fs::path Streaming() { return CommonVariable::ApplactionDataPath(); }

  // Runs frames until the task ends, giving the I/O thread real time between frames.
  void RunToEnd(const std::shared_ptr<engine::Coroutine>& task) {
    // The limit is in real time, because virtual time moves only with Step(); a fetch that hangs
    // then fails the test instead of blocking the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task->isDone() && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A fatal assertion leaves only this helper, so after a time-out the calling test still goes
    // on with its own checks.
    ASSERT_TRUE(task->isDone());
  }

  // Runs the frame-stepped form to its end and returns the record it filled; assetBundle stays
  // empty when nothing was delivered.
  std::shared_ptr<CoroutineAssetBundleRequest> Fetch(const std::string& name) {
    auto param = std::make_shared<CoroutineAssetBundleRequest>();
    RunToEnd(CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(Helper::GetAssetBundle(name, param)));
    return param;
  }
};

// --- Paths, extensions and name lists.

TEST_F(FetchTest, ResourcePathsAndExtensions) {
  struct Case {
    std::string name;
    bool main;
    bool dynamicLoad;
    std::string expected;
  };
  // With dynamicLoad on, a main name gets LoadResources/ in front unless it is already there, and
  // .ast at the end. The language mark is case-sensitive: X_ML_a gains _chn before .ast, X_ml_a
  // does not. A name that is not main keeps its folder, and _chn goes after the whole name, giving
  // b.ast_chn. With dynamicLoad off, GUI/A gets the folder but no .ast.
  const std::vector<Case> cases = {
      {"GUI/UIPrefabs/Label_floatMessage", true, true, "LoadResources/GUI/UIPrefabs/Label_floatMessage.ast"},
      {"LoadResources/GUI/A", true, true, "LoadResources/GUI/A.ast"},
      {"X_ML_a", true, true, "LoadResources/X_ML_a_chn.ast"},
      {"X_ml_a", true, true, "LoadResources/X_ml_a.ast"},
      {"GUI/A", true, false, "LoadResources/GUI/A"},
      {"loadresources/dep/a.ast", false, true, "loadresources/dep/a.ast"},
      {"dep/X_ML_b.ast", false, true, "dep/X_ML_b.ast_chn"},
  };
  // The _chn endings in the table hold for this language only.
  LanguageManager::Instance().set_LanguageType(eLANGUAGE_TYPE::CHN);
  for (const auto& c : cases) {
    BaseConfig::dynamicLoad = c.dynamicLoad;
    EXPECT_EQ(ResourceManagerPaths::GetResourcePath(c.name, c.main), c.expected) << c.name;
  }

  // The extensions read the flag on each call, so switching it between rounds takes effect at
  // once; ogg, perfab and lua give the same text in both.
  for (bool dynamicLoad : {false, true}) {
    BaseConfig::dynamicLoad = dynamicLoad;
    EXPECT_EQ(Extension::mp3(), dynamicLoad ? "" : ".mp3");
    EXPECT_EQ(Extension::sprite(), dynamicLoad ? "" : ".png");
    EXPECT_EQ(Extension::animation(), dynamicLoad ? "" : ".anim");
    EXPECT_EQ(Extension::sceneconfig(), dynamicLoad ? "" : ".scfg");
    EXPECT_EQ(Extension::ogg(), "");
    EXPECT_EQ(Extension::perfab(), "");
    EXPECT_EQ(Extension::lua(), ".lua");
  }
}

TEST_F(FetchTest, NameListsReadTheDataFolderCopyFirstAndStopAtABadLine) {
  // Both flags have to be on before the lists are loaded, as the loaders leave the tables empty
  // otherwise.
  BaseConfig::pathBlur = true;
  BaseConfig::splitResources = true;
  // The package copy is shadowed by the data-folder copy; a carriage return stays part of the line.
  WriteText(Streaming() / "randfilelist.config", "a=PACKAGE\n");
  // Line by line: a=1 is later replaced by a=4, b=2=3 keeps only the 2 between the first two
  // equals signs, the empty line is passed over, and "broken" has no equals sign and ends the
  // reading, so c=5 is never reached.
  WriteText(Data() / "randfilelist.config", "a=1\nb=2=3\r\na=4\n\nbroken\nc=5\n");
  ResourceManagerPaths::LoadRandomFileList();
  EXPECT_EQ(ResourceManagerPaths::GetIOSPathBlurPath("a"), "4");
  EXPECT_EQ(ResourceManagerPaths::GetIOSPathBlurPath("b"), "2");
  EXPECT_EQ(ResourceManagerPaths::GetIOSPathBlurPath("c"), std::nullopt) << "reading ends at the bad line";
  EXPECT_TRUE(Logged("path-blur line without '=': broken"));

  // This list exists only in the package folder, so it also shows the fall-back from the data
  // folder. The second entry is stored with its carriage return, which is why plain y.ast is not
  // found below.
  WriteText(Streaming() / "filesplitlist.config", "x.ast\ny.ast\r\n");
  ResourceManagerPaths::LoadSplitFileList();
  EXPECT_TRUE(ResourceManagerPaths::IsSplitRes("x.ast"));
  EXPECT_TRUE(ResourceManagerPaths::IsSplitRes("y.ast\r"));
  EXPECT_FALSE(ResourceManagerPaths::IsSplitRes("y.ast"));
}

TEST_F(FetchTest, NameListsStayEmptyWhileTheirFlagsAreOff) {
  // Both files exist, so the empty tables can only come from the flags and not from missing lists.
  WriteText(Data() / "randfilelist.config", "a=1\n");
  WriteText(Data() / "filesplitlist.config", "a\n");
  ResourceManagerPaths::LoadRandomFileList();
  ResourceManagerPaths::LoadSplitFileList();
  EXPECT_TRUE(ResourceManagerPaths::mResIOSPathBlur.empty());
  EXPECT_TRUE(ResourceManagerPaths::splitResTable.empty());
}

TEST(FetchNames, UrlSegmentsArePercentEncoded) {
  // Letters, digits and the marks - _ . ~ are unreserved, so this name comes out unchanged.
  EXPECT_EQ(hx::PercentEncodePath("a/B-c_d.e~f.ast"), "a/B-c_d.e~f.ast");
  // The two UTF-8 bytes C3 BC become two escapes. The characters #, ? and % have to be escaped
  // too, or a URL parser would take them for a fragment, a query or the start of an escape.
  EXPECT_EQ(hx::PercentEncodePath("dir x/\xC3\xBC#?%.ast"), "dir%20x/%C3%BC%23%3F%25.ast");
}

// --- Fetching against the update server.

class ServerFetchTest : public FetchTest {
 protected:
  void SetUp() override {
    FetchTest::SetUp();
    engine::Web::Configure(server_.Settings());
    // Set after the base SetUp, which clears CommonVariable's statics through UseFrameDelta and
    // would wipe an earlier value.
    CommonVariable::HttpDataDownLoadPath = "https://assets.hx.test/res/";
    // A name is downloaded only when this flag is on and the name is also in splitResTable.
    BaseConfig::splitResources = true;
  }

  // Marks a name as split without a list file. The table is asked after lower-casing and path
  // blur, so the name given here must be the lower-case, mapped one.
  void Split(const std::string& name) { ResourceManagerPaths::splitResTable[name] = true; }
  static std::string ServerPath(const std::string& name) { return "/res/StandaloneWindows/" + name; }
  // Compares with the targets as the server received them, which are percent-encoded, so the count
  // is right only for names that encoding leaves unchanged.
  size_t Asked(const std::string& name) {
    size_t n = 0;
    for (const auto& t : server_.Targets()) n += t == ServerPath(name);
    return n;
  }

  FetchTestServer server_;
};

TEST_F(ServerFetchTest, DataFolderThenUpdateServerThenPackage) {
  // In the data folder, though also split and on the server: read from the data folder.
  WriteText(Data() / "local.ast", BundleFile("local"));
  Split("local.ast");
  // The server's copy has another bundle name, so a wrong choice of source would show in
  // bundleName() as well as in the request count.
  server_.Serve(ServerPath("local.ast"), BundleFile("local-remote"));
  // Split: downloaded once, stored whole under its logical (lower-case) name.
  const std::string remote = BundleFile("remote");
  Split("dir/remote.ast");
  server_.Serve(ServerPath("dir/remote.ast"), remote);
  // Neither: from the package.
  fs::create_directories(Package());
  WriteText(Package() / "packaged.ast", BundleFile("packaged"));

  // The upper-case letter also checks that names are lower-cased before the data folder is
  // searched.
  auto local = Fetch("Local.ast");
  ASSERT_TRUE(local->assetBundle);
  EXPECT_EQ(local->assetBundle->bundleName(), "local");
  EXPECT_EQ(Asked("local.ast"), 0u);

  auto downloaded = Fetch("DIR/Remote.ast");
  ASSERT_TRUE(downloaded->assetBundle);
  EXPECT_EQ(downloaded->assetBundle->bundleName(), "remote");
  EXPECT_EQ(ReadText(Data() / "dir/remote.ast"), remote);
  EXPECT_EQ(Helper::wwwCount, 0);
  // The bundle has to be unloaded first, since the same bundle does not load a second time while
  // it is still loaded.
  downloaded->assetBundle->Unload(true);
  auto again = Fetch("dir/remote.ast");
  ASSERT_TRUE(again->assetBundle);
  EXPECT_EQ(Asked("dir/remote.ast"), 1u) << "a stored split bundle is not downloaded again";

  auto packaged = Fetch("packaged.ast");
  ASSERT_TRUE(packaged->assetBundle);
  EXPECT_EQ(packaged->assetBundle->bundleName(), "packaged");
  // The pending load is dropped from the record once its bundle has been taken.
  EXPECT_EQ(packaged->request, nullptr);
}

TEST_F(ServerFetchTest, PathBlurAppliesOnlyAfterTheDataFolderMissed) {
  BaseConfig::pathBlur = true;
  ResourceManagerPaths::mResIOSPathBlur["blurred.ast"] = "q1w2e3";
  // The mapped name is the one marked as split and asked of the server, because the mapping comes
  // before the split check. The data folder is searched by the logical name, so the download must
  // be stored under that name for the next fetch to find it.
  Split("q1w2e3");
  const std::string bytes = BundleFile("blurred");
  server_.Serve(ServerPath("q1w2e3"), bytes);

  auto fetched = Fetch("blurred.ast");
  ASSERT_TRUE(fetched->assetBundle);
  EXPECT_EQ(ReadText(Data() / "blurred.ast"), bytes) << "stored under the logical name";
  EXPECT_FALSE(fs::exists(Data() / "q1w2e3"));
}

TEST_F(ServerFetchTest, ABadDownloadStoresNothing) {
  const std::string good = BundleFile("cut");
  struct Case {
    std::string name;
    std::string body;
    std::string contentType;
  };
  // The page is 59 characters plus 800 spaces, 859 bytes in all, so it reaches past byte 711,
  // where bundles start, and its length alone does not give it away. The 100 bytes of short.ast
  // end before that point.
  const std::vector<Case> cases = {
      {"portal.ast", "<html><body>Please sign in to the hotel Wi-Fi</body></html>" + std::string(800, ' '),
       "text/html"},
      {"cut.ast", good.substr(0, good.size() / 2), "application/octet-stream"},
      {"short.ast", good.substr(0, 100), "application/octet-stream"},
  };
  for (const auto& c : cases) {
    Split(c.name);
    server_.Serve(ServerPath(c.name), c.body, c.contentType);
    auto fetched = Fetch(c.name);
    EXPECT_FALSE(fetched->assetBundle) << c.name;
    // Two lines are expected for each bad body: one with the path in the data folder, one from the
    // fetch with the bare name.
    EXPECT_TRUE(Logged("读取文件6 " + (Data() / c.name).generic_string() + " 失败 ")) << c.name;
    EXPECT_TRUE(Logged("读取文件3 " + c.name + " 失败 ")) << c.name;
    EXPECT_FALSE(fs::exists(Data() / c.name)) << c.name;
    for (const auto& entry : fs::directory_iterator(Data())) {  // no temporary file left beside it either
      EXPECT_FALSE(entry.path().filename().string().starts_with(c.name)) << entry.path();
    }
  }
  EXPECT_EQ(Helper::wwwCount, 0);
}

TEST_F(ServerFetchTest, AFailedDownloadDoesNotFallBackToThePackage) {
  Split("gone.ast");
  fs::create_directories(Package());
  // The package copy is a complete bundle, so the empty result below shows that the split branch
  // ends the fetch without trying it.
  WriteText(Package() / "gone.ast", BundleFile("gone"));
  auto fetched = Fetch("gone.ast");
  EXPECT_FALSE(fetched->assetBundle);
  EXPECT_TRUE(Logged("读取文件2 https://assets.hx.test/res/StandaloneWindows/gone.ast 失败 HTTP/1.1 404 Not Found"));
  EXPECT_TRUE(Logged("读取文件3 gone.ast 失败 "));
  // A 404 is an answer from a host that was reached, so the limit keeps its starting value.
  EXPECT_EQ(Helper::maxWWW, 5) << "only host errors lower the limit";
}

TEST_F(ServerFetchTest, TraversalNamesAreRefused) {
  BaseConfig::pathBlur = true;
  // This logical name is harmless and passes the data-folder check; only the name it maps to
  // climbs out of the folder, so the mapped name needs a check of its own.
  ResourceManagerPaths::mResIOSPathBlur["innocent.ast"] = "../../innocent.ast";
  // Marked as split, these names would go on to the download if a check let them through, and the
  // empty target list at the end would then fail.
  Split("../x");
  Split("../../innocent.ast");
  for (const std::string name : {"../x", "innocent.ast", "/etc/passwd"}) {
    auto fetched = Fetch(name);
    EXPECT_FALSE(fetched->assetBundle) << name;
    EXPECT_EQ(Helper::GetAssetBundle(name), nullptr) << name;
    EXPECT_EQ(Helper::GetFile(name, false, false), nullptr) << name;
  }
  EXPECT_TRUE(Logged("refused resource name ../x"));
  EXPECT_TRUE(Logged("refused resource name ../../innocent.ast"));
  // No target at all means the refusal came before a request was made.
  EXPECT_TRUE(server_.Targets().empty());
}

TEST_F(ServerFetchTest, TheRequestedUrlIsPercentEncoded) {
  // Holds a space, a two-byte UTF-8 letter and a #. Left as it is, the # would begin a fragment,
  // and the server would never see the rest of the name.
  const std::string name = "fish pond/\xC3\xA4#1.ast";
  Split(name);
  // The server is given the plain path here, while Targets() below shows the path as it was sent,
  // still encoded.
  server_.Serve(ServerPath(name), BundleFile("encoded"));
  EXPECT_EQ(hx::UpdateServerSource::UrlOf(name),
            "https://assets.hx.test/res/StandaloneWindows/fish%20pond/%C3%A4%231.ast");
  auto fetched = Fetch(name);
  ASSERT_TRUE(fetched->assetBundle);
  ASSERT_EQ(server_.Targets().size(), 1u);
  EXPECT_EQ(server_.Targets()[0], "/res/StandaloneWindows/fish%20pond/%C3%A4%231.ast");
}

TEST_F(ServerFetchTest, HostErrorsLowerTheLimitButNeverBelowOne) {
  CommonVariable::HttpDataDownLoadPath = std::string("https://") + FetchTestServer::kDeadHost + "/res/";
  // Starts the whole batch before stepping a frame, so the downloads are in flight together, then
  // runs each to its end.
  auto failBatch = [&](int count) {
    std::vector<std::shared_ptr<engine::Coroutine>> tasks;
    for (int i = 0; i < count; ++i) {
      // The current limit is part of the name, so the batches do not share names: the first asks
      // for dead05, dead15 and dead25, the second begins with dead02.
      const std::string name = "dead" + std::to_string(tasks.size()) + std::to_string(Helper::maxWWW) + ".ast";
      Split(name);
      tasks.push_back(CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(
          Helper::GetAssetBundle(name, std::make_shared<CoroutineAssetBundleRequest>())));
    }
    for (auto& task : tasks) RunToEnd(task);
  };
  // Each of the three host errors takes one off the limit: 5 - 3 = 2.
  failBatch(3);
  EXPECT_EQ(Helper::maxWWW, 2);
  // Five more errors would bring 2 down to -3, but the limit stops at 1.
  failBatch(5);
  EXPECT_EQ(Helper::maxWWW, 1);
  EXPECT_EQ(Helper::wwwCount, 0);
  EXPECT_TRUE(Logged("Cannot connect to destination host"));
}

TEST_F(ServerFetchTest, TheSixthDownloadInFlightStartsOneFrameLater) {
  auto& io = engine::WebIoThread::Instance();
  // The I/O thread's counter is not reset between tests, so only the difference from this value
  // counts.
  const uint64_t before = io.startedCount();
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "queued" + std::to_string(i) + ".ast";
    Split(name);
    // Stalled answers keep the earlier downloads open, so none of them can end and make room
    // before the sixth is started.
    server_.Stall(ServerPath(name));
    tasks.push_back(CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(
        Helper::GetAssetBundle(name, std::make_shared<CoroutineAssetBundleRequest>())));
  }
  // StartCoroutine runs each fetch up to its first wait, so all six are counted before a frame has
  // passed, the waiting one included.
  EXPECT_EQ(Helper::wwwCount, 6);
  EXPECT_EQ(io.startedCount() - before, 5u) << "the sixth waits for the next frame";
  world().Step();
  // The sixth starts although the first five are still held: the limit delays a download by a
  // frame and is no hard cap on how many run.
  EXPECT_EQ(io.startedCount() - before, 6u);
  // Polls in real time, because requests reach the server outside the frames. Returns the number
  // seen, so a time-out shows up as a wrong count.
  auto waitForTargets = [&](size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server_.Targets().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return server_.Targets().size();
  };
  EXPECT_EQ(waitForTargets(6), 6u);
  // Released only after all six requests have arrived. No bundles are served for these names; what
  // matters is that the tasks end and the count returns to zero.
  server_.Release();
  for (auto& task : tasks) RunToEnd(task);
  EXPECT_EQ(Helper::wwwCount, 0);
}

TEST_F(ServerFetchTest, ASlowDownloadIsReportedAndAbandonedAt20Seconds) {
  // At 0.25 s a frame, the 20 s limit is reached after 80 frames instead of two million.
  UseFrameDelta(0.25);
  // UseFrameDelta has just cleared the root that SetUp had set.
  CommonVariable::HttpDataDownLoadPath = "https://assets.hx.test/res/";
  BaseConfig::debugOutPut = true;
  Split("stalled.ast");
  server_.Stall(ServerPath("stalled.ast"));
  // The body behind the stall is a good bundle, so the failure comes from the waiting time alone.
  server_.Serve(ServerPath("stalled.ast"), BundleFile("stalled"));

  std::vector<bool> reports;
  std::shared_ptr<engine::WebRequest> reported;
  // The lambda refers to locals of this test, so no download may still be running when the test
  // body ends; TearDown clears the hook afterwards.
  hx::SlowDownloadHook::UpdateCurrentDownloadSlowlyFile = [&](const std::shared_ptr<engine::WebRequest>& r,
                                                               bool remove) {
    reported = r;
    reports.push_back(remove);
  };
  auto fetched = Fetch("stalled.ast");
  // Let go only after the fetch has ended, so no late answer can arrive before the time-out.
  server_.Release();

  EXPECT_FALSE(fetched->assetBundle);
  EXPECT_FALSE(fs::exists(Data() / "stalled.ast"));
  EXPECT_EQ(Helper::wwwCount, 0);
  EXPECT_TRUE(Logged("读取文件5 https://assets.hx.test/res/StandaloneWindows/stalled.ast 超时"));
  // Slow from 5 s to under 20 s, 0.25 s a frame: 60 reports, then one removal.
  ASSERT_EQ(reports.size(), 61u);
  EXPECT_EQ(std::count(reports.begin(), reports.end() - 1, false), 60);
  EXPECT_TRUE(reports.back());
  ASSERT_TRUE(reported);
}

TEST_F(FetchTest, AFullClearDuringTheFetchUnloadsWhatArrives) {
  WriteText(Data() / "cleared.ast", BundleFile("cleared"));
  auto param = std::make_shared<CoroutineAssetBundleRequest>();
  auto task = CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(Helper::GetAssetBundle("cleared.ast", param));
  // The coroutine has already run to its first wait, so the load is under way before any frame is
  // stepped.
  ASSERT_TRUE(param->request) << "the pending engine load is kept in the record";
  // Set between the start of the load and its arrival: the bundle that then comes in is unloaded
  // instead of being delivered.
  param->bDelete = true;
  RunToEnd(task);
  EXPECT_FALSE(param->assetBundle);
  EXPECT_EQ(param->request, nullptr);
  // Unloaded, so the same bundle loads again.
  EXPECT_TRUE(Helper::GetAssetBundle("cleared.ast"));
}

TEST_F(FetchTest, ABrokenDataFolderCopyFallsThroughToThePackage) {
  // The copy is a regular file and so is tried, but it does not load. Unlike a failed split
  // download, this is logged and the fetch goes on to the package.
  WriteText(Data() / "broken.ast", "not a bundle");
  fs::create_directories(Package());
  WriteText(Package() / "broken.ast", BundleFile("broken"));
  auto fetched = Fetch("broken.ast");
  ASSERT_TRUE(fetched->assetBundle);
  EXPECT_TRUE(Logged("读取文件0 " + (Data() / "broken.ast").generic_string() + " 失败 "));
  // Frees the bundle so that the plain form on the next line can load it again.
  fetched->assetBundle->Unload(true);
  EXPECT_TRUE(Helper::GetAssetBundle("broken.ast"));

  EXPECT_FALSE(Fetch("nowhere.ast")->assetBundle);
  // Split mode is off in this fixture, so the frame-stepped form logs its text number 2 with the
  // bare name; the plain form below logs number 1 with the full path.
  EXPECT_TRUE(Logged("读取文件2 nowhere.ast 失败 "));
  EXPECT_EQ(Helper::GetAssetBundle("nowhere.ast"), nullptr);
  EXPECT_TRUE(Logged("读取文件1 " + (fs::path(CommonVariable::AssetBundleLoadPath()) / "nowhere.ast").generic_string() + " 失败 "));
}

TEST_F(FetchTest, FilesComeFromTheDataFolderThenTheStreamingAssets) {
  WriteText(Data() / "both.txt", "data");
  WriteText(Streaming() / "both.txt", "package");
  WriteText(Streaming() / "only.txt", "package");
  // A name that reads as a percent escape is still the file of that name.
  WriteText(Data() / "per%41cent.txt", "data");
  // Links in the data folder: one to a folder inside it is followed, one that leads out is refused.
  fs::create_directories(Data() / "sub");
  WriteText(Data() / "sub" / "deep.txt", "deep");
  fs::create_directory_symlink(Data() / "sub", Data() / "sublink");
  // The target is a readable file, so a null result for out.txt shows the link itself being
  // refused. The package folder has no out.txt to fall back on.
  fs::create_symlink(Streaming() / "only.txt", Data() / "out.txt");
  struct Case {
    std::string name;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {{"Both.txt", "data"},         {"only.txt", "package"},
                                   {"none.txt", std::nullopt},   {"per%41cent.txt", "data"},
                                   {"sublink/deep.txt", "deep"}, {"out.txt", std::nullopt}};
  for (const auto& c : cases) {
    auto param = std::make_shared<CoroutineParamBytes>();
    RunToEnd(CommonsTaskHosts::CoroutineBehaviour1()->StartCoroutine(Helper::GetFile(c.name, param)));
    ByteBuffer now = Helper::GetFile(c.name, false, false);
    // Both copies are local files: the frame-stepped fetch can be a plain call.
    ByteBuffer plain = std::make_shared<std::vector<uint8_t>>();
    // True also for a missing or refused name: it says that nothing is left to wait for, not that
    // bytes were found. The buffer passed in is not null, so the null expected below shows that
    // the call overwrote it.
    EXPECT_TRUE(Helper::TryGetFileNow(c.name, plain)) << c.name;
    if (!c.expected) {
      EXPECT_EQ(param->buffer, nullptr) << c.name;
      EXPECT_EQ(now, nullptr) << c.name;
      EXPECT_EQ(plain, nullptr) << c.name;
      continue;
    }
    // Fatal, as the loop below dereferences all three buffers.
    ASSERT_TRUE(param->buffer && now && plain) << c.name;
    for (const ByteBuffer& read : {param->buffer, now, plain}) {
      EXPECT_EQ(std::string(read->begin(), read->end()), *c.expected) << c.name;
    }
  }

  // Unscrambled over the whole length (on the desktop only for asset making).
  ByteBuffer expected = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{'d', 'a', 't', 'a'});
  // Covers the four bytes of "data" from offset 0, the same range GetFile uses for the whole file.
  CommonVariable::SetDataPwd(expected, 0, 4, true);
  ByteBuffer unscrambled = Helper::GetFile("both.txt", true, true);
  ASSERT_TRUE(unscrambled);
  EXPECT_EQ(*unscrambled, *expected);
  // The expected bytes were made by the same SetDataPwd, so the comparison above would also pass
  // if it changed nothing; this check rules that out.
  EXPECT_NE(std::string(unscrambled->begin(), unscrambled->end()), "data");
}

}  // namespace
