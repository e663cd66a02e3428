/*
 * Checks the script-driven components end to end: a Lua host is started from script bundles,
 * components are added to a world, and the text recorded by the Lua functions is compared.
 * Creation and enabling happen inside AddComponent while start waits for the next Step, and the
 * expected strings rest on that order. The components' function caches are static, so the tests
 * that count entries need them empty at the beginning. The last test uses no host and gives two
 * Lua states of its own to a local cache.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/resources/manager/resource_test_env.h"
#include "client/scripting/components/lua_physics_behaviour.h"
#include "client/scripting/components/lua_serialize_field.h"
#include "client/scripting/components/lua_wenk_behaviour.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/assets/template_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_events.h"
#include "luabind/stack.h"

namespace {

using engine::ContactPhase;
using engine::PhysicsEvents;

// The real script host with a behaviour module whose functions record what they receive in Calls.
class ScriptComponentsTest : public hx::testing::ResourceTest {
 protected:
  // The order matters: the folders are set and both script bundles written before the host starts,
  // since the host loads its scripts from them.
  void SetUp() override {
    ResourceTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    // Main creates Heard and Requires as globals, so they exist before the behaviour module, which
    // is required later, adds to them.
    WriteScript("Main", R"(
      Heard = {}
      Requires = 0
      function Note() end  -- the package's network scripts report to it
      function Hear(text) Heard[#Heard + 1] = text end
      function Main() end
    )");
    // The module body counts its own runs. Lua's require does not run a loaded module again, so
    // Requires shows real loads, not calls to require. The rawequal test yields the "true" in the
    // expected strings: the transform passed is the very Lua value that go.transform gives.
    WriteScript("Fishing/NetBehaviour", R"(
      Requires = Requires + 1
      NetBehaviour = {}
      function NetBehaviour.Awake(go, tr) Hear('awake ' .. go.name .. ' ' .. tostring(rawequal(tr, go.transform))) end
      function NetBehaviour.Start(go, tr) Hear('start ' .. go.name .. ' ' .. tostring(rawequal(tr, go.transform))) end
      function NetBehaviour.Enable(id) Hear('enable ' .. id) end
      function NetBehaviour.Disable(id) Hear('disable ' .. id) end
      function NetBehaviour.Destroy(id) Hear('destroy ' .. id) end
      function NetBehaviour.Hit(id) Hear('hit ' .. id) end
      function NetBehaviour.Fail() error('net broke') end
    )");
    StartHost();
  }

  // Startup finishes asynchronously, so the helper pumps until the host reports it is ready;
  // without the wait a test could look for globals that Main has not made yet.
  void StartHost() {
    host().InitLuaState();
    host().StartCodeLogic();
    ASSERT_TRUE(PumpUntil([] { return LuaManager::inited; }));
  }

  LuaManager& host() { return LuaManager::Instance(); }
  // Gives each module a bundle of its own at the path the script loader derives from the module
  // name, which is how a later require finds it.
  void WriteScript(const std::string& module, const std::string& source) {
    engine::BundleWriter writer("script-" + module);
    writer.Add(module, engine::AssetType::Text, "script.lua", std::vector<uint8_t>(source.begin(), source.end()));
    WriteBundle(ScriptLoader::BundlePath(module), writer);
  }
  // Passes the value through a global as text, so numbers and strings are compared alike: a
  // Requires of 1 comes back as "1".
  std::string Eval(const std::string& expression) {
    host().LuaState()->DoString("__probe = tostring(" + expression + ")");
    return host().LuaState()->GetTable("_G").Get<std::string>("__probe");
  }
  std::string Calls() { return Eval("table.concat(Heard, '; ')"); }

  // What a script does to give an object a behaviour: add it and name its module and functions.
  std::shared_ptr<LuaWenkBehaviour> AddBehaviour(const std::string& objectName) {
    // AddComponent already runs Awake and OnEnable, while the names below are still empty. That is
    // why no test using this helper hears an enable call for the creation itself.
    auto behaviour = std::dynamic_pointer_cast<LuaWenkBehaviour>(world().CreateObject(objectName)->AddComponent("LuaWenkBehaviour"));
    behaviour->set_LuaFile("Fishing/NetBehaviour");
    behaviour->set_StartFunctionName("NetBehaviour.Start");
    behaviour->set_OnEnableFunctionName("NetBehaviour.Enable");
    behaviour->set_OnDisableFunctionName("NetBehaviour.Disable");
    behaviour->set_OnDestroyFunctionName("NetBehaviour.Destroy");
    return behaviour;
  }
};

// Follows one component through its whole life. Start requires the module and passes the object
// and transform; the later calls pass an id.
TEST_F(ScriptComponentsTest, AnAddedBehaviourRequiresItsFileAtStartAndPassesObjectThenIds) {
  auto behaviour = AddBehaviour("net");
  EXPECT_EQ(Calls(), "") << "added before its names were set: nothing to call at creation";
  world().Step();
  EXPECT_EQ(Eval("Requires"), "1");
  EXPECT_EQ(Calls(), "start net true");

  behaviour->set_enabled(false);
  // Registered between the two switches, so the disable before it passes -1 and the enable after
  // it passes 12.
  ObjectIDManager::Isntance().SetObjectID(behaviour->gameObject(), 12);
  behaviour->set_enabled(true);
  // Destroying an enabled object disables it first, hence "disable 12" ahead of "destroy 12".
  world().DestroyImmediate(behaviour->gameObject());
  EXPECT_EQ(Calls(), "start net true; disable -1; enable 12; disable 12; destroy 12");
}

TEST_F(ScriptComponentsTest, InstancesShareOneCacheEntryPerFunctionName) {
  auto first = AddBehaviour("first");
  world().Step();
  EXPECT_EQ(LuaWenkBehaviour::functionDic.size(), 1u) << "the start function (enabled before it had names)";
  // The second instance never looks the global up: it finds the handle cached by the first.
  host().LuaState()->DoString("Original = NetBehaviour.Start; NetBehaviour.Start = function() Hear('replaced') end");
  auto second = AddBehaviour("second");
  world().Step();
  // A fresh lookup by the second instance would have found the replacement and recorded "replaced"
  // instead.
  EXPECT_EQ(Calls(), "start first true; start second true");
  EXPECT_EQ(LuaWenkBehaviour::functionDic.size(), 1u);
  EXPECT_EQ(CS::LuaPhysicsBehaviour::functionDic.size(), 0u) << "the physics component keeps a cache of its own";
}

TEST_F(ScriptComponentsTest, ABehaviourFromATemplateRunsItsAwakeFileOnceAndKeepsItsNames) {
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Net", "components": [
      {"type": "LuaWenkBehaviour", "fields": {"luaFile": "Fishing/NetBehaviour", "doFileAwake": true,
       "awakeFunctionName": "NetBehaviour.Awake", "startFunctionName": "NetBehaviour.Start"}}]})"));
  // Building the template calls no script: the one awake call recorded below carries the clone's
  // name.
  const auto prefab = engine::BuildTemplate(world(), model);
  auto copy = world().Instantiate(*prefab);
  auto behaviour = copy->GetComponent<LuaWenkBehaviour>();
  ASSERT_TRUE(behaviour);
  EXPECT_EQ(behaviour->GetLuaFile(), "Fishing/NetBehaviour");
  EXPECT_TRUE(behaviour->doFileAwake);
  EXPECT_EQ(Calls(), "awake Net(Clone) true");
  // Were the start to require the file again, the module would run a second time.
  host().LuaState()->DoString("package.loaded['Fishing/NetBehaviour'] = nil");
  // The awake call left doFileAwake set, so Start goes straight to resolving its function. It
  // still finds it, because clearing package.loaded does not remove the global NetBehaviour table.
  world().Step();
  EXPECT_EQ(Eval("Requires"), "1");
  EXPECT_EQ(Calls(), "awake Net(Clone) true; start Net(Clone) true");
}

// Covers two starts that cannot succeed: one with nothing to require or call, and one whose
// function raises an error.
TEST_F(ScriptComponentsTest, WithoutAFileOrNamesTheStartLogsAndCallsNothing) {
  auto behaviour = std::dynamic_pointer_cast<LuaWenkBehaviour>(world().CreateObject("bare")->AddComponent("LuaWenkBehaviour"));
  world().Step();
  EXPECT_TRUE(hx::testing::Logged("luaFile"));
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(Eval("Requires"), "0");

  // A script error in a call-back reaches the engine, which logs it; the object lives on.
  auto failing = AddBehaviour("failing");
  // Replaces the name before the step, so Start requires the module normally and only the call
  // itself fails.
  failing->set_StartFunctionName("NetBehaviour.Fail");
  world().Step();
  EXPECT_TRUE(hx::testing::Logged("net broke"));
  EXPECT_FALSE(failing->destroyed());
}

TEST_F(ScriptComponentsTest, AfterTheHostClearsNothingIsCalledAndTheCachesAreEmpty) {
  auto behaviour = AddBehaviour("net");
  world().Step();
  ASSERT_GT(LuaWenkBehaviour::functionDic.size(), 0u);
  ASSERT_TRUE(behaviour->onStart);
  // Holding the state here keeps the object in memory after Clear. The component's weak pointer
  // can therefore still be locked, and it is the disposed flag that has to stop the calls below.
  auto state = host().LuaState();
  host().Clear();
  EXPECT_EQ(LuaWenkBehaviour::functionDic.size(), 0u);
  // Disabling and destroying would each call a named function if the state were still usable; here
  // both must return early.
  behaviour->set_enabled(false);
  world().DestroyImmediate(behaviour->gameObject());
  EXPECT_TRUE(state->disposed());
  EXPECT_FALSE(behaviour->onStart) << "its own handles died with the state";
}

TEST_F(ScriptComponentsTest, ScriptsSetABehaviourUpThroughItsId) {
  auto behaviour = world().CreateObject("scripted")->AddComponent<LuaWenkBehaviour>();
  // The script call below passes no awake name, so this value shows that the set-up leaves that
  // field alone.
  behaviour->set_AwakeFunctionName("Kept");
  host().LuaState()->GetTable("_G").Set("behaviour", behaviour);
  host().LuaState()->DoString(R"(
    assert(LuaUtilityFunction.SetObjectID(behaviour, 5) == 1)
    assert(LuaUtilityFunction.SetObjectID(nil, 6) == 0)
    LuaUtilityFunction.SetLuaWenkBehaviour(5, 'Fishing/NetBehaviour', 'NetBehaviour.Start', 'NetBehaviour.Destroy',
                                           'NetBehaviour.Enable', 'NetBehaviour.Disable')
    _, Missing = pcall(LuaUtilityFunction.SetLuaWenkBehaviour, 6, '', '', '', '', ''))");
  EXPECT_EQ(behaviour->GetStartFunctionName(), "NetBehaviour.Start");
  EXPECT_EQ(behaviour->GetOnDestroyFunctionName(), "NetBehaviour.Destroy");
  EXPECT_EQ(behaviour->onEnableFunctionName, "NetBehaviour.Enable");
  EXPECT_EQ(behaviour->onDisableFunctionName, "NetBehaviour.Disable");
  EXPECT_EQ(behaviour->awakeFunctionName, "Kept");
  // Id 6 was never taken, because registering nil returned 0. The set-up call therefore fails, and
  // pcall hands its message to Missing.
  EXPECT_EQ(Eval("Missing"), "SetLuaWenkBehaviour: no LuaWenkBehaviour under id 6");
  world().Step();
  // Only start is heard: the component was enabled when it was added, before the script named an
  // enable function.
  EXPECT_EQ(Calls(), "start scripted true");
}

// Raises events on both sides of the component's start, with and without a function name for the
// event.
TEST_F(ScriptComponentsTest, PhysicsEventsCallTheirNamedFunctionsWithTheObjectId) {
  auto object = world().CreateObject("fish");
  auto collider = object->AddComponent<engine::BoxCollider>();
  auto physics = std::dynamic_pointer_cast<CS::LuaPhysicsBehaviour>(object->AddComponent("LuaPhysicsBehaviour"));
  ASSERT_TRUE(physics);
  physics->set_LuaFile("Fishing/NetBehaviour");
  physics->set_OnTriggerEnterFunctionName("NetBehaviour.Hit");
  physics->set_OnCollisionStayFunctionName("NetBehaviour.Hit");
  // The fish is the first collider in the trigger events and the second in the collision events,
  // so the component must be reached from either position.
  auto net = world().CreateObject("net")->AddComponent<engine::BoxCollider>();
  net->isTrigger = true;
  auto rock = world().CreateObject("rock")->AddComponent<engine::BoxCollider>();

  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, collider, net);
  EXPECT_EQ(Calls(), "") << "before its start the component has no state";
  world().Step();
  EXPECT_EQ(Eval("Requires"), "1");
  ObjectIDManager::Isntance().SetObjectID(object, 7);
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, collider, net);
  PhysicsEvents::RaiseTrigger(ContactPhase::Exit, collider, net);  // no function named
  PhysicsEvents::RaiseCollision(ContactPhase::Stay, rock, collider);
  PhysicsEvents::RaiseCollision(ContactPhase::Enter, rock, collider);  // no function named
  // Of the four events after the start, only trigger enter and collision stay have names, giving
  // two hits with id 7.
  EXPECT_EQ(Calls(), "hit 7; hit 7");
}

TEST_F(ScriptComponentsTest, SerializedArraysReachTheScriptsAsLiveListsAndCopiesOwnTheirs) {
  auto object = world().CreateTemplate("holder");
  auto fields = std::dynamic_pointer_cast<LuaSerializeField>(object->AddComponent("LuaSerializeField"));
  ASSERT_TRUE(fields);
  auto marker = world().CreateTemplate("marker");
  // The marker becomes a child of the holder, which puts the reference to it inside the copied
  // tree and makes it subject to remapping.
  marker->SetParent(object);
  *fields->SerializeFiled_Double = {1.5, 2};
  *fields->SerializeFiled_String = {"a"};
  fields->SerializeFiled_Object->push_back(marker);
  const auto copy = world().Instantiate(*object)->GetComponent<LuaSerializeField>();
  EXPECT_EQ(*copy->SerializeFiled_Double, (std::vector<double>{1.5, 2}));
  // Compares the shared pointers, not the contents: equal numbers in one shared list would let a
  // change to the copy reach the template.
  EXPECT_NE(copy->SerializeFiled_Double, fields->SerializeFiled_Double);
  ASSERT_EQ(copy->SerializeFiled_Object->size(), 1u);
  EXPECT_EQ(copy->SerializeFiled_Object->at(0), copy->gameObject()->FindChild("marker")) << "remapped into the copy";

  luabind::LuaTable globals = host().LuaState()->GetTable("_G");
  globals.Set("fields", copy);
  // The script index counts from 0, so the assignment turns the first number from 1.5 into 9, and
  // both edits show in the native vectors without any writing back.
  host().LuaState()->DoString("fields.SerializeFiled_String:Add('b'); fields.SerializeFiled_Double[0] = 9");
  EXPECT_EQ(*copy->SerializeFiled_String, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copy->SerializeFiled_Double->at(0), 9);
}

// A cached handle whose state was disposed of is no handle: the next state's function is found instead.
TEST(LuaFunctionCacheTest, AHandleOfADisposedStateIsNeverHandedOut) {
  LuaFunctionCache cache;
  // Brings a state up in the order it needs before running a chunk, then defines Net.Cast to
  // return the given word, which tells the two states' functions apart.
  auto define = [](luabind::LuaState& state, const char* body) {
    state.FinishOnMainThread();
    state.Start();
    state.DoString(std::string("Net = {Cast = function() return '") + body + "' end}");
  };
  luabind::LuaState first;
  define(first, "first");
  EXPECT_FALSE(cache.Resolve("", &first));
  EXPECT_FALSE(cache.Resolve("Net.Missing", &first));
  EXPECT_EQ(cache.size(), 0u) << "a name not found is not cached";
  EXPECT_EQ(cache.Resolve("Net.Cast", &first).Invoke<std::string>(), "first");
  // The entry for Net.Cast was cached from this state, so both calls below meet a handle whose
  // state is gone.
  first.Dispose();
  EXPECT_FALSE(cache.GetFunction("Net.Cast"));
  EXPECT_FALSE(cache.Resolve("Net.Cast", &first)) << "no lookup in a disposed state";

  luabind::LuaState second;
  define(second, "second");
  // The same name now has to lead to the new state's function; a stale entry would block it or
  // return "first".
  EXPECT_EQ(cache.Resolve("Net.Cast", &second).Invoke<std::string>(), "second");
  // A static call empties this local cache too, so it reaches caches beyond the ones the
  // components share.
  LuaFunctionCache::ClearAll();
  EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
