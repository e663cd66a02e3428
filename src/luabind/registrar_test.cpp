#include "luabind/registrar.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

#include "luabind/lua_state_test_util.h"
#include "luabind/stack.h"

namespace {

class Widget : public engine::Object {
 public:
  using engine::Object::Object;
  const char* TypeName() const override { return "Widget"; }
  int32_t Width() const { return width_; }
  void set_Width(int32_t w) { width_ = w; }
  void set_Secret(std::string s) { secret = std::move(s); }
  std::string Describe(const std::string& prefix) const { return prefix + name(); }
  int32_t depth = 3;
  std::string secret;
  std::shared_ptr<Widget> parent;  // required: nil is refused
  std::shared_ptr<Widget> owner;   // may be absent

 private:
  int32_t width_ = 10;
};

// Properties kept outside the class: free functions that take the object first.
std::string WidgetTitle(const Widget* w) { return "[" + w->secret + "]"; }
void SetWidgetTitle(Widget* w, const std::string& title) { w->secret = title; }
int32_t WidgetArea(const Widget* w) { return w->Width() * w->depth; }

class Button : public Widget {
 public:
  using Widget::Widget;
  const char* TypeName() const override { return "Button"; }
  int32_t Clicks() const { return clicks; }
  int32_t clicks = 0;
};

class Lazy : public engine::Object {
 public:
  using engine::Object::Object;
  int32_t value = 5;
};

enum class Mode : int32_t { Off = 0, On = 1, Auto = 7 };
enum class LazyMode : int32_t { Slow = 0, Fast = 1 };

// A native type the scripts have no class for.
struct Opaque {
  std::string tag;
};

// An event as the system declares them: Add/Remove of std::function, removal by script identity.
struct IntEvent {
  using Fn = std::function<void(int32_t)>;
  void Add(const Fn& fn) { list.push_back(fn); }
  void Remove(const Fn& fn) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Fn& f) { return luabind::CallbackEquals(f, fn); });
    if (it != list.end()) list.erase(it);
  }
  void Clear() { list.clear(); }
  void Raise(int32_t v) {
    for (auto& f : std::vector<Fn>(list)) f(v);
  }
  std::vector<Fn> list;
};

struct Tools {
  static inline int32_t counter = 0;
  static inline std::string label = "L";
  static int32_t Add3(int32_t a, int32_t b, int32_t c) { return a + b + c; }
  static std::string Kind(int32_t) { return "int"; }
  static std::string KindText(const std::string&) { return "text"; }
  static std::string KindTwo(int32_t, int32_t) { return "two"; }
  static std::string Md5Text(const std::string&) { return "text"; }
  static std::string Md5Bytes(luabind::SharedBytes) { return "bytes"; }
  static int32_t GetPosition(int32_t id, float& x, float& y, std::string& name) {
    x = 1.5f;
    y = -2.0f;
    name = "n" + std::to_string(id);
    return 1;
  }
  static void Fail() { throw std::runtime_error("native failure text"); }
  static std::shared_ptr<Widget> Make(const std::string& name) { return std::make_shared<Button>(name); }
  static Mode Flip(Mode m) { return m == Mode::On ? Mode::Off : Mode::On; }
  static inline std::function<std::string(int32_t)> stored;
  static void Store(std::function<std::string(int32_t)> fn) { stored = std::move(fn); }
  static inline std::shared_ptr<Lazy> lazyObject;
  static std::shared_ptr<Lazy> GetLazy() { return lazyObject; }
  static LazyMode GetLazyMode() { return LazyMode::Fast; }
  static std::shared_ptr<Opaque> MakeOpaque(const std::string& tag) { return std::make_shared<Opaque>(Opaque{tag}); }
  static std::string OpaqueTag(std::shared_ptr<Opaque> o) { return o ? o->tag : "none"; }
  static void Attach(const std::shared_ptr<Widget>& child, const std::shared_ptr<Widget>& parent) {
    child->parent = parent;
  }
  static inline std::shared_ptr<Widget> current = std::make_shared<Widget>("current");
  static std::string RunWith(int32_t, std::function<void()> fn) {
    fn();
    return "call-back";
  }
  static std::string RunOn(int32_t, std::shared_ptr<Widget> w) { return w->name(); }
  static inline IntEvent event;
};

struct Holder {
  explicit Holder(std::shared_ptr<Widget> w) : widget(std::move(w)) {}
  std::shared_ptr<Widget> widget;
};

struct EventOwner : engine::Object {
  IntEvent changed;
};

void RegisterLazy(luabind::Registrar& r) {
  r.BeginClass<Lazy>("Lazy").Variable<&Lazy::value>("value").EndClass();
}

int OpenLazy(lua_State* L) { return luabind::OpenLazyType(L, "CS", "Lazy", &RegisterLazy); }

