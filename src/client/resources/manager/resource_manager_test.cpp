/*
 * Drives the resource manager through real bundle files in a simulated world and checks what it
 * caches, counts, cancels and releases. A test first writes bundles and dependency files, then
 * starts requests and steps the world until their coroutines end, and finally reads the manager's
 * maps and counters or the engine log. Time comes from the world's virtual clock, so idle periods
 * and memory-check intervals are reached by advancing it. Order matters throughout: files must
 * exist before a request starts, and many checks sit between the start of a request and the first
 * frame. Loads share static state such as MAXLOAD, the reference counts and the list of loading
 * names.
 */
#include "client/resources/manager/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "client/core/prefs/cust_player_prefs.h"
#include "client/resources/manager/dependencies_config.h"
#include "client/resources/manager/prefab_obj.h"
#include "client/resources/manager/reference_count.h"
#include "client/resources/manager/reference_count_tools.h"
#include "client/resources/manager/resource_test_env.h"
#include "client/resources/manager/shader_manager.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/ui/sound/audio_manager.h"
#include "engine/app/application.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "widgets/core/shader_lookup.h"
#include "widgets/text/font_face.h"
#include "widgets/text/glyph_atlas.h"
#include "widgets/text/label.h"

namespace {

using Type = CS::LOCAL_RES_TYPE;
using hx::testing::Logged;
using TemplatePlugins::AudioMgr::AudioManager;

// Counts messages, not occurrences: a message that holds the fragment twice still adds one. Tests
// that expect an exact number of tries rely on one log line per try.
size_t LogCount(const std::string& fragment) {
  size_t n = 0;
  for (const auto& m : engine::EngineLog::Recent()) n += m.condition.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

// Looks the name up as it was requested: "Res/A" for a main resource, "dep/a.ast" for a
// dependency, not the cache key "LoadResources/Res/A.ast".
bool Loading(const std::string& name) {
  return DataForLua::loadingFiles->IndexOf(name) >= 0;
}

// The same object carries the request in and the result out: restype is set here, and the load
// puts the object in param->param, which is still null after a load that failed.
std::shared_ptr<CoroutineParam> Param(Type type = Type::UNKNOWN) {
  auto param = std::make_shared<CoroutineParam>();
  param->restype = type;
  return param;
}

// Taking ints lets character literals and values such as 0xFF stand in one list without a
// narrowing error; the cast then keeps the low eight bits of each.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Adds a blocking load to the base fixture, for tests that care about the state after a load
// rather than its course. Tests that look at frames in between call Load or Start themselves and
// pump with a callback.
class ResourceManagerTest : public hx::testing::ResourceTest {
 protected:
  // Loads one main resource to its end.
  std::shared_ptr<CoroutineParam> LoadNow(const std::string& name, Type type = Type::UNKNOWN, bool bInitialize = false,
                                          bool bInitializeGame = false) {
    auto param = Param(type);
    auto task = Load(name, param, bInitialize, bInitializeGame);
    // A function that returns a value cannot use ASSERT, so a load that does not end is recorded
    // as a failure and param is returned all the same. Callers therefore check param->param before
    // they use it.
    EXPECT_TRUE(PumpUntilDone({task}));
    return param;
  }
};

// --- Dependency files.

TEST(DependencyFileTest, GroupsAreReadAndAFileCutShortIsRefused) {
  // One file image with the groups Parse must give. An empty optional means the file is refused,
  // which differs from an empty list of groups, a valid file without dependencies.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::optional<DependencyGroups> expected;
  };
  // 200 is above 127, the most that seven bits hold, so the length prefix needs a second byte:
  // 0xC8 0x01.
  const std::string longName(200, 'n');
  // Counts are two bytes, low byte first, and each name follows its own length. The first row
  // reads 1, 0 as one group, 2, 0 as two names, then 3 and "a.b", 3 and "c.d". In the negative row
  // 0xFF, 0xFF is -1 and ends the file at once without an error. Rows cut inside a count or a name
  // are refused whole, so groups read before the cut are not kept.
  const std::vector<Case> cases = {
      {"one group of two", Bytes({1, 0, 2, 0, 3, 'a', '.', 'b', 3, 'c', '.', 'd'}), DependencyGroups{{"a.b", "c.d"}}},
      {"no groups", Bytes({0, 0, 9, 9}), DependencyGroups{}},
      {"a negative count", Bytes({0xFF, 0xFF}), DependencyGroups{}},
      {"an empty group is skipped", Bytes({2, 0, 0, 0, 1, 0, 1, 'x'}), DependencyGroups{{"x"}}},
      {"bytes after the last group", Bytes({1, 0, 1, 0, 1, 'x', 7, 7, 7}), DependencyGroups{{"x"}}},
      {"a two-byte length", hx::testing::DependencyFileBytes({{longName}}), DependencyGroups{{longName}}},
      {"empty file", {}, std::nullopt},
      {"cut in a group count", Bytes({1, 0, 1}), std::nullopt},
      {"cut in a name", Bytes({1, 0, 1, 0, 5, 'a', 'b'}), std::nullopt},
      {"a length of six bytes", Bytes({1, 0, 1, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), std::nullopt},
      {"a length past the end", Bytes({1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DependenciesConfig::Parse(c.bytes), c.expected) << c.what;
}

// --- Loading.

TEST_F(ResourceManagerTest, TwoRequestsInOneFrameShareOneFetchAndOneEntry) {
  WriteText("LoadResources/Res/A.ast", "A");
  auto first = Param();
  auto second = Param();
  // Both requests start before the world is stepped, so the second one meets the first one's fetch
  // still in flight.
  auto tasks = {Load("Res/A", first), Load("Res/A", second)};
  ASSERT_TRUE(PumpUntilDone(tasks));

  ASSERT_TRUE(first->param);
  EXPECT_EQ(first->param, second->param);
  // Each request that is served counts as a use, even when it shared the fetch.
  EXPECT_EQ(Entry("LoadResources/Res/A.ast")->nUsed, 2);
  EXPECT_EQ(rm().mDictLoaded.size(), 1u);
  EXPECT_FALSE(Logged("Unable to open AssetBundle")) << "a second fetch would have been refused";
  EXPECT_TRUE(DataForLua::loadingFiles->empty());

  // A synchronous cache read counts as a use as well, taking nUsed from 2 to 3. A name that is not
  // cached gives null and starts no load, which the two empty containers below confirm.
  EXPECT_EQ(rm().LoadFromCache("Res/A"), first->param);
  EXPECT_EQ(Entry("LoadResources/Res/A.ast")->nUsed, 3);
  EXPECT_EQ(rm().LoadFromCache("Res/Never"), nullptr);
  EXPECT_TRUE(rm().mListLoading.empty());
  EXPECT_TRUE(rm().mDictRequesting.empty());
}

TEST_F(ResourceManagerTest, GroupsLoadOneAfterAnotherAndTheNamesOfAGroupTogether) {
  WriteTemplate("LoadResources/Res/M.ast", "M");
  // The empty name sits between two real ones to show that it neither stops its group nor holds up
  // the next one.
  WriteDeps("LoadResources/Res/M.ast", DependencyGroups{{"dep/a.ast", "", "dep/b.ast"}, {"dep/c.ast"}});
  for (const char* dep : {"dep/a.ast", "dep/b.ast", "dep/c.ast"}) WriteText(dep, "x");

  bool sawGroupTogether = false;
  bool secondStartedEarly = false;
  auto param = Param();
  auto task = Load("Res/M", param, /*bInitialize=*/true);
  // Looked at before the first frame too: the local dependency file is read as the request starts.
  auto look = [&] {
    // Both flags only ever go from false to true, so one frame that shows the state is enough,
    // whichever frame it is.
    sawGroupTogether |= Loading("dep/a.ast") && Loading("dep/b.ast");
    // An entry in the cache is the proof that a dependency has finished. If c is loading while a
    // or b has none, the second group did not wait for the first.
    if (Loading("dep/c.ast")) secondStartedEarly |= !Entry("dep/a.ast") || !Entry("dep/b.ast");
  };
  look();
  ASSERT_TRUE(PumpUntilDone({task}, look));

  ASSERT_TRUE(param->param);
  EXPECT_TRUE(sawGroupTogether);
  EXPECT_FALSE(secondStartedEarly);
  for (const char* dep : {"dep/a.ast", "dep/b.ast", "dep/c.ast"}) {
    auto entry = Entry(dep);
    ASSERT_TRUE(entry) << dep;
    // The main request asked for UNKNOWN, yet its dependencies are cached as OTHERASSETS, the type
    // whose release depends on the count in OtherAssetsConfig.
    EXPECT_EQ(entry->restype, Type::OTHERASSETS);
    EXPECT_TRUE(entry->bInitialnize) << "the request's marks go to its dependencies";
    EXPECT_EQ(OtherAssetsConfig::GetRefrenceCount(dep), 1);
  }
  EXPECT_EQ(OtherAssetsConfig::OtherAssetsReferenceCountDic.at(""), 1) << "empty names count too";
}

// A local dependency file's bytes are at hand: the request reads it and starts its first group before the
// first frame, and a missing file still means no dependencies.
TEST_F(ResourceManagerTest, ALocalDependencyFileIsReadInTheFrameTheRequestStarts) {
  WriteTemplate("LoadResources/Res/M.ast", "M");
  WriteTemplate("LoadResources/Res/N.ast", "N");
  WriteDeps("LoadResources/Res/M.ast", DependencyGroups{{"dep/a.ast"}});
  WriteText("dep/a.ast", "x");

  auto withDeps = Param();
  auto withoutDeps = Param();
  const std::vector<std::shared_ptr<engine::Coroutine>> tasks = {Load("Res/M", withDeps), Load("Res/N", withoutDeps)};
  // Checked before any pump: the name can be listed only if the dependency file was read and its
  // group started within the call that started the request.
  EXPECT_TRUE(Loading("dep/a.ast"));
  ASSERT_TRUE(PumpUntilDone(tasks));
  EXPECT_TRUE(withDeps->param);
  EXPECT_TRUE(withoutDeps->param);
  EXPECT_TRUE(Entry("dep/a.ast"));
}

// A finished fetch costs no frame of its own: the run takes its bundle in the pass in which the fetch ends,
// hands its counted slot straight to the load that waits for it, and the last name of a group lets the next
// group start in that same pass. So from the first fetch to the end, every frame ends with a fetch whose
// engine load is still under way, whatever the bundle reads take.
TEST_F(ResourceManagerTest, AFinishedFetchIsTakenUpInThePassInWhichItEnds) {
  // With a single slot the three dependencies and the main bundle must fetch one after another, so
  // a frame lost in any handover shows up as a frame without a running fetch.
  ResourceManager::MAXLOAD = 1;
  WriteTemplate("LoadResources/Res/M.ast", "M");
  WriteDeps("LoadResources/Res/M.ast", DependencyGroups{{"dep/a.ast", "dep/b.ast"}, {"dep/c.ast"}});
  for (const char* dep : {"dep/a.ast", "dep/b.ast", "dep/c.ast"}) WriteText(dep, "x");

  auto param = Param();
  auto task = Load("Res/M", param);
  bool fetching = false;
  std::vector<std::string> idle;
  ASSERT_TRUE(PumpUntilDone({task}, [&] {
    // Stays false until the first fetch record appears, so that frames before it are not reported
    // as idle.
    fetching |= !rm().mDictRequesting.empty();
    if (!fetching || task->isDone()) return;
    if (rm().mDictRequesting.empty()) idle.push_back("no fetch in flight");
    for (const auto& [file, record] : rm().mDictRequesting) {
      // A record whose request is gone or done is still in the map although its fetch has ended,
      // which means the run did not take the bundle in that pass.
      if (!record->request || record->request->isDone()) idle.push_back(file + " fetched but not taken up");
    }
  }));
  ASSERT_TRUE(param->param);
  // The message part of the macro is evaluated only on failure, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(idle.empty()) << idle.front();
  EXPECT_EQ(rm().allLoadCount, 0);
}

// Eleven log lines stand for the first run and ten repeats. The main resource still loads and the
// second group still starts, so a missing dependency delays a request but does not fail it.
TEST_F(ResourceManagerTest, AFailingDependencyGivesUpAfterElevenRunsAndTheNextGroupGoesOn) {
  BaseConfig::debugOutPut = true;
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::WARNING);
  WriteText("LoadResources/Res/M.ast", "M");
  WriteDeps("LoadResources/Res/M.ast", DependencyGroups{{"dep/missing.ast"}, {"dep/c.ast"}});
  WriteText("dep/c.ast", "c");

  auto param = LoadNow("Res/M");
  EXPECT_TRUE(param->param);
  EXPECT_TRUE(Entry("dep/c.ast"));
  EXPECT_EQ(LogCount(" GetAssetBundleAsync[dep/missing.ast] failed!"), 11u);
  // Failed runs must give their slots back too; a slot lost per failure would in time leave later
  // loads waiting at the limit.
  EXPECT_EQ(rm().allLoadCount, 0);
}

TEST_F(ResourceManagerTest, DependencyFilesWithoutGroupsOrCutShortEndTheRequestNormally) {
  // Four files that yield no group to load. 0xF0, 0xFF reads as -16, and the last one announces a
  // name of nine bytes but holds two.
  const std::map<std::string, std::vector<uint8_t>> files = {
      {"Res/Zero", Bytes({0, 0})},
      {"Res/Negative", Bytes({0xF0, 0xFF})},
      {"Res/EmptyGroup", Bytes({1, 0, 0, 0})},
      {"Res/Cut", Bytes({1, 0, 1, 0, 9, 'd', 'e'})},
  };
  int actions = 0;
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  std::vector<std::shared_ptr<CoroutineParam>> params;
  for (const auto& [name, bytes] : files) {
    const std::string path = "LoadResources/" + name + ".ast";
    WriteText(path, name);
    WriteDeps(path, bytes);
    params.push_back(Param());
    // The callback counts completions, so a request that hung or skipped its action would leave
    // the total below four.
    tasks.push_back(Start(rm().LoadResourceBrige(name, params.back(), false, false, false, true, [&] { ++actions; },
                                                 true, "")));
  }
  ASSERT_TRUE(PumpUntilDone(tasks));
  EXPECT_EQ(actions, 4);
  for (const auto& param : params) EXPECT_TRUE(param->param);
  EXPECT_TRUE(rm().mListLoading.empty());
  EXPECT_TRUE(DataForLua::loadingFiles->empty());
  // The refused file is remembered as a null entry under its bundle's path, so at() finds it and
  // does not throw.
  EXPECT_EQ(DependenciesConfig::dependenciesFile.at("LoadResources/Res/Cut.ast"), nullptr);
  EXPECT_TRUE(Logged("LoadResources/Res/Cut.ast.dp ends inside a group"));
}

TEST_F(ResourceManagerTest, TheSixthCountedLoadWaitsUntilOneOfFiveHasEnded) {
  ResourceManager::MAXLOAD = 5;
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  std::vector<std::shared_ptr<CoroutineParam>> params;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "dep/n" + std::to_string(i) + ".ast";
    WriteText(path, "n");
    params.push_back(Param());
    // These requests name the bundle file itself and pass false where requests for main resources
    // pass true. The path is then the key in mDictRequesting without a prefix or an extension
    // being added.
    tasks.push_back(Start(rm().LoadResourceBrige(path, params.back(), false, false, false, false, nullptr, true, "")));
  }
  // All six reached the limit in their first step: five fetch, the sixth waits.
  EXPECT_EQ(rm().allLoadCount, 5);
  EXPECT_EQ(rm().mDictRequesting.size(), 5u);
  // The waiting load has entered no fetch record yet; a record appears only once it holds a slot.
  EXPECT_FALSE(rm().mDictRequesting.contains("dep/n5.ast"));

  int most = 0;
  // Samples the counter in the pump's callback, so the limit is tested while slots change hands
  // and not only at the start.
  ASSERT_TRUE(PumpUntilDone(tasks, [&] { most = std::max(most, rm().allLoadCount); }));
  EXPECT_LE(most, 5);
  for (const auto& param : params) EXPECT_TRUE(param->param);
  EXPECT_EQ(rm().allLoadCount, 0);
}

// Each request asks for TEXTURE, and a known folder in the name overrides that. "Res/Plain"
// matches none and keeps the requested type, which shows that the name wins only where it says
// something.
TEST_F(ResourceManagerTest, TheTypeComesFromTheNameBeforeTheRequest) {
  const std::vector<std::pair<std::string, Type>> cases = {
      {"GUI/GEFX/Boom", Type::EFFECT},      {"GUI/GModels/Cell", Type::UI}, {"Fish/FishPrefabs/Shark", Type::FISH},
      {"GUI/UIPrefabs/Label", Type::UI},    {"Res/Plain", Type::TEXTURE},
  };
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  for (const auto& [name, type] : cases) {
    // The object inside the bundle is named after the last part of the path, "Boom" for
    // "GUI/GEFX/Boom". UI templates are refused when the two names differ.
    const std::string leaf = name.substr(name.rfind('/') + 1);
    WriteTemplate("LoadResources/" + name + ".ast", leaf);
    tasks.push_back(Load(name, Param(Type::TEXTURE)));
  }
  ASSERT_TRUE(PumpUntilDone(tasks));
  for (const auto& [name, type] : cases) {
    auto entry = Entry("LoadResources/" + name + ".ast");
    ASSERT_TRUE(entry) << name;
    EXPECT_EQ(entry->restype, type) << name;
    // Every template gets its counting component with its bundle path.
    auto root = std::dynamic_pointer_cast<engine::SceneObject>(entry->mResObj);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetComponent<ReferenceCount>()->resPath, "LoadResources/" + name + ".ast");
  }
}

TEST_F(ResourceManagerTest, CacheHitsKeepOrRenewTheirEntry) {
  WriteTemplate("LoadResources/FishPrefabs/Shark.ast", "Shark");
  WriteClip("LoadResources/Sound/Hit.ast", "Hit");
  LoadNow("FishPrefabs/Shark");
  LoadNow("Sound/Hit", Type::AUDIO);

  // A cached object requested as permanent becomes permanent; a sound request leaves the marks alone.
  LoadNow("FishPrefabs/Shark", Type::UNKNOWN, true, true);
  EXPECT_TRUE(Entry("LoadResources/FishPrefabs/Shark.ast")->bInitialnize);
  EXPECT_TRUE(Entry("LoadResources/FishPrefabs/Shark.ast")->bInitialnizeGame);
  auto clip = LoadNow("Sound/Hit", Type::AUDIO, true)->param;
  EXPECT_FALSE(Entry("LoadResources/Sound/Hit.ast")->bInitialnize);
  // The hit counted as a use although it was not allowed to change the marks: one for the load,
  // one for the hit.
  EXPECT_EQ(Entry("LoadResources/Sound/Hit.ast")->nUsed, 2);

  // A clip whose data was unloaded is stale for a sound request: the bundle is loaded anew.
  std::dynamic_pointer_cast<engine::AudioClip>(clip)->UnloadAudioData();
  auto renewed = LoadNow("Sound/Hit", Type::AUDIO)->param;
  ASSERT_TRUE(renewed);
  // clip still holds the old object, so its address cannot be reused and the comparison really
  // tells two objects apart.
  EXPECT_NE(renewed, clip);
  EXPECT_TRUE(clip->destroyed());
  // The use count starts again at 1 because the renewed clip has an entry of its own, not the old
  // one with another object.
  EXPECT_EQ(Entry("LoadResources/Sound/Hit.ast")->nUsed, 1);
}

TEST_F(ResourceManagerTest, WithoutDynamicLoadingTheEnginesOwnResourcesServe) {
  BaseConfig::dynamicLoad = false;
  LanguageManager::Instance().set_LanguageType(eLANGUAGE_TYPE::CHN);
  auto text = std::make_shared<engine::Object>("tip");
  // The request below leaves out the language suffix; with Chinese set, "GUI/Tip_ML_a" must
  // resolve to this "_chn" resource.
  engine::Resources::Add("GUI/Tip_ML_a_chn", text);
  auto param = LoadNow("GUI/Tip_ML_a");
  EXPECT_EQ(param->param, text);
  EXPECT_TRUE(rm().mDictLoaded.empty());
  EXPECT_EQ(LoadNow("GUI/Missing")->param, nullptr);
}

// --- Release.

TEST_F(ResourceManagerTest, IdleReleaseFollowsTheTableOfTypes) {
  // Expected idle seconds for a type, and whether its entry goes once they have passed with
  // nothing else done to it.
  struct Row {
    Type type;
    float idle;
    bool releasedOnceIdle;
  };
  // A false has two causes. UNKNOWN, AUDIO_LOOP_INGO and TEXTURE are never released by the idle
  // pass. The counted types stay because nothing has counted these keys, and MayRelease asks for a
  // count below 1. The loop clip goes because no channel holds it.
  const std::vector<Row> rows = {
      {Type::UNKNOWN, 9999, false}, {Type::AUDIO, 10, true},      {Type::AUDIO_LOOP, 5, true},
      {Type::AUDIO_LOOP_INGO, 0, false}, {Type::FISH, 10, false},  {Type::EFFECT, 10, false},
      {Type::ATLAS, 10, false},    {Type::FONT, 10, false},       {Type::UI, 10, false},
      {Type::TEXTURE, 0, false},   {Type::OTHERASSETS, 10, false},
  };
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  for (const auto& row : rows) {
    const std::string name = "Res/T" + std::to_string(static_cast<int>(row.type));
    WriteClip("LoadResources/" + name + ".ast", name);
    tasks.push_back(Load(name, Param(row.type)));
  }
  ASSERT_TRUE(PumpUntilDone(tasks));
  // 11 lies one past the highest type value the idle pass accepts, so the lookup falls through its
  // switch to the final 0.
  EXPECT_EQ(ResourceManager::GetLastUseCheckTime(static_cast<Type>(11)), 0);

  // Every entry last used at one whole second, so each threshold is met exactly.
  auto* clock = world().virtualClock();
  // Whole seconds are exact in float, so last use plus threshold has no rounding error. If the
  // clock reads 3.2, used becomes 5, and a ten-second type is kept at 14.9 and due at 15.
  const double used = std::ceil(clock->Now()) + 1;
  clock->Advance(used - clock->Now());
  for (auto& [key, entry] : rm().mDictLoaded) entry->fLastUse = static_cast<float>(used);
  auto key = [](const Row& row) { return "LoadResources/Res/T" + std::to_string(static_cast<int>(row.type)) + ".ast"; };
  // An ordered set gives 0, 5, 10, 9999. Ascending order is required because the clock is only
  // moved forward from one threshold to the next.
  std::set<float> thresholds;
  for (const auto& row : rows) thresholds.insert(row.idle);
  for (float idle : thresholds) {
    SCOPED_TRACE(idle);
    // A threshold of 0 is met at the moment of last use, so there is no earlier time to test.
    if (idle > 0) {
      clock->Advance(used + idle - 0.1 - clock->Now());
      rm().ReleaseUnused();
      for (const auto& row : rows) {
        // Includes the types with longer thresholds, which must survive this pass as well.
        if (row.idle >= idle) {
          EXPECT_TRUE(Entry(key(row))) << "not idle long enough: " << static_cast<int>(row.type);
        }
      }
    }
    clock->Advance(used + idle - clock->Now());
    rm().ReleaseUnused();
    for (const auto& row : rows) {
      if (row.idle != idle) continue;
      EXPECT_EQ(ResourceManager::GetLastUseCheckTime(row.type), row.idle);
      EXPECT_EQ(Entry(key(row)) == nullptr, row.releasedOnceIdle) << static_cast<int>(row.type);
    }
  }
  // An entry of a value outside the table is never released.
  auto odd = std::make_shared<ResLoadInfo>();
  // ReleaseUnused skips values outside 0 to 10 before it looks up a threshold, so neither the
  // clock nor a count can make this entry due.
  odd->restype = static_cast<Type>(42);
  rm().mDictLoaded["odd"] = odd;
  rm().ReleaseUnused();
  EXPECT_TRUE(Entry("odd"));
}

TEST_F(ResourceManagerTest, CountedTypesGoOnceNothingCountsOnThem) {
  WriteTemplate("LoadResources/GUI/UIPrefabs/Panel.ast", "Panel");
  WriteDeps("LoadResources/GUI/UIPrefabs/Panel.ast", DependencyGroups{{"dep/atlas.ast"}});
  WriteText("dep/atlas.ast", "atlas");
  WriteTemplate("LoadResources/FishPrefabs/Shark.ast", "Shark");
  auto panel = std::dynamic_pointer_cast<engine::SceneObject>(LoadNow("GUI/UIPrefabs/Panel")->param);
  LoadNow("FishPrefabs/Shark");
  ASSERT_TRUE(panel);
  const std::string panelKey = "LoadResources/GUI/UIPrefabs/Panel.ast";

  // Idle long enough, but no instance was ever made and a loaded bundle lists the atlas.
  world().virtualClock()->Advance(20);
  rm().ReleaseUnused();
  EXPECT_TRUE(Entry(panelKey));
  EXPECT_TRUE(Entry("LoadResources/FishPrefabs/Shark.ast"));
  EXPECT_TRUE(Entry("dep/atlas.ast"));

  // One instance made and destroyed: the template goes, and lowers the atlas's count on its way out.
  auto instance = world().Instantiate(*panel);
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(panelKey), 1);
  rm().ReleaseUnused();
  EXPECT_TRUE(Entry(panelKey)) << "kept while an instance lives";
  world().DestroyImmediate(instance);
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(panelKey), 0);
  rm().ReleaseUnused();
  EXPECT_FALSE(Entry(panelKey));
  EXPECT_TRUE(panel->destroyed());
  // Releasing the panel lowered the counts of its dependencies. ReleaseUnused had already made its
  // list while the atlas still read 1, so the atlas needs a second pass.
  EXPECT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/atlas.ast"), 0);
  EXPECT_TRUE(Entry("dep/atlas.ast")) << "the pass chose before the count fell";
  rm().ReleaseUnused();
  EXPECT_FALSE(Entry("dep/atlas.ast"));
}

