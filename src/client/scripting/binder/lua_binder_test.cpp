/*
 * Checks the native registry from the scripts' side: which types and members they see, and whether
 * calls, writes and events cross in both directions. The fixture binds a new Lua state for a test,
 * and Eval and ErrorOf run short chunks in it and return the result or the error as text.
 * ModuleTreeReader walks the bound tables into TypeRow records, which Describe turns into
 * comparable text. Lazily bound types appear in the tree after a require or a first use, so the
 * order of the steps within a test matters.
 */
#include "client/scripting/binder/lua_binder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/net/game_networks.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/shell/game/hx_game.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/scripting/notices/game_loading.h"
#include "client/core/common_variable.h"
#include "client/testing/client_test_env.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "luabind/class_registry.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "widgets/core/panel.h"
#include "widgets/input/event_listener.h"
#include "widgets/sprites/sprite.h"

namespace {

// What one registered type exposes, names sorted: the script contract in comparable form.
struct TypeRow {
  // Dotted path from the global table, such as "Net.CONNECTION_STATE".
  std::string path;
  std::string kind;  // "class", "static", "enum"
  std::string base;  // script path of the linked base ("" for none)
  // For an enum the value names are kept in readOnly; for classes and statics, number fields go to
  // constants.
  std::string functions, readWrite, readOnly, writeOnly, constants;  // space-separated
};

// Splits at blanks, sorts and joins with single spaces, so two lists with the same names in
// another order compare equal. An empty list gives an empty text.
std::string Sorted(const std::string& words) {
  std::istringstream in(words);
  std::vector<std::string> list{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
  std::sort(list.begin(), list.end());
  std::string out;
  for (const auto& w : list) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Puts the whole contract of a type in one text, so that a failed comparison shows the members
// that differ.
std::string Describe(const TypeRow& row) {
  return row.kind + " " + row.path + (row.base.empty() ? "" : " : " + row.base) + "\n  functions: " +
         Sorted(row.functions) + "\n  read-write: " + Sorted(row.readWrite) + "\n  read-only: " +
         Sorted(row.readOnly) + "\n  write-only: " + Sorted(row.writeOnly) + "\n  constants: " +
         Sorted(row.constants);
}

// Names of the keys of a registry table: getter or setter entries (false marks a one-way variable).
std::map<std::string, bool> RefEntries(lua_State* L, int ref) {
  // Takes the registry reference of the table and leaves the Lua stack as it was.
  std::map<std::string, bool> out;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // The key's type is tested before lua_tostring, which would change a number key in place and
    // upset lua_next. An entry holding false is kept as false, so the caller can tell it from a
    // usable accessor.
    if (lua_type(L, -2) == LUA_TSTRING) out[lua_tostring(L, -2)] = lua_toboolean(L, -1) != 0 || lua_islightuserdata(L, -1);
    // Drops the value but keeps the key, from which lua_next continues.
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

// Reads the tables of one Lua state into rows. Walk goes through the entries of a table, Visit
// decides what a nested table is, and ClassRow or EnumRow lists its members. Walk and Visit expect
// their table on top of the stack and leave the stack balanced, which the surrounding lua_next
// loops depend on.
class ModuleTreeReader {
 public:
  explicit ModuleTreeReader(lua_State* L) : L_(L) {}

  // Walks the global table; class, static and enum tables become rows, module functions factories.
  void Read() {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    // Marked as seen first, so a reference back to the global table does not start the walk again.
    seen_.insert(lua_topointer(L_, -1));
    Walk("");
    lua_pop(L_, 1);
  }
  // Keyed by path, so two readers' results can be matched by name.
  std::map<std::string, TypeRow> rows;
  // Paths of C functions found in plain modules. Those inside a class table are left to the
  // class's row, and those at the root, such as print, are left out.
  std::set<std::string> factories;

 private:
  // Lua's own libraries are not part of the registered contract. Walk asks this at the root level
  // alone, so a nested table with one of these names is still read.
  static bool Skipped(const std::string& name) {
    static const std::set<std::string> kLibraries = {"_G",  "package", "string", "table", "math", "io",
                                                     "os",  "debug",   "coroutine", "jit", "bit", "ffi"};
    return kLibraries.contains(name);
  }

  void Walk(const std::string& path) {
    // An absolute index, since the loop pushes a key and a value above the table and a relative
    // one would shift.
    const int table = lua_gettop(L_);
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) {
        const std::string key = lua_tostring(L_, -2);
        const std::string full = path.empty() ? key : path + "." + key;
        // The insert comes last in the condition, so a skipped library is not marked as seen. A
        // table reachable by two paths is visited under the first one found, and a cycle ends
        // here.
        if (lua_istable(L_, -1) && !(path.empty() && Skipped(key)) && seen_.insert(lua_topointer(L_, -1)).second) {
          Visit(full);
        } else if (lua_iscfunction(L_, -1) && !path.empty() && !InClass()) {
          factories.insert(full);
        }
      }
      lua_pop(L_, 1);
    }
  }
  // Called from inside Walk's loop, where the stack ends with table, key, value; that is why the
  // table is at -3. Another push before the call would break it.
  bool InClass() {
    lua_getfield(L_, -3, "__class");
    const bool cls = lua_islightuserdata(L_, -1);
    lua_pop(L_, 1);
    return cls;
  }

  // Tells the kinds apart by markers: a light userdata in "__class" means a class or static type,
  // an IntToEnum function of its own with a metatable means an enum, and the rest are plain
  // modules to walk further.
  void Visit(const std::string& path) {
    const int t = lua_gettop(L_);
    lua_getfield(L_, t, "__class");
    if (lua_islightuserdata(L_, -1)) {
      auto* cls = static_cast<luabind::ClassInfo*>(lua_touserdata(L_, -1));
      lua_pop(L_, 1);
      // The index t must still point at the class table, so the marker is popped before this.
      rows[path] = ClassRow(path, *cls, t);
      Walk(path);  // nested types
      return;
    }
    lua_pop(L_, 1);
    lua_pushliteral(L_, "IntToEnum");
    // Read raw, so that a table which would merely answer through its metatable is not taken for
    // an enum.
    lua_rawget(L_, t);
    const bool isEnum = lua_isfunction(L_, -1);
    lua_pop(L_, 1);
    // lua_getmetatable pushes nothing when there is no metatable, so falling through to Walk
    // leaves the table on top.
    if (isEnum && lua_getmetatable(L_, t)) {
      lua_getfield(L_, -1, "__index");
      rows[path] = EnumRow(path, lua_gettop(L_));
      // Removes the metatable and its "__index" table, where the enum's values were read.
      lua_pop(L_, 2);
      return;
    }
    Walk(path);
  }

  // Functions and number constants come from the class table itself, variables from the getter and
  // setter tables that the ClassInfo refers to.
  TypeRow ClassRow(const std::string& path, const luabind::ClassInfo& cls, int table) {
    TypeRow row{path, cls.type ? "class" : "static", cls.base != nullptr ? cls.base->path : "", "", "", "", "", ""};
    std::set<std::string> functions, constants;
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) {
        const std::string key = lua_tostring(L_, -2);
        // These three metamethods serve the binding and are not members a script would call.
        if (lua_isfunction(L_, -1) && key != "__index" && key != "__newindex" && key != "__gc") functions.insert(key);
        // lua_type is used because lua_isnumber would also accept a text such as "12".
        if (lua_type(L_, -1) == LUA_TNUMBER) constants.insert(key);
      }
      lua_pop(L_, 1);
    }
    std::map<std::string, bool> getters = RefEntries(L_, cls.gettersRef);
    // Instance and static accessors are merged; on an equal name the static entry replaces the
    // other.
    for (auto& [k, v] : RefEntries(L_, cls.staticGettersRef)) getters[k] = v;
    std::map<std::string, bool> setters = RefEntries(L_, cls.settersRef);
    for (auto& [k, v] : RefEntries(L_, cls.staticSettersRef)) setters[k] = v;
    std::set<std::string> rw, ro, wo;
    for (const auto& [name, readable] : getters) {
      // The contains test comes first, so that setters[name] does not add an entry for a missing
      // name.
      const bool writable = setters.contains(name) && setters[name];
      // A getter of true with a setter of false is read-only, and false with true is write-only.
      // The loop runs over the getters, so a write-only variable is found through its false getter
      // entry.
      if (readable && writable) rw.insert(name);
      else if (readable) ro.insert(name);
      else if (writable) wo.insert(name);
    }
    row.functions = Join(functions);
    row.readWrite = Join(rw);
    row.readOnly = Join(ro);
    row.writeOnly = Join(wo);
    row.constants = Join(constants);
    return row;
  }