void RegisterLazyMode(luabind::Registrar& r) {
  r.BeginEnum<LazyMode>("LazyMode").EnumValue("Slow", LazyMode::Slow).EnumValue("Fast", LazyMode::Fast).EndEnum();
}

int OpenLazyMode(lua_State* L) { return luabind::OpenLazyType(L, "CS", "LazyMode", &RegisterLazyMode); }

// Lazily bound types whose openers count their runs; one fails while `failing` is set, one is derived from
// another lazily bound type.
struct Flaky {
  int32_t value = 3;
};
struct LazyBase : engine::Object {
  int32_t baseValue = 11;
};
struct LazyDerived final : LazyBase {};
struct LazyCounts {
  static inline int flakyRuns = 0;
  static inline bool failing = false;
};
void RegisterFlaky(luabind::Registrar& r) {
  ++LazyCounts::flakyRuns;
  if (LazyCounts::failing) throw std::runtime_error("flaky opener failed");
  r.BeginClass<Flaky>("Flaky").Variable<&Flaky::value>("value").EndClass();
}
int OpenFlaky(lua_State* L) { return luabind::OpenLazyType(L, "CS", "Flaky", &RegisterFlaky); }
void RegisterLazyBase(luabind::Registrar& r) {
  r.BeginClass<LazyBase, engine::Object>("LazyBase").Variable<&LazyBase::baseValue>("baseValue").EndClass();
}
int OpenLazyBase(lua_State* L) { return luabind::OpenLazyType(L, "CS", "LazyBase", &RegisterLazyBase); }
void RegisterLazyDerived(luabind::Registrar& r) { r.BeginClass<LazyDerived, LazyBase>("LazyDerived").EndClass(); }
int OpenLazyDerived(lua_State* L) { return luabind::OpenLazyType(L, "CS", "LazyDerived", &RegisterLazyDerived); }

class RegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.FinishOnMainThread();
    state.Start();
    luabind::Registrar r(state);
    r.BeginModule("");
    r.BeginModule("CS");
    // Button first: its base Widget is registered later and linked then.
    r.BeginClass<Button, Widget>("Button")
        .Constructor<Button, std::string>()
        .ReadOnly<&Button::Clicks>("Clicks")
        .EndClass();
    r.BeginClass<Widget>("Widget")
        .Constructor<Widget>()
        .Constructor<Widget, std::string>()
        .Function<&Widget::Describe>("Describe")
        .Variable<&Widget::Width, &Widget::set_Width>("width")
        .Variable<&Widget::depth>("depth")
        .WriteOnly<&Widget::set_Secret>("Secret")
        .Variable<&WidgetTitle, &SetWidgetTitle>("title")
        .ReadOnly<&WidgetArea>("area")
        .Variable<&Widget::parent>("parent")
        .NullableVariable<&Widget::owner>("owner")
        .Constant("MaxDepth", 99)
        .EndClass();
    r.BeginStaticClass("Tools")
        .Function<&Tools::Add3>("Add3")
        .Function<&Tools::Kind>("Kind")
        .Function<&Tools::KindText>("Kind")
        .Function<&Tools::KindTwo>("Kind")
        .Function<&Tools::Md5Text>("GetMD5")
        .Function<&Tools::Md5Bytes>("GetMD5")
        .Function<&Tools::Md5Bytes>("OnlyBytes")
        .Function<&Tools::GetPosition>("GetPosition")
        .Function<&Tools::Fail>("Fail")
        .Function<&Tools::Make>("Make")
        .Function<&Tools::Flip>("Flip")
        .Function<&Tools::Store>("Store")
        .Function<&Tools::GetLazy>("GetLazy")
        .Function<&Tools::GetLazyMode>("GetLazyMode")
        .Function<&Tools::MakeOpaque>("MakeOpaque")
        .Function<&Tools::OpaqueTag, luabind::NilAt<1>>("OpaqueTag")
        .Function<&Tools::Attach, luabind::NilAt<2>>("Attach")
        .Function<&Tools::RunWith>("Run")
        .Function<&Tools::RunOn>("Run")
        .Variable<&Tools::counter>("counter")
        .Variable<&Tools::current>("current")
        .ReadOnly<&Tools::label>("label")
        .DelegateFactory<void(bool, std::string)>("finishCall")
        .EndClass();
    r.BeginEnum<Mode>("Mode").EnumValue("Off", Mode::Off).EnumValue("On", Mode::On).EnumValue("Auto", Mode::Auto).EndEnum();
    r.BeginClass<Holder>("Holder").Constructor<Holder, std::shared_ptr<Widget>>().EndClass();
    r.BeginClass<EventOwner>("EventOwner").Event<&EventOwner::changed>("changed").EndClass();
    r.Preload<Lazy>("CS.Lazy", OpenLazy);
    r.Preload<LazyMode>("CS.LazyMode", OpenLazyMode);
    r.Preload<Flaky>("CS.Flaky", OpenFlaky);
    r.Preload<LazyBase>("CS.LazyBase", OpenLazyBase);
    r.Preload<LazyDerived>("CS.LazyDerived", OpenLazyDerived);
    r.EndModule();
    LazyCounts::flakyRuns = 0;
    LazyCounts::failing = false;
    Tools::counter = 0;
    Tools::stored = nullptr;
    Tools::lazyObject = nullptr;
  }

  std::string Eval(const std::string& expr) { return luabind::testing::Eval(state, expr); }
  std::string ErrorOf(const std::string& chunk) {
    const std::string error = luabind::testing::ErrorOf(state, chunk, "chunk");
    return error.empty() ? "no error" : error;
  }
  void SetGlobal(const char* name, const auto& value) {
    luabind::Stack<std::decay_t<decltype(value)>>::Push(state.L(), value);
    lua_setglobal(state.L(), name);
  }

  luabind::LuaState state;
};