TEST_F(ResourceManagerTest, ALoopClipStaysWhileAChannelHoldsIt) {
  WriteClip("LoadResources/Music/A.ast", "A");
  WriteClip("LoadResources/Music/B.ast", "B");
  using Play = void (*)(const std::shared_ptr<engine::AudioClip>&);
  // One function per channel, each of which sets the channel's clip. The loop runs the same steps
  // for each, so a channel left out of IsPlayingAudioLoop fails under its own name.
  const std::vector<std::pair<const char*, Play>> channels = {{"loop 1", &AudioManager::PlayLoopSound},
                                                              {"loop 2", &AudioManager::PlayLoopSound2},
                                                              {"loop 3", &AudioManager::PlayLoopSound3},
                                                              {"solo", &AudioManager::StopAloneAndPlay}};
  for (const auto& [channel, play] : channels) {
    SCOPED_TRACE(channel);
    auto a = std::dynamic_pointer_cast<engine::AudioClip>(LoadNow("Music/A", Type::AUDIO_LOOP)->param);
    auto b = std::dynamic_pointer_cast<engine::AudioClip>(LoadNow("Music/B", Type::AUDIO_LOOP)->param);
    ASSERT_TRUE(a && b);
    play(a);
    // Stops all channels, not just the one under test: what protects the clip must be the
    // channel's hold on it, not the sound being heard.
    AudioManager::StopCurrentSoundLoop();
    AudioManager::StopCurrentSoundLoop2();
    AudioManager::StopCurrentSoundLoop3();
    AudioManager::StopPlayAudios();
    // Six seconds exceed the five that a loop clip must be idle, so only the channel check still
    // separates A from B.
    world().virtualClock()->Advance(6);
    rm().ReleaseUnused();
    EXPECT_TRUE(Entry("LoadResources/Music/A.ast")) << "stopped, but still the channel's clip";
    EXPECT_FALSE(Entry("LoadResources/Music/B.ast"));
    // Putting b on the channel replaces a. A is already past its idle time, so the next pass takes
    // it without the clock moving. b itself can still be played because the local pointer holds it
    // after its entry is gone.
    play(b);
    rm().ReleaseUnused();
    EXPECT_FALSE(Entry("LoadResources/Music/A.ast"));
    play(nullptr);
  }
}