  // The index points at the table of values, in which functions are methods and other entries are
  // value names.
  TypeRow EnumRow(const std::string& path, int values) {
    std::set<std::string> functions, names;
    lua_pushnil(L_);
    while (lua_next(L_, values) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) (lua_isfunction(L_, -1) ? functions : names).insert(lua_tostring(L_, -2));
      lua_pop(L_, 1);
    }
    // Added by hand, because IntToEnum was found in the enum's own table and not among the values.
    functions.insert("IntToEnum");
    return TypeRow{path, "enum", "", Join(functions), "", Join(names), "", ""};
  }

  // Borrowed: the state must outlive the reader.
  lua_State* L_;
  // Addresses of tables already visited. They are kept between calls, so a second Read would pass
  // over the tables it knows; use a new reader for a fresh walk.
  std::set<const void*> seen_;
};

// Gives a test its own state with the complete registry bound, on top of the shell environment.
class LuaBinderTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    state_ = std::make_unique<luabind::LuaState>();
    // The state has to be finished and started before Bind, and Bind needs the state's lock, which
    // is held until SetUp returns.
    state_->FinishOnMainThread();
    state_->Start();
    auto lock = state_->Lock();
    LuaBinder::Bind(*state_);
  }
  void TearDown() override {
    // The state goes before the shell environment, so its script objects are released while the
    // native side still exists.
    state_->Dispose();
    state_.reset();
    ShellTest::TearDown();
  }

  // Takes an expression, not a statement. The result passes through tostring and the global __r,
  // so nil reads as "nil", and of several results the first counts: a pcall gives "true" or
  // "false".
  std::string Eval(const std::string& expr) {
    state_->DoString("__r = tostring(" + expr + ")");
    lua_getglobal(state_->L(), "__r");
    // Copied before the pop, after which Lua may collect the string.
    std::string value = lua_tostring(state_->L(), -1);
    lua_pop(state_->L(), 1);
    return value;
  }
  // Catches script errors alone; another exception type passes through and fails the test.
  std::string ErrorOf(const std::string& chunk) {
    try {
      state_->DoString(chunk);
    } catch (const luabind::LuaError& e) {
      return e.what();
    }
    return "no error";
  }

  std::unique_ptr<luabind::LuaState> state_;
};