TEST_F(RegistrarTest, ClassesThroughTheModuleTreeWithALateBase) {
  EXPECT_EQ(Eval("CS.Widget.New('w'):Describe('name=')"), "name=w");
  // Members of the late base reach the subclass: functions, variables, constants.
  state.DoString("b = CS.Button.New('ok') b.width = 25 b.depth = 4");
  EXPECT_EQ(Eval("b:Describe('') .. b.width .. b.depth .. b.Clicks .. b.MaxDepth"), "ok254099");
  EXPECT_EQ(Eval("CS.Button.MaxDepth"), "99");
  EXPECT_EQ(Eval("typeof(b).FullName .. ' ' .. typeof(CS.Widget).Name"), "CS.Button Widget");
  // Identity: the same object is the same userdata, and native gets the object back.
  auto made = std::make_shared<Button>("same");
  SetGlobal("x1", std::static_pointer_cast<Widget>(made));
  SetGlobal("x2", made);
  EXPECT_EQ(Eval("rawequal(x1, x2)"), "true");
  lua_getglobal(state.L(), "x1");
  EXPECT_EQ(luabind::Stack<std::shared_ptr<Button>>::Check(state.L(), -1, 1), made);
  lua_pop(state.L(), 1);
  EXPECT_EQ(Eval("CS.Tools.Make('m').Clicks"), "0");  // pushed as its dynamic class
}

TEST_F(RegistrarTest, FreeFunctionPropertiesServeEachInstanceAndItsSubclasses) {
  state.DoString("w = CS.Widget.New('w') w.title = 'a' b = CS.Button.New('b') b.title = 'b' b.depth = 2");
  EXPECT_EQ(Eval("w.title .. b.title .. w.area .. b.area"), "[a][b]3020");
  EXPECT_EQ(Eval("tostring(CS.Widget.title)"), "nil") << "an instance property is not on the class table";
  EXPECT_EQ(ErrorOf("w.area = 1"), "CS.Widget.area is read-only");
}

TEST_F(RegistrarTest, OverloadsChooseByCountAndKindWithExactErrors) {
  EXPECT_EQ(Eval("CS.Tools.Kind(1) .. CS.Tools.Kind('s') .. CS.Tools.Kind(1, 2)"), "inttexttwo");
  EXPECT_EQ(ErrorOf("CS.Tools.Kind(true)"), "invalid arguments to method: CS.Tools.Kind");
  EXPECT_EQ(ErrorOf("CS.Widget.New(1, 2)"), "invalid arguments to ctor method: CS.Widget.New");
  EXPECT_EQ(ErrorOf("CS.Tools.Add3(1, 'x', 3)"), "bad argument #2 to 'Add3' (number expected, got string)");
  EXPECT_EQ(ErrorOf("CS.Tools.Add3(1, {}, 3)"), "bad argument #2 to 'Add3' (number expected, got table)");
  // One signature: the count is checked first, self and out parameters included.
  EXPECT_EQ(ErrorOf("CS.Tools.Add3(1, 2)"), "invalid arguments to method: CS.Tools.Add3");
  EXPECT_EQ(ErrorOf("CS.Tools.Add3(1, 2, 3, 4)"), "invalid arguments to method: CS.Tools.Add3");
  EXPECT_EQ(ErrorOf("CS.Widget.New('w'):Describe()"), "invalid arguments to method: CS.Widget.Describe");
  EXPECT_EQ(ErrorOf("CS.Widget.New('w').Describe('x')"), "invalid arguments to method: CS.Widget.Describe");
  EXPECT_EQ(ErrorOf("CS.Tools.GetPosition(7, 0, 0)"), "invalid arguments to method: CS.Tools.GetPosition");
  EXPECT_EQ(ErrorOf("CS.Button.New()"), "invalid arguments to ctor method: CS.Button.New");
  EXPECT_EQ(ErrorOf("CS.Widget.New('w').Describe(5, 'x')"),
            "calling 'Describe' on bad self (CS.Widget expected, got number)");
  // Text and byte array stay apart; a string stands for bytes where no text overload exists.
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2});
  SetGlobal("arr", bytes);
  EXPECT_EQ(Eval("CS.Tools.GetMD5('abc') .. CS.Tools.GetMD5(arr) .. CS.Tools.OnlyBytes('abc')"), "textbytesbytes");
}