TEST_F(ResourceManagerTest, KeptInGameEntriesWaitForTheGameToEndButNotForAFullClear) {
  WriteTemplate("LoadResources/GUI/GEFX/Boom.ast", "Boom");
  WriteTemplate("LoadResources/GUI/GEFX/Flash.ast", "Flash");
  WriteText("LoadResources/Res/Keep.ast", "Keep");
  auto keptInGame = [&](const char* name) {
    return std::dynamic_pointer_cast<engine::SceneObject>(LoadNow(name, Type::UNKNOWN, false, true)->param);
  };
  auto boom = keptInGame("GUI/GEFX/Boom");
  auto flash = keptInGame("GUI/GEFX/Flash");
  // Making and destroying one instance brings the template's count to 0, so from here on only the
  // in-game mark can keep it.
  world().DestroyImmediate(world().Instantiate(*boom));
  auto flashInstance = world().Instantiate(*flash);  // keeps its template by count
  LoadNow("Res/Keep", Type::AUDIO, /*bInitialize=*/true);
  world().virtualClock()->Advance(11);

  DataForKesp::IsInGame = true;
  rm().ReleaseUnused();
  EXPECT_TRUE(Entry("LoadResources/GUI/GEFX/Boom.ast"));
  DataForKesp::IsInGame = false;
  rm().ReleaseUnused();
  EXPECT_FALSE(Entry("LoadResources/GUI/GEFX/Boom.ast"));
  EXPECT_TRUE(Entry("LoadResources/GUI/GEFX/Flash.ast"));

  // The flag is raised again to show that ClearLoaded ignores it, along with idle time and
  // instance counts. Only bInitialnize spares an entry there.
  DataForKesp::IsInGame = true;
  rm().ClearLoaded();
  EXPECT_FALSE(Entry("LoadResources/GUI/GEFX/Flash.ast"));
  EXPECT_FALSE(flashInstance->destroyed()) << "instances outlive their template";
  EXPECT_TRUE(Entry("LoadResources/Res/Keep.ast")) << "permanent";
}