TEST_F(LuaBinderTest, LazyTypesBindOnFirstRequireWithTheirMembers) {
  // rawget looks without triggering a lazy binding, and the empty table stands in if CS does not
  // exist yet.
  EXPECT_EQ(Eval("rawget(CS or {}, 'DeviceInterface')"), "nil");
  // Arguments are evaluated from left to right, so the require has bound the type by the time the
  // field is read.
  EXPECT_EQ(Eval("rawequal(require('CS.DeviceInterface'), CS.DeviceInterface)"), "true");
  EXPECT_EQ(Eval("type(CS.DeviceInterface.GetDeviceID)"), "function");
  EXPECT_EQ(Eval("require('Net.CONNECTION_STATE').IntToEnum(2)"), "CONNECTED");
  // Loading one lazy type of a module must not bring in its neighbours.
  EXPECT_EQ(Eval("Net.DISCONNECT_ACTION == nil"), "true");
  EXPECT_EQ(Eval("require('Net.DISCONNECT_ACTION').APPEXIT:ToInt()"), "2");
  EXPECT_EQ(Eval("require('TemplatePlugins.Utility.LocalTag').__class ~= nil"), "true");
  EXPECT_EQ(Eval("DynamicDownload.MAX_DOWNRES_TRY .. ' ' .. DynamicDownload.MAX_DOWNAPP_TRY"), "2147483647 2");
  // The pieces are "b" for index 1 of the split text, counted from 0, then status 0, an unset
  // address as "nil" and the default 300.
  EXPECT_EQ(Eval("(function() local I = require('DynamicDownload.DynamicUpdateInfo'); local i = I.New(); "
                 "i.shareurl = 'a;b;c'; return i:ShareUrl(1) .. i.serverStatus .. tostring(i.resurl) .. i.coolDown_Ostav end)()"),
            "b0nil300");
  // A transform handed to the scripts binds its class first, so it arrives with its members.
  auto behaviour = world().CreateObject("holder")->AddComponent<CachedWenkBehaviour>();
  luabind::Stack<std::shared_ptr<CachedWenkBehaviour>>::Push(state_->L(), behaviour);
  lua_setglobal(state_->L(), "cached");
  // Handing over the behaviour alone has not bound the transform's class; reading CachedTransform
  // on the next line does.
  EXPECT_EQ(Eval("rawget(OstavEngine, 'Transform')"), "nil");
  // No children and the object's name: "0" followed by "holder".
  EXPECT_EQ(Eval("cached.CachedTransform.childCount .. cached.CachedGameObject.name"), "0holder");
  EXPECT_EQ(Eval("rawequal(rawget(OstavEngine, 'Transform'), require('OstavEngine.Transform'))"), "true");
}