TEST_F(RegistrarTest, OutParametersVariablesAndErrors) {
  EXPECT_EQ(Eval("table.concat({CS.Tools.GetPosition(7, 0, 0, nil)}, ',')"), "1,1.5,-2,n7");
  state.DoString("w = CS.Widget.New('v') w.Secret = 'hidden' CS.Tools.counter = 12");
  EXPECT_EQ(Tools::counter, 12);
  EXPECT_EQ(Eval("CS.Tools.counter .. CS.Tools.label"), "12L");
  EXPECT_EQ(ErrorOf("CS.Tools.label = 'x'"), "CS.Tools.label is read-only");
  // A static library keeps its members: a misspelt name is an error, not a new field.
  EXPECT_EQ(ErrorOf("CS.Tools.countr = 1"), "field or property countr does not exist in CS.Tools");
  EXPECT_EQ(Eval("rawget(CS.Tools, 'countr')"), "nil");
  EXPECT_EQ(ErrorOf("local c = CS.Button.New('b') c.Clicks = 3"), "CS.Button.Clicks is read-only");
  EXPECT_EQ(ErrorOf("local s = w.Secret"), "CS.Widget.Secret is write-only");
  EXPECT_EQ(ErrorOf("w.width = 'wide'"), "bad argument #1 to '?' (number expected, got string)");
  EXPECT_EQ(ErrorOf("CS.Tools.Fail()"), "native failure text");
  EXPECT_EQ(Eval("select(2, pcall(CS.Tools.Fail))"), "native failure text");
}

TEST_F(RegistrarTest, DestroyedObjectRaisesALuaError) {
  auto widget = std::make_shared<Widget>("gone");
  SetGlobal("w", widget);
  EXPECT_EQ(Eval("w.depth"), "3");
  engine::MarkDestroyed(*widget);
  EXPECT_EQ(ErrorOf("local d = w.depth"), "attempt to access a destroyed CS.Widget object");
  EXPECT_EQ(ErrorOf("CS.Widget.Describe(w, '')"), "attempt to access a destroyed CS.Widget object");
  EXPECT_EQ(Eval("w"), "null");
}

TEST_F(RegistrarTest, EnumsAreCachedUserdataWithIntToEnum) {
  EXPECT_EQ(Eval("CS.Mode.On == CS.Mode.IntToEnum(1)"), "true");
  EXPECT_EQ(Eval("rawequal(CS.Tools.Flip(CS.Mode.Off), CS.Mode.On)"), "true");
  EXPECT_EQ(Eval("CS.Mode.Auto.value .. tostring(CS.Mode.Auto) .. CS.Mode.On:ToInt()"), "7Auto1");
  EXPECT_EQ(Eval("CS.Tools.Flip(1) == CS.Mode.Off"), "true");
  EXPECT_NE(ErrorOf("CS.Mode.On = 5"), "no error");
}

TEST_F(RegistrarTest, DelegatesFactoriesAndEvents) {
  // Automatic wrapping of a delegate parameter.
  state.DoString("CS.Tools.Store(function(n) return 'got' .. n end)");
  ASSERT_TRUE(Tools::stored);
  EXPECT_EQ(Tools::stored(4), "got4");
  state.DoString("CS.Tools.Store(nil)");
  EXPECT_EQ(Tools::stored(4), "");
  // A factory with self; its call-back object passes through a delegate parameter of its signature.
  state.DoString("view = {tag = 'V'} cb = CS.Tools.finishCall(function(self, e, m) view.seen = self.tag .. tostring(e) .. m end, view)");
  lua_getglobal(state.L(), "cb");
  auto callback = luabind::Stack<std::function<void(bool, std::string)>>::Check(state.L(), -1, 1);
  lua_pop(state.L(), 1);
  callback(true, "msg");
  EXPECT_EQ(Eval("view.seen"), "Vtruemsg");
  EXPECT_EQ(ErrorOf("CS.Tools.finishCall(5)"), "bad argument #1 to 'finishCall' (function expected, got number)");
  EXPECT_EQ(ErrorOf("CS.Tools.finishCall(function() end, 7)"),
            "bad argument #2 to 'finishCall' (table expected, got number)");
  EXPECT_EQ(ErrorOf("CS.Tools.finishCall()"), "bad argument #1 to 'finishCall' (function expected, got no value)");
  EXPECT_EQ(Eval("CS.Tools.finishCall(nil) ~= nil"), "true");
  // An error inside the script function reaches the native invoker.
  state.DoString("bad = CS.Tools.finishCall(function() error('inside', 0) end)");
  lua_getglobal(state.L(), "bad");
  auto failing = luabind::Stack<std::function<void(bool, std::string)>>::Check(state.L(), -1, 1);
  lua_pop(state.L(), 1);
  EXPECT_THROW(failing(false, ""), luabind::LuaError);

  auto owner = std::make_shared<EventOwner>();
  SetGlobal("owner", owner);
  state.DoString(R"(
    sum = 0
    function onChanged(v) sum = sum + v end
    owner.changed:Add(onChanged)
    owner.changed:Add(onChanged)
  )");
  owner->changed.Raise(2);
  EXPECT_EQ(Eval("sum"), "4");
  state.DoString("owner.changed:Remove(onChanged)");
  owner->changed.Raise(3);
  EXPECT_EQ(Eval("sum"), "7");
  EXPECT_EQ(ErrorOf("owner.changed:Add(5)"), "bad argument #1 to 'changed.Add' (function expected, got number)");
}