TEST_F(ResourceManagerTest, TheMemoryCheckRunsEveryFiveSecondsAboveATenthOrAfterTheLowMemoryWarning) {
  int64_t reserved = 0;
  // Replaces the process reading, so the test sets the ratio itself: with a memory size of 1000, a
  // reserved value of 101 gives 0.101.
  ResourceManager::totalReservedMemory = [&] { return reserved; };
  CustPlayerPrefs::MemorySize = 1000;
  WriteText("LoadResources/Res/A.ast", "A");
  // Loads the entry as AUDIO, which goes by idle time alone, and ages it to exactly its ten
  // seconds. Whether it then disappears depends only on whether the check ran a release.
  auto reload = [&] {
    LoadNow("Res/A", Type::AUDIO);
    world().virtualClock()->Advance(10);
  };
  auto checkAfter = [&](double seconds) {
    world().virtualClock()->Advance(seconds);
    world().Step();  // the check runs late in the frame
    return Entry("LoadResources/Res/A.ast") == nullptr;
  };
  reload();

  reserved = 51;  // 5.1 %
  // This check runs and finds too little in use, but it still restarts the five-second interval.
  // That is why the next one, a second later, does nothing despite the higher value.
  EXPECT_FALSE(checkAfter(6));
  reserved = 101;  // 10.1 %, but the last check was less than 5 s ago
  EXPECT_FALSE(checkAfter(1));
  EXPECT_TRUE(checkAfter(5));

  // Exactly a tenth is not above it; the engine's warning is.
  reload();
  // 1 of 10 is 0.1 as a double, while the limit is 0.1f widened to double, about 0.1000000015. The
  // ratio is therefore just below the limit, and only the warning can trigger the release.
  CustPlayerPrefs::MemorySize = 10;
  reserved = 1;
  EXPECT_FALSE(checkAfter(6));
  world().application().RaiseLowMemory();
  EXPECT_TRUE(rm().lowMemory);
  EXPECT_FALSE(checkAfter(1)) << "the release waits for the next check";
  EXPECT_TRUE(checkAfter(5));
  // The flag falls only after a release has run. If it stayed up, each later check would release
  // again whatever the ratio.
  EXPECT_FALSE(rm().lowMemory);

  // Never while a request task is in flight.
  reload();
  rm().LowMemoryCallBack();
  // Stands in for a running request; CheckMemory tests only whether the list is empty.
  rm().mListLoading.push_back(std::make_shared<LoadingInfo>());
  EXPECT_FALSE(checkAfter(6));
  rm().mListLoading.clear();
  // A tenth of a second is enough because the blocked check returned before it stored its time, so
  // the interval had already run out.
  EXPECT_TRUE(checkAfter(0.1));
}