TEST_F(LuaBinderTest, LazyPlatformTypesCarryTheirContractOnceRequired) {
  state_->DoString("require('Varlin.Utils.Sdk.Ostav.PlatformType') require('Varlin.Utils.Sdk.Ostav.PlatformAction')");
  // Read after the requires, since types that are still unbound have no table to walk.
  ModuleTreeReader tree(state_->L());
  tree.Read();
  // 100 platforms, by number; the names are the native module's.
  const auto& platforms = tree.rows.at("Varlin.Utils.Sdk.Ostav.PlatformType");
  // Names are separated by single spaces, so the count is the spaces plus one.
  EXPECT_EQ(std::count(platforms.readOnly.begin(), platforms.readOnly.end(), ' ') + 1, 100);
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformType.IntToEnum(997)"), "WechatPlatform");
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformType.YSDK:ToInt()"), "61");
  EXPECT_EQ(Eval("Varlin.Utils.Sdk.Ostav.PlatformAction.ACTION_SDKINIT:ToInt()"), "26");
}

TEST_F(LuaBinderTest, ScriptTablesReachTheNativeSideAsJson) {
  // The host classes must be registered before Init runs in the script, so that the upload is
  // recorded by them.
  auto host = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  state_->DoString("CS = CS or {} require('CS.DeviceInterface').Init() CS.DeviceInterface.UploadUserData({uid = 12})");
  const auto uploads = host.deviceUtil->script().CallsOf("UploadUserData");
  // An assertion, because the next line indexes the first call.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].args[0], engine::java::JavaValue(std::string(R"({"uid":12})")));
  EXPECT_EQ(Eval("require('Varlin.Utils.Sdk.Ostav.SDKUtilCenter').HashTableToDictionary({'a', k = 2}).k"), "2");
  // No result was stored for this request, so the script gets nil and not an error.
  EXPECT_EQ(Eval("SDKUtilHandler.Instance:GetRequestResult(24, 1) == nil"), "true");
  EXPECT_EQ(Eval("SDKUtilHandler.WrapTointPrefix(57, 'abc')"), "57_abc");
}

TEST_F(LuaBinderTest, ResourceAndSoundTypesBindLazilyWithTheirContract) {
  // Runs before AudioPlay is required: the factory already sits in the plain module of that name.
  // It accepts nil and still returns an object.
  EXPECT_EQ(Eval("type(TemplatePlugins.AudioMgr.AudioPlay.recordCallback(nil))"), "userdata");
  state_->DoString("require('CS.LOCAL_RES_TYPE') require('TemplatePlugins.AudioMgr.AudioManager') "
                   "require('TemplatePlugins.AudioMgr.AudioPlay')");
  EXPECT_EQ(Eval("CS.LOCAL_RES_TYPE.IntToEnum(10)"), "OTHERASSETS");
  EXPECT_EQ(Eval("CS.LOCAL_RES_TYPE.AUDIO_LOOP_INGO:ToInt()"), "3");
  state_->DoString("AudioPlay = TemplatePlugins.AudioMgr.AudioPlay");
  EXPECT_EQ(Eval("AudioPlay.extension .. tostring(AudioPlay.shareAudioPlay.pauseVoice)"), ".oggfalse");
  EXPECT_EQ(Eval("ResourceManager.MAXLOAD"), "100");
  // The write must reach the native static itself and not a copy in the script table.
  state_->DoString("ResourceManager.MAXLOAD = 7");
  EXPECT_EQ(ResourceManager::MAXLOAD, 7);
}