TEST_F(RegistrarTest, EventsTakeCallbackObjectsAndCanBeAssigned) {
  {
    luabind::Registrar r(state);
    r.BeginModule("CS").DelegateFactory<void(int32_t)>("IntListener").EndModule();
  }
  auto owner = std::make_shared<EventOwner>();
  SetGlobal("owner", owner);
  state.DoString(R"(
    seen = {}
    listener = CS.IntListener(function(v) seen[#seen + 1] = 'l' .. v end)
    owner.changed:Add(listener)
    owner.changed:Add(function(v) seen[#seen + 1] = 'f' .. v end)
  )");
  owner->changed.Raise(1);
  state.DoString("owner.changed:Remove(listener)");
  owner->changed.Raise(2);
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "l1,f1,f2");
  // Assigning makes the value the one subscriber; the event's own handle and nil as well.
  state.DoString("owner.changed = listener owner.changed = owner.changed");
  owner->changed.Raise(3);
  EXPECT_EQ(owner->changed.list.size(), 1u);
  state.DoString("owner.changed = nil");
  owner->changed.Raise(4);
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "l1,f1,f2,l3");
  EXPECT_EQ(ErrorOf("owner.changed = 7"), "bad argument #1 to '?' (function expected, got number)");
}

TEST_F(RegistrarTest, LazyTypeIsBoundOnFirstPushOrRequire) {
  Tools::lazyObject = std::make_shared<Lazy>("lz");
  EXPECT_EQ(Eval("rawget(CS, 'Lazy')"), "nil");
  EXPECT_EQ(Eval("CS.Tools.GetLazy().value"), "5");
  EXPECT_EQ(Eval("rawequal(require('CS.Lazy'), CS.Lazy)"), "true");
  EXPECT_EQ(Eval("CS.Tools.GetLazy().value"), "5");
  // A value of a lazily loaded enum binds the enum first, so it is the enum's member.
  EXPECT_EQ(Eval("rawget(CS, 'LazyMode')"), "nil");
  EXPECT_EQ(Eval("rawequal(CS.Tools.GetLazyMode(), require('CS.LazyMode').Fast)"), "true");
}

TEST_F(RegistrarTest, LazyOpenersRunOnceAFailureRetriesAndTheFirstEntryWins) {
  // A failing opener is a script error, and nothing is kept for the name: the next require runs it again.
  LazyCounts::failing = true;
  EXPECT_EQ(Eval("select(2, pcall(require, 'CS.Flaky')):match('flaky opener failed') ~= nil"), "true");
  LazyCounts::failing = false;
  EXPECT_EQ(Eval("require('CS.Flaky').__class ~= nil"), "true");
  EXPECT_EQ(Eval("rawequal(require('CS.Flaky'), CS.Flaky)"), "true");
  EXPECT_EQ(LazyCounts::flakyRuns, 2);
  // A second entry for a type that has an opener changes nothing, the preload table included.
  {
    luabind::Registrar r(state);
    r.Preload<Flaky>("CS.FlakyAgain", OpenLazy);
  }
  EXPECT_EQ(Eval("package.preload['CS.FlakyAgain'] == nil"), "true");
  EXPECT_EQ(luabind::LuaState::From(state.L())->Classes().LazyOpener(typeid(Flaky)), &OpenFlaky);
}

TEST_F(RegistrarTest, ALazyTypeBindsItsLazyBaseWithIt) {
  SetGlobal("derived", std::make_shared<LazyDerived>());
  EXPECT_EQ(Eval("derived.baseValue"), "11");
  EXPECT_EQ(Eval("rawget(CS, 'LazyBase') ~= nil and rawequal(require('CS.LazyBase'), CS.LazyBase)"), "true");
}

TEST_F(RegistrarTest, ObjectsOfUnregisteredTypesTravelThroughTheScripts) {
  state.DoString("o = CS.Tools.MakeOpaque('inner') same = CS.Tools.OpaqueTag(o) gone = CS.Tools.OpaqueTag(nil)");
  EXPECT_EQ(Eval("same .. ',' .. gone .. ',' .. type(o)"), "inner,none,userdata");
  EXPECT_EQ(Eval("o.anything"), "nil");
  EXPECT_EQ(ErrorOf("CS.Tools.OpaqueTag(CS.Widget.New('w'))"), "invalid arguments to method: CS.Tools.OpaqueTag");
}

TEST_F(RegistrarTest, NilOrAnotherTypeWhereAnObjectIsRequiredIsTheEntrysInvalidArguments) {
  state.DoString("w = CS.Widget.New('w') b = CS.Button.New('b') o = CS.Tools.MakeOpaque('o')");
  struct Case {
    const char* chunk;
    const char* error;
  };
  const Case cases[] = {
      {"CS.Tools.Attach(nil, w)", "invalid arguments to method: CS.Tools.Attach"},
      {"CS.Tools.Attach(5, w)", "invalid arguments to method: CS.Tools.Attach"},
      {"CS.Tools.Attach(o, w)", "invalid arguments to method: CS.Tools.Attach"},
      {"CS.Tools.Attach(w, 'p')", "invalid arguments to method: CS.Tools.Attach"},
      {"CS.Tools.OnlyBytes(nil)", "invalid arguments to method: CS.Tools.OnlyBytes"},
      {"CS.Tools.GetMD5(nil)", "invalid arguments to method: CS.Tools.GetMD5"},
      {"CS.Holder.New(nil)", "invalid arguments to ctor method: CS.Holder.New"},
      {"w.parent = nil", "invalid arguments to method: CS.Widget.parent"},
      {"b.parent = {}", "invalid arguments to method: CS.Button.parent"},
      {"CS.Tools.current = nil", "invalid arguments to method: CS.Tools.current"},
      {"w.owner = o", "invalid arguments to method: CS.Widget.owner"},
      // Among signatures nil picks none that takes an object or a call-back there.
      {"CS.Tools.Run(1, nil)", "invalid arguments to method: CS.Tools.Run"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.chunk), c.error) << c.chunk;
  EXPECT_EQ(Tools::current->name(), "current");
  // The refused argument's number and class stay on the state's last native error.
  ErrorOf("CS.Tools.Attach(w, o)");
  const std::exception_ptr error = state.lastNativeError();
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const luabind::InvalidObjectArgument& e) {
    EXPECT_EQ(e.argNo(), 2);
    EXPECT_EQ(e.expected(), "CS.Widget");
  }
  // Where the registration lets nil through, it arrives as an absent object.
  state.DoString("w.parent = b CS.Tools.Attach(b, w) CS.Tools.Attach(w, nil) w.owner = b w.owner = nil");
  EXPECT_EQ(Eval("tostring(w.parent) .. ',' .. tostring(w.owner) .. ',' .. b.parent:Describe('')"), "nil,nil,w");
  EXPECT_EQ(Eval("CS.Tools.OpaqueTag(nil)"), "none");
  EXPECT_EQ(Eval("CS.Tools.Run(1, function() end) .. ',' .. CS.Tools.Run(1, w)"), "call-back,w");
}

TEST_F(RegistrarTest, ALazyTypeFirstPushedInsideACoroutineBindsToo) {
  Tools::lazyObject = std::make_shared<Lazy>("lz");
  EXPECT_EQ(Eval("select(2, coroutine.resume(coroutine.create(function() return CS.Tools.GetLazy().value end)))"),
            "5");
}

TEST_F(RegistrarTest, UnreferencedObjectsAreReleasedStepByStep) {
  auto widget = std::make_shared<Widget>("kept");
  SetGlobal("w", widget);
  EXPECT_EQ(widget.use_count(), 2);
  state.DoString("w = nil");
  state.CollectAll();
  EXPECT_EQ(state.Translator().PendingCount(), 1u);
  EXPECT_EQ(widget.use_count(), 2);  // still held until the release step
  state.StepCollect();
  EXPECT_EQ(widget.use_count(), 1);
  EXPECT_EQ(state.Translator().LiveCount(), 0u);
}

// What a step finds it releases in that step: dropped objects do not wait in a backlog. (The loop's own
// results release some of them before the step.)
TEST_F(RegistrarTest, AStepReleasesEveryDroppedObjectItFinds) {
  const size_t liveBefore = state.Translator().LiveCount();
  state.DoString("for i = 1, 1000 do local o = CS.Widget.New('gone') end");
  state.CollectAll();
  ASSERT_GT(state.Translator().PendingCount(), 0u);
  ASSERT_EQ(state.Translator().LiveCount(), liveBefore + state.Translator().PendingCount());
  state.StepCollect();
  EXPECT_EQ(state.Translator().PendingCount(), 0u);
  EXPECT_EQ(state.Translator().LiveCount(), liveBefore);
}

// Released objects give their translator slots back: pushing wave after wave of new objects that the
// scripts drop keeps to the slots of one wave, and every object still held keeps its own userdata.
TEST_F(RegistrarTest, ReleasedSlotsAreReusedAndHeldObjectsKeepTheirUserdata) {
  std::vector<std::shared_ptr<Widget>> held;
  for (int i = 0; i < 50; ++i) held.push_back(std::make_shared<Widget>("held"));
  for (size_t i = 0; i < held.size(); ++i) SetGlobal(("h" + std::to_string(i)).c_str(), held[i]);
  state.DoString("first = h7");
  for (int wave = 0; wave < 5; ++wave) {
    state.DoString("for i = 1, 300 do local o = CS.Widget.New('gone') end");
    state.CollectAll();
    while (state.Translator().PendingCount() > 0) state.StepCollect();
    EXPECT_EQ(state.Translator().LiveCount(), held.size());
    EXPECT_LE(state.Translator().SlotCount(), held.size() + 300) << wave;
  }
  SetGlobal("again", held[7]);
  EXPECT_EQ(Eval("tostring(rawequal(again, first))"), "true");
  for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].use_count(), 2) << i;
}