TEST_F(ResourceManagerTest, ClearKeepsPermanentEntriesStopsTheMusicAndWarmsTheGlyphs) {
  WriteText("LoadResources/Res/Keep.ast", "Keep");
  WriteText("LoadResources/Res/Idle.ast", "Idle");
  WriteText("LoadResources/Res/Fresh.ast", "Fresh");
  WriteClip("LoadResources/Music/A.ast", "A");
  LoadNow("Res/Keep", Type::AUDIO, true);
  LoadNow("Res/Idle", Type::AUDIO);
  // Ages Keep and Idle past their ten seconds, while Fresh is loaded after the jump. Clear(false)
  // can then take Idle alone: Keep is permanent and Fresh too recent.
  world().virtualClock()->Advance(11);
  LoadNow("Res/Fresh", Type::AUDIO);
  // AUDIO_LOOP_INGO is never released by idle time, so this clip outlasts Clear(false) and goes
  // only with the full clear.
  auto music = std::dynamic_pointer_cast<engine::AudioClip>(LoadNow("Music/A", Type::AUDIO_LOOP_INGO)->param);
  AudioManager::PlayLoopSound(music);
  rm().font_huakang = widgets::FontFace::FromFile(widgets::FontFace::kDebianCjkFont);  // a face of its own
  const widgets::GlyphAtlas& glyphs = rm().font_huakang->AtlasFor(widgets::Label::kDefaultFontSize);
  // Without this check the later Has would prove nothing, since the glyph might have been in the
  // atlas all along.
  ASSERT_FALSE(glyphs.Has(U'鱼'));

  rm().Clear(false);
  EXPECT_FALSE(AudioManager::goLoop()->isPlaying());
  EXPECT_FALSE(Entry("LoadResources/Res/Idle.ast"));
  EXPECT_TRUE(Entry("LoadResources/Res/Fresh.ast"));
  // Pins the size of the warmed set; adding new characters to kGlyphWarmUpText or dropping some
  // can move this number.
  EXPECT_EQ(glyphs.glyphCount(), 1287u);
  EXPECT_TRUE(glyphs.Has(U'鱼'));

  rm().Clear(true);
  EXPECT_FALSE(Entry("LoadResources/Res/Fresh.ast"));
  EXPECT_FALSE(Entry("LoadResources/Music/A.ast"));
  EXPECT_TRUE(Entry("LoadResources/Res/Keep.ast"));
  rm().RequestLabelChar(nullptr);  // nothing for an absent font
}