TEST_F(LuaBinderTest, ContractEdgeCases) {
  // Fixed keys can be read, never assigned; the game id can.
  EXPECT_EQ(Eval("CommonVariable.DESStringKey"), CommonVariable::DESStringKey());
  EXPECT_EQ(Eval("CommonVariable.DESFileKey"), CommonVariable::DESFileKey());
  EXPECT_EQ(ErrorOf("CommonVariable.DESStringKey = 'x'"), "CommonVariable.DESStringKey is read-only");
  EXPECT_EQ(ErrorOf("CommonVariable.DESFileKey = 'x'"), "CommonVariable.DESFileKey is read-only");
  state_->DoString("CommonVariable.GameId = 31");
  EXPECT_EQ(CommonVariable::GameId, 31u);
  EXPECT_EQ(Eval("CommonVariable.abOffset"), "711");

  struct EnumCase {
    int value;
    const char* name;
  };
  for (const EnumCase& c : std::vector<EnumCase>{{0, "None"}, {3, "KRW"}, {8, "MOP"}}) {
    const std::string n = std::to_string(c.value);
    // Numbers and names must match in both directions. rawequal also proves that IntToEnum returns
    // the very object stored under the name, so scripts may compare enum values directly.
    EXPECT_EQ(Eval("eLANGUAGE_DOMAIN.IntToEnum(" + n + ")"), c.name);
    EXPECT_EQ(Eval("rawequal(eLANGUAGE_DOMAIN.IntToEnum(" + n + "), eLANGUAGE_DOMAIN." + c.name + ")"), "true");
  }
  state_->DoString("LanguageManager.Instance:SetLanguageDomain(eLANGUAGE_DOMAIN.MOP)");
  // The same setting in two forms: the method gives lower-case text, the property gives the enum
  // value.
  EXPECT_EQ(Eval("LanguageManager.Instance:GetLanguageDomain()"), "mop");
  EXPECT_EQ(Eval("LanguageManager.Instance.LanguageDomain"), "MOP");

  // The records are variables only, and their lists and maps are the native containers.
  state_->DoString("DataForKesp.UserID = 77 DataForKesp.purchasePostData = 'post'");
  EXPECT_EQ(DataForKesp::UserID, 77);
  EXPECT_EQ(DataForKesp::purchasePostData(), std::optional<std::string>("post"));
  // One element is added natively and one by the script; both ending up in the list shows that it
  // is shared, not copied.
  DataForLua::objectIDDelList->push_back(5);
  state_->DoString("DataForLua.objectIDDelList:Add(9) DataForLua.hideCannonVisible['gun'] = true");
  EXPECT_EQ(*DataForLua::objectIDDelList, (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(DataForLua::hideCannonVisible->at("gun"), true);
  EXPECT_EQ(Eval("DataForLua.objectIDDelList.Count"), "2");
}

// The list of loads in flight has a type of its own; the scripts see an ordinary live list of texts.
TEST_F(LuaBinderTest, TheLoadingFileListIsALiveListOfTextsToTheScripts) {
  // The name "a" is added twice on purpose: the list keeps duplicates, and Remove must take out
  // just one.
  for (const char* name : {"a", "b", "a"}) GameLoading::AddLoadingFiles(name);
  // Script indexes start at 0. The list goes from a,b,a to a,B,a, then a,B,a,c, then z,a,B,a,c;
  // RemoveAt(1) leaves z,B,a,c and Remove('a') leaves z,B,c.
  state_->DoString(
      "q = DataForLua.loadingFiles q[1] = 'B' q:Add('c') q:Insert(0, 'z') q:RemoveAt(1) removed = q:Remove('a')");
  EXPECT_EQ(DataForLua::loadingFiles->Names(), (std::vector<std::string>{"z", "B", "c"}));
  GameLoading::RemoveLoadingFiles("B");
  GameLoading::AddLoadingFiles("z");
  // After the native changes the list is z,c,z: count and length 3, first item z, the earlier
  // removal true, z at 0, B not found as -1, c contained, and the joined copy "zcz".
  EXPECT_EQ(Eval("q.Count .. #q .. q[0] .. tostring(removed) .. q:IndexOf('z') .. q:IndexOf('B') .. "
                 "tostring(q:Contains('c')) .. table.concat(q:ToTable())"),
            "33ztrue0-1truezcz");
  // With three items the last index is 2; assigning at 3 is an error and does not append.
  EXPECT_NE(ErrorOf("q[3] = 'x'"), "no error");
  DataForLua::ViewVisibleValue = std::make_shared<std::vector<std::string>>();
  // A plain text list is another native type, so it cannot take the place of the loading list.
  EXPECT_NE(ErrorOf("DataForLua.loadingFiles = DataForLua.ViewVisibleValue"), "no error");
  state_->DoString("q:Clear()");
  EXPECT_TRUE(DataForLua::loadingFiles->empty());
}

TEST_F(LuaBinderTest, FactoriesAndEventsReachScriptFunctions) {
  // A handler made from nil does nothing; an SDK result arrives with its data as a table.
  EXPECT_EQ(Eval("Net.OnMsgProcess(nil) ~= nil"), "true");
  // Nil is accepted as an empty handler, but a value of another type is an argument error.
  EXPECT_EQ(ErrorOf("Net.OnMsgProcess(5)"), "bad argument #1 to 'OnMsgProcess' (function expected, got number)");
  state_->DoString(R"(
    seen = {}
    function onAuth(id, state, kind, data) seen[#seen + 1] = id .. ':' .. tostring(state) .. ':' .. data.name end
    SDKUtilHandler.Instance.authSuccessHandler:Add(onAuth)
  )");
  auto data = std::make_shared<const nlohmann::json>(nlohmann::json{{"name", "ann"}});
  // The JSON object reaches the handler as a Lua table, which is why the script can read
  // data.name.
  SDKUtilHandler::Instance().authSuccessHandler.Raise(4, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  state_->DoString("SDKUtilHandler.Instance.authSuccessHandler:Remove(onAuth)");
  SDKUtilHandler::Instance().authSuccessHandler.Raise(5, Varlin::Utils::Sdk::Ostav::ResponseState::Fail, 1, data);
  // The second raise came after Remove, so it must leave no entry.
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "4:1:ann");

  // A listener made by the registered factory is added and removed like the function it wraps.
  state_->DoString(R"(
    listener = Varlin.Utils.Sdk.Ostav.SDKUtilCenter.EventResultListener(function(id) seen[#seen + 1] = 'l' .. id end)
    SDKUtilHandler.Instance.purchaseResultHandler:Add(listener)
    SDKUtilHandler.Instance.purchaseResultHandler:Add(onAuth)
  )");
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(6, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  // Removal goes by the listener object, so onAuth stays registered and still receives the next
  // raise.
  state_->DoString("SDKUtilHandler.Instance.purchaseResultHandler:Remove(listener)");
  SDKUtilHandler::Instance().purchaseResultHandler.Raise(7, Varlin::Utils::Sdk::Ostav::ResponseState::Success, 1, data);
  // Request 6 reaches both handlers in the order they were added, request 7 just the remaining
  // one.
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "4:1:ann,l6,6:1:ann,7:1:ann");
}

TEST_F(LuaBinderTest, NewMembersReachTheirNativeOperations) {
  native::HostProfile profile;
  profile.channelConfig = R"({"channelID": 12})";
  profile.launchCount = 7;
  native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  app().set_platform(engine::RuntimePlatform::Android);
  // Called after the host classes and the platform are set, since the checks below read values
  // that come from them.
  CS::DeviceInterface::Init();

  // The channel id comes from the channel configuration; the launch count from the device services.
  EXPECT_EQ(Eval("(function() Common.RequestTokeId() return Common.GetTokeId end)()"), "12");
  EXPECT_EQ(Eval("CustPlayerPrefs.GetUserLostAnalysisOpID()"), "7");

  // The game object's connections, its entry and the base it is linked to.
  Varlin::Q9::HxGame::ResetStatics();
  auto game = Varlin::Q9::HxGame::_globalInstance();
  EXPECT_EQ(Eval("Varlin.Q9.HxGame._globalInstance._loginConnection.port"), "0");
  state_->DoString(R"(
    local game = Varlin.Q9.HxGame._globalInstance
    game._chatConnection = game._gameConnection
    chatIsGame = rawequal(game._chatConnection, game._gameConnection)
    hasInit = type(game.init) == 'function'
  )");
  EXPECT_EQ(Eval("chatIsGame and hasInit"), "true");
  // The script's assignment must have changed the native pointer as well, not just what the script
  // reads back.
  EXPECT_EQ(game->_chatConnection, game->_gameConnection);
  // The network's factory reaches a connection's factory as the same native object.
  state_->DoString(R"(
    local network = Varlin.Q9.GGameNetwork.GetInstance()
    local connection = Net.GTCPConnection.New()
    connection.messageFactory = network.messageFactoryInterface
    sameFactory = rawequal(connection.messageFactory, network.messageFactoryInterface)
    hasRegistry = network.messageProcessManager ~= nil
  )");
  EXPECT_EQ(Eval("sameFactory and hasRegistry"), "true");

  // The visibility words as a live list; the extensions by loading mode.
  DataForLua::ViewVisibleValue = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"0101"});
  // The first item "0101" followed by the count 1.
  EXPECT_EQ(Eval("DataForLua.ViewVisibleValue[0] .. DataForLua.ViewVisibleValue.Count"), "01011");
}

TEST_F(LuaBinderTest, TimeValuesStreamsAndRoutines) {
  // Date-time values from and to Unix seconds; the daily window across midnight.
  EXPECT_EQ(Eval("TemplatePlugins.Utility.OstavEngineHelperFunc.GetTimeStamp("
                 "TemplatePlugins.Utility.OstavEngineHelperFunc.GetUnixDateTime(1234567))"),
            "1234567");
  // At 23:00 the window from 22:00 to 02:00 ends on the next day, hence a day difference of 1 with
  // hours 22 and 2. If the call fails, startTime holds the error text, so the comparison shows it.
  // The two values made with New(5) are separate objects that must compare equal by value.
  state_->DoString(R"(
    local H = TemplatePlugins.Utility.OstavEngineHelperFunc
    local now = Std.DateTime.New(2026, 3, 10, 23, 0, 0)
    local ok, startTime, endTime = pcall(H.ConvetTimeStr, '22:00', '02:00', now, false, nil, nil)
    window = ok and (tostring(endTime.Day - startTime.Day) .. ' ' .. startTime.Hour .. ' ' .. endTime.Hour) or startTime
    ordered = Std.DateTime.New(2026, 1, 1) < Std.DateTime.New(2026, 1, 2) and Std.DateTime.New(5) == Std.DateTime.New(5)
  )");
  EXPECT_EQ(Eval("window"), "1 22 2");
  EXPECT_EQ(Eval("ordered"), "true");

  // The class library's streams for the digest and the text reader.
  EXPECT_EQ(Eval("CommonVariable.GetMD5FromFileStream(require('Std.IO.MemoryStream').New('abc'))"),
            "900150983cd24fb0d6963f7d28e17f72");
  // The text ends at the zero byte, so "cd" is not returned.
  EXPECT_EQ(Eval("CommonVariable.ReadString(require('Std.IO.BinaryReader').New(Std.IO.MemoryStream.New('ab\\0cd')))"),
            "ab");

  // A native task in its script form: started on the shared host, stopped through its handle or routine.
  hx::testing::WriteText(Data() / "probe.txt", "fetched");
  // The purchase routine is started and stopped, then started again, which must fail; select(2,
  // ...) picks the error text out of pcall's results. The first request asks for "Probe.txt"
  // although the file is "probe.txt", because names are lower-cased on fetching.
  state_->DoString(R"(
    param = CoroutineParamBytes.New()
    handle = Commons.StartCoroutine(TemplatePlugins.Utility.OstavEngineHelperFunc.GetFile('Probe.txt', param))
    purchase = TemplatePlugins.Utility.OstavEngineHelperFunc.GetFile('probe.txt', CoroutineParamBytes.New())
    Commons.StartPurchaseCoroutine(purchase)
    Commons.StopPurchaseCoroutine(purchase)
    again = select(2, pcall(Commons.StartCoroutine, purchase))
  )");
  EXPECT_EQ(Eval("again"), "the routine has been started already");
  // An operation already under way (a web request, a bundle load) is waited for by the handle.
  luabind::Stack<std::shared_ptr<engine::AsyncOperation>>::Push(state_->L(), std::make_shared<engine::AsyncOperation>());
  lua_setglobal(state_->L(), "running");
  EXPECT_EQ(Eval("Commons.StartCoroutine(running) ~= nil"), "true");
  // The file request completes on the engine's I/O thread: frames run until it has (bounded in time).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Steps frames until the buffer arrives, with a short sleep to give the I/O thread time; the
  // deadline turns a lost request into a failure instead of a hang.
  while (Eval("param.buffer ~= nil") == "false" && std::chrono::steady_clock::now() < deadline) {
    world().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Eval("param.buffer and param.buffer:ToString()"), "fetched");
  // By now the request has delivered its buffer, and stopping its handle must still not raise an
  // error.
  EXPECT_EQ(Eval("pcall(Commons.StopCoroutine, handle)"), "true");
}

TEST_F(LuaBinderTest, WidgetsAndTheirEventsReachTheScripts) {
  auto rootObject = world().CreateObject("UIRoot");
  rootObject->AddComponent<widgets::Panel>();
  auto sprite = world().CreateObject("button", rootObject)->AddComponent<widgets::Sprite>();
  luabind::Stack<std::shared_ptr<widgets::Sprite>>::Push(state_->L(), sprite);
  lua_setglobal(state_->L(), "sprite");
  // Sets properties, a click handler and a tween from the script. The tween has duration 0, so its
  // target alpha is expected below without a frame being run.
  state_->DoString(R"(
    clicked = {}
    sprite.width = 120
    sprite.pivot = require('GlivWidget.Pivot').TopLeft
    GlivEventListener.Get(sprite.gameObject).onClick = function(go) clicked[#clicked + 1] = go.name end
    tween = GlivTweenAlpha.Begin(sprite.gameObject, 0, 0.25)
  )");
  EXPECT_EQ(sprite->width(), 120);
  EXPECT_EQ(sprite->pivot(), widgets::Pivot::TopLeft);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
  // Raised from the native side on the listener of the same object, which must be the one the
  // script attached its function to.
  widgets::EventListener::Get(sprite->gameObject())->OnClick();
  EXPECT_EQ(Eval("table.concat(clicked, ',')"), "button");
  EXPECT_EQ(Eval("require('GlivLabel.Overflow').IntToEnum(2)"), "ResizeFreely");
  EXPECT_EQ(Eval("require('OstavEngine.Camera') ~= nil"), "true");
}

TEST_F(LuaBinderTest, ASecondFreshStateGetsTheSameTree) {
  luabind::LuaState second;
  second.FinishOnMainThread();
  second.Start();
  {
    // Held just for the binding, in a block of its own, and released before the tree is read.
    auto lock = second.Lock();
    LuaBinder::Bind(second);
  }
  // Two readers, because a reader belongs to one state and remembers the tables it has seen.
  ModuleTreeReader a(state_->L()), b(second.L());
  a.Read();
  b.Read();
  // With equal sizes, finding the paths of one tree in the other proves that the sets of paths are
  // the same.
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (const auto& [path, row] : a.rows) EXPECT_EQ(Describe(row), Describe(b.rows.at(path)));
  second.Dispose();
}

}  // namespace