// Without a full collection: the collector's own steps, as the frames drive it, end with the dropped
// objects released and the held ones kept.
TEST_F(RegistrarTest, TheCollectorsOwnCyclesLeadToTheRelease) {
  auto kept = std::make_shared<Widget>("kept");
  auto dropped = std::make_shared<Widget>("dropped");
  SetGlobal("k", kept);
  SetGlobal("d", dropped);
  state.DoString("d = nil");
  for (int frame = 0; frame < 10000 && dropped.use_count() > 1; ++frame) {
    state.DoString("local t = {} for i = 1, 100 do t[i] = {i} end");  // garbage that drives the collector
    state.CollectStep(0);
    state.StepCollect();
  }
  EXPECT_EQ(dropped.use_count(), 1);
  EXPECT_EQ(kept.use_count(), 2);
  EXPECT_EQ(Eval("k:Describe('')"), "kept");
}

// An object pushed again between the collection of its userdata and its release stays linked, with one
// userdata; closing the state drops every link.
TEST_F(RegistrarTest, APushBeforeTheReleaseKeepsTheObjectAndClosingDropsEveryLink) {
  auto widget = std::make_shared<Widget>("back");
  SetGlobal("w", widget);
  state.DoString("w = nil");
  state.CollectAll();
  ASSERT_EQ(state.Translator().PendingCount(), 1u);
  SetGlobal("w", widget);
  SetGlobal("again", widget);
  state.StepCollect();
  EXPECT_EQ(state.Translator().PendingCount(), 0u);
  EXPECT_EQ(widget.use_count(), 2);
  EXPECT_EQ(Eval("tostring(rawequal(w, again)) .. w:Describe('')"), "trueback");
  state.Dispose();
  EXPECT_EQ(widget.use_count(), 1);
}