// --- Faults mended.

TEST_F(ResourceManagerTest, AUiTemplateThatFailsItsNameCheckLowersNoCountItNeverRaised) {
  WriteTemplate("LoadResources/GUI/UIPrefabs/Shop.ast", "Shop");
  WriteDeps("LoadResources/GUI/UIPrefabs/Shop.ast", DependencyGroups{{"dep/atlas.ast"}});
  // The object in the bundle is called "Wrong" where the path demands "Bag", so each run of this
  // load is refused, and the request ends after eleven.
  WriteTemplate("LoadResources/GUI/UIPrefabs/Bag.ast", "Wrong");
  WriteDeps("LoadResources/GUI/UIPrefabs/Bag.ast", DependencyGroups{{"dep/atlas.ast"}});
  WriteText("dep/atlas.ast", "atlas");
  LoadNow("GUI/UIPrefabs/Shop");
  ASSERT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/atlas.ast"), 1);

  auto param = LoadNow("GUI/UIPrefabs/Bag");
  EXPECT_EQ(param->param, nullptr);
  EXPECT_EQ(LogCount("ui name is error  LoadResources/GUI/UIPrefabs/Bag.ast"), 11u);
  EXPECT_FALSE(Entry("LoadResources/GUI/UIPrefabs/Bag.ast"));
  // The 1 raised by the shop must outlast eleven refused loads that list the same atlas.
  // depsCounted is what ties a raise to its single lowering in ReleaseObject.
  EXPECT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/atlas.ast"), 1) << "the shop still counts on it";
}

TEST_F(ResourceManagerTest, AStaleEntryLoadedAgainRaisesItsDependencyCountsOnce) {
  WriteTemplate("LoadResources/Res/M.ast", "M");
  WriteDeps("LoadResources/Res/M.ast", DependencyGroups{{"dep/a.ast"}});
  WriteText("dep/a.ast", "a");
  // Loaded as permanent, so that the reload further down, which asks for no marks, can show where
  // its mark came from.
  auto first = std::dynamic_pointer_cast<engine::SceneObject>(LoadNow("Res/M", Type::UNKNOWN, true)->param);
  ASSERT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/a.ast"), 1);

  world().DestroyImmediate(first);  // the cached object is gone: the entry is stale
  auto second = LoadNow("Res/M")->param;
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(Entry("LoadResources/Res/M.ast")->bInitialnize) << "the stale entry's marks pass on";
  // A reload that raised the count without settling the stale entry's share would read 2 here, and
  // the atlas could then never fall to 0.
  EXPECT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/a.ast"), 1);

  auto entry = Entry("LoadResources/Res/M.ast");
  // Takes the entry out of the map before releasing it, the same order ReleaseUnused and
  // ClearLoaded use. The local pointer keeps the entry alive in between.
  rm().mDictLoaded.erase("LoadResources/Res/M.ast");
  rm().ReleaseObject(entry);
  EXPECT_EQ(OtherAssetsConfig::GetRefrenceCount("dep/a.ast"), 0);
}

TEST_F(ResourceManagerTest, AStaleRunAfterClearLoadingTakesOutOnlyItsOwnRecord) {
  WriteText("dep/x.ast", "x", /*inPackage=*/true, "x-packaged");
  auto old = Param();
  auto oldTask = Start(rm().LoadResourceBrige("dep/x.ast", old, false, false, false, false, nullptr, true, ""));
  // Held past ClearLoading, which empties the map, so that the old record can still be compared
  // and watched to its end.
  auto oldRecord = rm().mDictRequesting.at("dep/x.ast");
  rm().ClearLoading();

  // A fresh request on another host enters its own record for the same path; then the old run ends with
  // its host's tasks while its fetch is still under way.
  WriteText("dep/x.ast", "x", /*inPackage=*/false, "x-data");
  auto fresh = Param();
  // Runs on a different host, so that StopAllCoroutines below ends the old task and leaves this
  // one running.
  auto freshTask = CommonsTaskHosts::StartPurchaseCoroutine(
      rm().LoadResourceBrige("dep/x.ast", fresh, false, false, false, false, nullptr, true, ""));
  auto freshRecord = rm().mDictRequesting.at("dep/x.ast");
  ASSERT_NE(freshRecord, oldRecord);
  CommonsTaskHosts::CoroutineBehaviour()->StopAllCoroutines();
  ASSERT_TRUE(oldTask->isDone());
  // On its way out the old run must compare records, not just paths. Erasing by path would remove
  // the fresh record, and another request would then start a second fetch of the same file.
  ASSERT_TRUE(rm().mDictRequesting.contains("dep/x.ast")) << "a third loader could start now";
  EXPECT_EQ(rm().mDictRequesting.at("dep/x.ast"), freshRecord);

  ASSERT_TRUE(PumpUntilDone({freshTask}));
  EXPECT_TRUE(fresh->param);
  EXPECT_TRUE(rm().mDictRequesting.empty());
  // The old fetch goes on and unloads what arrives.
  ASSERT_TRUE(PumpUntil([&] { return oldRecord->request == nullptr; }));
  EXPECT_FALSE(oldRecord->assetBundle);
}