// Between the host's release steps, a bound function's object result releases dropped objects once it is
// pushed, on the thread that finished the state; a native push, and a result on another thread (a worker
// holding the state's lock), leave them to the step.
TEST_F(RegistrarTest, AnObjectResultOnTheMainThreadReleasesDroppedObjects) {
  auto dropped = std::make_shared<Widget>("dropped");
  SetGlobal("d", dropped);
  state.DoString("d = nil");
  state.CollectAll();
  ASSERT_EQ(state.Translator().PendingCount(), 1u);
  SetGlobal("pushed", std::make_shared<Widget>("native"));
  std::thread([this] {
    auto lock = state.Lock();
    state.DoString("fromWorker = CS.Tools.Make('worker')");
  }).join();
  EXPECT_EQ(state.Translator().PendingCount(), 1u);
  EXPECT_EQ(dropped.use_count(), 2);
  state.DoString("kept = CS.Tools.current");
  EXPECT_EQ(state.Translator().PendingCount(), 0u);
  EXPECT_EQ(dropped.use_count(), 1);
  // A loop's results drain a large backlog before the next step.
  state.DoString("held = {} for i = 1, 200 do held[i] = CS.Widget.New('gone') end held = nil");
  state.CollectAll();
  ASSERT_EQ(state.Translator().PendingCount(), 200u);
  state.DoString("for i = 1, 200 do local c = CS.Tools.current end");
  EXPECT_EQ(state.Translator().PendingCount(), 0u);
  EXPECT_EQ(Eval("fromWorker:Describe('') .. pushed:Describe('') .. kept:Describe('')"), "workernativecurrent");
}