TEST_F(ResourceManagerTest, ARequestStoppedFromOutsideEndsItsMarkerAndGivesBackItsLoad) {
  WriteText("LoadResources/Res/A.ast", "A");
  WriteText("LoadResources/Res/B.ast", "B");
  int actions = 0;
  auto first = Param(Type::AUDIO);
  auto task = Start(rm().LoadResourceBrige("Res/A", first, false, false, false, true, [&] { ++actions; }, true, ""));
  // Waits until the load holds a counted slot, so the stop comes in the middle of a fetch and not
  // before it.
  ASSERT_TRUE(PumpUntil([&] { return rm().allLoadCount == 1; }));
  CommonsTaskHosts::StopCoroutine(task);
  EXPECT_TRUE(rm().mListLoading.empty());
  EXPECT_FALSE(Loading("Res/A"));
  // The completion callback still runs once when the request is stopped, so a caller that waits
  // for it is not left hanging.
  EXPECT_EQ(actions, 1);
  // Its run goes on and gives the load back when it ends.
  ASSERT_TRUE(PumpUntil([&] { return Entry("LoadResources/Res/A.ast") != nullptr; }));
  EXPECT_EQ(rm().allLoadCount, 0);

  // Stopping every task of the host ends the run too.
  auto second = Load("Res/B", Param());
  ASSERT_TRUE(PumpUntil([&] { return rm().allLoadCount == 1; }));
  CommonsTaskHosts::CoroutineBehaviour()->StopAllCoroutines();
  // No frame passes between the stop and this check: ending the run itself must return the slot.
  EXPECT_EQ(rm().allLoadCount, 0);
  EXPECT_TRUE(rm().mListLoading.empty());

  // And the memory check is not held off.
  CustPlayerPrefs::MemorySize = 1000;
  // Half of the memory is in use, well above a tenth, and 20 seconds cover both the check interval
  // and the idle time of AUDIO. A marker left in mListLoading would make the check return early
  // and keep the entry.
  ResourceManager::totalReservedMemory = [] { return int64_t{500}; };
  world().virtualClock()->Advance(20);
  world().Step();
  EXPECT_FALSE(Entry("LoadResources/Res/A.ast"));
}

TEST_F(ResourceManagerTest, AClearWithLoadsInFlightNeverTakesTheCountBelowZero) {
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  for (int i = 0; i < 3; ++i) {
    const std::string path = "dep/n" + std::to_string(i) + ".ast";
    WriteText(path, "n");
    tasks.push_back(Start(rm().LoadResourceBrige(path, Param(), false, false, false, false, nullptr, true, "")));
  }
  ASSERT_EQ(rm().allLoadCount, 3);
  // Sets the counter to 0 while three runs still believe they hold a slot. Clear also raises
  // loadGeneration_, and runs begun before it must not subtract: three late decrements would give
  // -3 and let more loads than MAXLOAD through.
  rm().Clear(true);
  EXPECT_EQ(rm().allLoadCount, 0);

  // Their runs end uncounted; the runs that follow, and new loads, count again.
  WriteText("LoadResources/Res/After.ast", "After");
  tasks.push_back(Load("Res/After", Param()));
  // Starts at 0, so it records only a fall below zero; the checks after it show that counting has
  // resumed and balances again.
  int least = 0;
  ASSERT_TRUE(PumpUntilDone(tasks, [&] { least = std::min(least, rm().allLoadCount); }));
  EXPECT_EQ(least, 0);
  EXPECT_EQ(rm().allLoadCount, 0);
  EXPECT_TRUE(Entry("LoadResources/Res/After.ast"));
}

// --- Shaders.

TEST_F(ResourceManagerTest, TheFirstShaderIsRegisteredBeforeItsCallBack) {
  int calls = 0;
  // No bundle has been written yet, so FirstShader ends without its callback. Waiting for zero
  // running coroutines proves that it has ended and is not merely late.
  rm().LoadFirstShader([&] { ++calls; });
  ASSERT_TRUE(PumpUntil([&] { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() == 0; }));
  EXPECT_EQ(calls, 0) << "no first shader: start-up waits";

  WriteShader(ResourceManager::kFirstShaderPath, "Unlit/Transparent Colored");
  // A counted load could not start at all with this limit, so the callback is reached only if the
  // first shader bypasses the count.
  ResourceManager::MAXLOAD = 0;  // outside the limit
  rm().LoadFirstShader([&] {
    ++calls;
    EXPECT_TRUE(ShaderManager::FindShader("Unlit/Transparent Colored"));
  });
  ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
  auto entry = Entry(ResourceManager::kFirstShaderPath);
  // Both marks are needed for the first shader to stay cached through idle releases and full
  // clears, in a game or out of it.
  EXPECT_TRUE(entry->bInitialnize && entry->bInitialnizeGame);
  EXPECT_EQ(ShaderManager::FindShader("Other"), nullptr);
  // The widget toolkit's materials find it under the same name.
  EXPECT_EQ(widgets::ShaderLookup::FindShader(widgets::kDefaultShaderName),
            ShaderManager::FindShader("Unlit/Transparent Colored"));
}

TEST_F(ResourceManagerTest, TheShaderListLoadsOnceAndABrokenCopyIsFetchedAgainABoundedNumberOfTimes) {
  BaseConfig::debugOutPut = true;
  const std::string path = "LoadResources/Shader/ShaderList.ast";
  // A template whose root carries the list component, unlike the data-folder copy below, which has
  // the right name but no component.
  const nlohmann::json good = {
      {"name", "ShaderList"},
      {"components",
       {{{"type", "ShaderListObject"},
         {"fields", {{"shaderList", {"Unlit/A", "Unlit/B"}}, {"MorvelResourcesNotIncluded", {"x"}}}}}}}};
  // A broken copy in the data folder over a good one in the package.
  WriteTemplate(path, "ShaderList");
  const std::string text = good.dump();
  engine::BundleWriter packaged("packaged/" + path);
  packaged.Add("ShaderList", engine::AssetType::Template, "t.json", std::vector<uint8_t>(text.begin(), text.end()));
  packaged.WriteFile(app().ResolvePackagePath(CommonVariable::AssetBundleLoadPath()) + hx::LowerName(path));

  int calls = 0;
  // The two callbacks add 1 and 10, so the total tells which of them ran: 1 is right, 11 would
  // mean that the second call had loaded as well.
  rm().InitShader([&] { ++calls; });
  rm().InitShader([&] { calls += 10; });  // a second call returns at once
  ASSERT_TRUE(PumpUntil([&] { return ResourceManager::initedShader; }));
  EXPECT_EQ(calls, 1);
  // One failure is logged for the data-folder copy. DropShaderList then removes both the cache
  // entry and the file, so the second try reaches the packaged bundle.
  EXPECT_EQ(LogCount("ShaderListObject get null"), 1u);
  EXPECT_FALSE(std::filesystem::exists(Data() / hx::LowerName(path)));
  EXPECT_TRUE(ShaderManager::FindShader("Unlit/A") && ShaderManager::FindShader("Unlit/B"));
  EXPECT_EQ(*rm().MorvelResourcesNotIncluded, std::vector<std::string>{"x"});
  ASSERT_TRUE(ResourceManager::Slo);
  EXPECT_TRUE(Entry(path)->bInitialnize);
}