// The collector frees many blocks of an object userdata's size; one whose bytes read like an object box
// (its tag and a live slot) is not the userdata of that slot, so the object stays.
TEST_F(RegistrarTest, AFreedBlockThatReadsLikeAnObjectUserdataReleasesNothing) {
  auto widget = std::make_shared<Widget>("kept");
  SetGlobal("w", widget);
  const size_t live = state.Translator().LiveCount();
  // Texts of every length around the userdata's block, each the box's first bytes over and over: the
  // tag, then slot 1 to 8 (the live ones among them).
  state.DoString(R"(
    local tag = string.char(0x58, 0x4A, 0x42, 0x4F)
    for slot = 1, 8 do
      local unit = tag .. string.char(slot, 0, 0, 0)
      for n = 1, 120 do local text = string.rep(unit, 16):sub(1, n) .. slot end
    end)");
  state.CollectAll();
  state.StepCollect();
  EXPECT_EQ(state.Translator().PendingCount(), 0u);
  EXPECT_EQ(state.Translator().LiveCount(), live);
  EXPECT_EQ(widget.use_count(), 2);
  EXPECT_EQ(Eval("w:Describe('')"), "kept");
}

// Two states at once: each has one userdata for the object and its own link, closing one leaves the
// other's, and a state made after the first closed links the object anew; closed states leave nothing
// in the object.
TEST_F(RegistrarTest, AnObjectInTwoStatesIsOneUserdataInEachUntilEachDropsIt) {
  auto MakeState = [] {
    auto made = std::make_unique<luabind::LuaState>();
    made->FinishOnMainThread();
    made->Start();
    luabind::Registrar r(*made);
    r.BeginModule("").BeginModule("CS").BeginClass<Widget>("Widget").Function<&Widget::Describe>("Describe").EndClass();
    r.EndModule().EndModule();
    return made;
  };
  auto PushTwice = [](luabind::LuaState& into, const std::shared_ptr<Widget>& widget) {
    luabind::Stack<std::shared_ptr<Widget>>::Push(into.L(), widget);
    lua_setglobal(into.L(), "a");
    luabind::Stack<std::shared_ptr<Widget>>::Push(into.L(), widget);
    lua_setglobal(into.L(), "b");
    return luabind::testing::Eval(into, "tostring(rawequal(a, b)) .. a:Describe(',')");
  };
  auto widget = std::make_shared<Widget>("both");
  auto other = MakeState();
  // Objects of its own in the other state's first slots, which the first state's slot numbers name too.
  std::vector<std::shared_ptr<Widget>> others;
  for (int i = 0; i < 4; ++i) {
    others.push_back(std::make_shared<Widget>("other"));
    luabind::Stack<std::shared_ptr<Widget>>::Push(other->L(), others.back());
    lua_setglobal(other->L(), ("o" + std::to_string(i)).c_str());
  }
  EXPECT_EQ(PushTwice(state, widget), "true,both");
  EXPECT_EQ(PushTwice(*other, widget), "true,both");
  EXPECT_EQ(widget.use_count(), 3);
  state.DoString("a = nil b = nil");
  state.CollectAll();
  state.StepCollect();
  EXPECT_EQ(widget.use_count(), 2);
  EXPECT_EQ(PushTwice(state, widget), "true,both");
  state.Dispose();
  EXPECT_EQ(widget.use_count(), 2);
  auto third = MakeState();
  EXPECT_EQ(PushTwice(*third, widget), "true,both");
  EXPECT_EQ(PushTwice(*other, widget), "true,both");
  EXPECT_EQ(luabind::testing::Eval(*other, "tostring(rawequal(a, b))"), "true");
  other->Dispose();
  third->Dispose();
  EXPECT_EQ(widget.use_count(), 1);
  EXPECT_EQ(widget->bindingSlot(), 0);
}

TEST_F(RegistrarTest, MembersAddedAfterTheFirstLookupAreSeen) {
  state.DoString("b = CS.Button.New('late') first = b.width");
  // A script method on the base's class table, an object stored there, and a native member added later.
  state.DoString("function CS.Widget:Twice() return self.width * 2 end CS.Widget.shared = CS.Widget.New('s')");
  {
    luabind::Registrar r(state);
    r.BeginModule("CS").BeginClass<Widget>("Widget").ReadOnly<&Widget::Width>("LateWidth").EndClass().EndModule();
  }
  EXPECT_EQ(Eval("first .. ',' .. b:Twice() .. ',' .. b.LateWidth .. ',' .. tostring(b.shared.name == nil)"),
            "10,20,10,true");
  EXPECT_EQ(Eval("rawequal(b.shared, CS.Widget.shared) and b.missing == nil"), "true");
}

}  // namespace