TEST_F(ResourceManagerTest, AShaderListThatStaysBrokenStillEndsItsLoading) {
  BaseConfig::debugOutPut = true;
  const std::string path = "LoadResources/Shader/ShaderList.ast";
  WriteTemplate(path, "ShaderList");
  engine::BundleWriter packaged("packaged");
  // The bytes spell a template that has only a name, so the packaged bundle lacks the component
  // too and no try can succeed.
  packaged.Add("ShaderList", engine::AssetType::Template, "t.json", {'{', '"', 'n', 'a', 'm', 'e', '"', ':', '"', 'L',
                                                                     '"', '}'});
  packaged.WriteFile(app().ResolvePackagePath(CommonVariable::AssetBundleLoadPath()) + hx::LowerName(path));

  int calls = 0;
  rm().InitShader([&] { ++calls; });
  ASSERT_TRUE(PumpUntil([&] { return ResourceManager::initedShader; }));
  EXPECT_EQ(calls, 1);
  // One message per try shows that the loop stops at its bound, and the callback still runs once
  // so that start-up can go on without the list.
  EXPECT_EQ(LogCount("ShaderListObject get null"), static_cast<size_t>(ResourceManager::kShaderListTries));
  EXPECT_TRUE(ShaderManager::shader_dic.empty());
}

// --- Instance counting and the template component.

TEST_F(ResourceManagerTest, InstancesCountForTheirTemplateAndItsChildren) {
  // Two children, because the second is looked up later with dynamic loading off and must not have
  // been touched before.
  WriteTemplate("LoadResources/Res/Tree.ast", "Tree", {{"children", {{{"name", "Leaf"}}, {{"name", "Root"}}}}});
  auto tree = std::dynamic_pointer_cast<engine::SceneObject>(LoadNow("Res/Tree")->param);
  ASSERT_TRUE(tree);
  const std::string key = "LoadResources/Res/Tree.ast";
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(key), 1) << "no entry yet";

  auto one = world().Instantiate(*tree);
  auto two = world().Instantiate(*tree);
  // The 1 that an uncounted key reads as is not a base to add to: the first instance sets the
  // entry to 1 and the second makes it 2.
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(key), 2);
  world().DestroyImmediate(one);
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(key), 1);

  auto leaf = ReferenceCountTools::FindChildToInstantiate(tree->transform(), "Leaf");
  ASSERT_TRUE(leaf);
  // The child carries the path of the whole template, so a copy of the leaf alone keeps the entire
  // bundle from being released.
  EXPECT_EQ(leaf->gameObject()->GetComponent<ReferenceCount>()->resPath, key);
  auto leafCopy = world().Instantiate(*leaf->gameObject());
  // One whole tree is left and one leaf copy was added, both under the same key.
  EXPECT_EQ(ReferenceCount::GetRefrenceCount(key), 2);
  EXPECT_EQ(ReferenceCountTools::FindChildToInstantiate(tree->transform(), "Nothing"), nullptr);

  BaseConfig::dynamicLoad = false;
  auto root = ReferenceCountTools::FindChildToInstantiate(tree->transform(), "Root");
  // Without dynamic loading there is no bundle to count for, so the child is returned without a
  // counting component.
  EXPECT_EQ(root->gameObject()->GetComponent<ReferenceCount>(), nullptr);
  EXPECT_THROW(ReferenceCountTools::FindChildToInstantiate(nullptr, "Leaf"), std::invalid_argument);
}

TEST_F(ResourceManagerTest, APrefabComponentPlacesItsTemplateOrChildUnderItself) {
  WriteTemplate("LoadResources/Res/Tree.ast", "Tree", {{"children", {{{"name", "Leaf"}}}}});
  auto whole = world().CreateObject("Whole");
  // A layer other than the default, so the checks below can tell that it was handed on to the
  // placed object and to its children.
  whole->set_layer(5);
  auto prefab = whole->AddComponent<PrefabOBJ>();
  prefab->res = "Res/Tree";
  auto part = world().CreateObject("Part")->AddComponent<PrefabOBJ>();
  part->res = "Res/Tree";
  part->res_child_name = "Leaf";
  auto none = world().CreateObject("None")->AddComponent<PrefabOBJ>();
  none->res = "Res/Tree";
  // A child name that does not exist must leave prefabObj null, not fall back to the whole
  // template.
  none->res_child_name = "Missing";
  world().Step();  // they start
  ASSERT_TRUE(PumpUntil([&] { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() == 0; }));
  ASSERT_TRUE(prefab->prefabObj && part->prefabObj);

  EXPECT_EQ(prefab->prefabObj->parent(), whole);
  EXPECT_EQ(prefab->prefabObj->layer(), 5);
  EXPECT_EQ(prefab->prefabObj->children().front()->layer(), 5);
  EXPECT_EQ(part->prefabObj->name(), "Leaf(Clone)");
  EXPECT_EQ(none->prefabObj, nullptr);
  // Keeps its own pointer, so the placed object can still be asked whether it is destroyed after
  // Del has run.
  auto placed = prefab->prefabObj;
  prefab->Del();
  world().Step();
  EXPECT_TRUE(placed->destroyed());
}

TEST_F(ResourceManagerTest, WaitFrameSmoothEndsAtASmoothFrameOrAfterASecondOfSlowOnes) {
  for (double frame : {0.01, 0.3}) {
    world().virtualClock()->set_frameDelta(frame);
    // One step puts the new frame length into effect before the task starts and reads it.
    world().Step();
    auto task = Start(ReferenceCountTools::WaitFrameSmooth());
    int frames = 0;
    // The bound turns a wait that never ends into a failed count instead of a test that hangs.
    while (!task->isDone() && frames < 100) {
      world().Step();
      ++frames;
    }
    // At 0.01 s the task is done in its first step, so no frame is counted. At 0.3 s three further
    // frames make only 0.9 s; together with the frame in which the task starts it is 1.2 s, which
    // passes the second. The 0.05 here merely separates the two cases.
    EXPECT_EQ(frames, frame < 0.05 ? 0 : 3) << frame;
  }
}

}  // namespace
