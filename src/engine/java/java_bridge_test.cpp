/*
 * Drives the bridge from the caller's handles down to C++ peers that stand in for Java objects.
 * The fixture registers test.Probe in the process-wide registry, with a factory that keeps a
 * pointer to each object it makes and a separate peer for the static members. Tests call through
 * JavaObject, JavaClass or CallStatic, then look at the peer behind the handle or at the text of
 * the JavaException. The registry is cleared before and after each test, because it outlives the
 * fixture.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/java_class.h"
#include "engine/java/java_exception.h"
#include "engine/java/java_object.h"
#include "engine/java/java_registry.h"

namespace engine::java {
namespace {

// A small Java class of the test's own: it remembers what reached it.
class Probe : public JavaPeer {
 public:
  // The class name is a parameter so that one peer type can serve both as test.Probe and as the
  // activity, test.Activity.
  explicit Probe(std::string name = "test.Probe") : JavaPeer(std::move(name)) {
    // The signature comes from the template type, here (Ljava/lang/String;IJZ)V, and a caller's
    // argument types must spell exactly that.
    methods().Define<void(std::string, int32_t, int64_t, bool)>(
        "take", [this](const std::string& s, int32_t i, int64_t l, bool b) {
          received = {JavaValue(s), JavaValue(i), JavaValue(l), JavaValue(b)};
        });
    methods().Define<int32_t()>("answerInt", [] { return 42; });
    // 2^40 does not fit in 32 bits, so a result cut to an int on the way would show.
    methods().Define<int64_t()>("answerLong", [] { return int64_t{1} << 40; });
    methods().Define<bool()>("answerBool", [] { return true; });
    methods().Define<std::string()>("answerText", [] { return std::string("wifi"); });
    // An empty optional stands for a null String. Callers asking for std::string and for
    // std::optional<std::string> both find this method, so the two types must share one
    // descriptor.
    methods().Define<std::optional<std::string>()>("answerNull", [] { return std::optional<std::string>(); });
    methods().Define<int32_t(int32_t)>("twice", [](int32_t v) { return v * 2; });
    methods().Define<int64_t(int64_t)>("twice", [](int64_t v) { return v * 2; });
    // A plain C++ exception, not a JavaException, so that the call goes through the wrapping
    // branch of Invoke.
    methods().Define<void()>("fail", [] { throw std::runtime_error("disk full"); });
    methods().Define<void()>("hideSplash", [this] { ++splashHidden; });
  }
  std::vector<JavaValue> received;
  int splashHidden = 0;
};

class JavaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::ResetStatics();
    statics_ = std::make_shared<JavaPeer>("test.Probe");
    statics_->methods().Define<std::string(std::string)>("echo", [](const std::string& s) { return "<" + s + ">"; });
    activity_ = std::make_shared<Probe>("test.Activity");
    // The cast to the base pointer gives the value the type that ReadField matches with an object
    // descriptor.
    statics_->SetField("currentActivity", JavaValue(std::static_pointer_cast<JavaPeer>(activity_)));
    statics_->SetField("version", JavaValue(int32_t{7}));
    Registry::Current().Register(ClassDefinition::NoArgs(
        "test.Probe",
        [this] {
          // The second pointer in made_ lets a test inspect the object that a handle hides. The
          // factory captures the fixture, so it must not stay registered once the fixture is gone;
          // TearDown sees to that.
          auto probe = std::make_shared<Probe>();
          made_.push_back(probe);
          return probe;
        },
        statics_));
  }
  void TearDown() override { Registry::ResetStatics(); }

  // Catches only JavaException, so any other exception escapes and fails the test. The text for a
  // call that succeeds matches none of the expected messages.
  template <typename F>
  static std::string FailureOf(F&& call) {
    try {
      call();
    } catch (const JavaException& e) {
      return e.what();
    }
    return "no failure";
  }

  std::shared_ptr<JavaPeer> statics_;
  std::shared_ptr<Probe> activity_;
  std::vector<std::shared_ptr<Probe>> made_;
};

TEST_F(JavaBridgeTest, MissingClassFailsAtCreationAndForStatics) {
  EXPECT_EQ(FailureOf([] { JavaObject::Create("varlin.utils.DeviceUtil"); }),
            "java.lang.ClassNotFoundException: varlin.utils.DeviceUtil");
  // The class is looked up before the method, so the report names the class and not SystemLog.
  EXPECT_EQ(FailureOf([] { CallStatic("varlin.utils.DeviceUtil", "SystemLog", "x"); }),
            "java.lang.ClassNotFoundException: varlin.utils.DeviceUtil");
  // A class that was there and is unregistered is gone for new objects.
  Registry::Current().Unregister("test.Probe");
  EXPECT_NE(FailureOf([] { JavaObject::Create("test.Probe"); }).find("ClassNotFoundException"), std::string::npos);
}

TEST_F(JavaBridgeTest, ConstructorArgumentsMustMatchADeclaredConstructor) {
  // One int argument asks for the constructor (I)V. The definition accepts only ()V and throws
  // before it calls the factory, so made_ stays empty.
  EXPECT_NE(FailureOf([] { JavaObject::Create("test.Probe", int32_t{1}); }).find("<init>(I)V"), std::string::npos);
  EXPECT_TRUE(made_.empty());
  auto object = JavaObject::Create("test.Probe");
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(object->className(), "test.Probe");
}

TEST_F(JavaBridgeTest, MethodIsFoundByNameAndTypes) {
  auto object = JavaObject::Create("test.Probe");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"unknown name", [&] { object->Call("nope"); }, "no non-static method \"test.Probe.nope()V\""},
      {"int where long is declared", [&] { object->Call("take", "s", int32_t{1}, int32_t{2}, true); },
       "take(Ljava/lang/String;IIZ)V"},
      {"wrong result type", [&] { object->Call<int32_t>("answerText"); }, "answerText()I"},
      {"void read as text", [&] { object->Call<std::string>("hideSplash"); }, "hideSplash()Ljava/lang/String;"},
      {"static called on the instance", [&] { object->Call<std::string>("echo", "a"); }, "non-static method"},
      {"instance method called statically", [&] { object->CallStatic<int32_t>("answerInt"); }, "static method"},
  };
  for (const auto& c : cases) {
    const std::string failure = FailureOf(c.call);
    EXPECT_NE(failure.find("java.lang.NoSuchMethodError"), std::string::npos) << c.what << ": " << failure;
    EXPECT_NE(failure.find(c.expected), std::string::npos) << c.what << ": " << failure;
  }
  // Overloads differ by their argument types.
  EXPECT_EQ(object->Call<int32_t>("twice", int32_t{21}), 42);
  // 2^33 doubled is 2^34, beyond 32 bits, so the right answer shows that the long overload ran.
  EXPECT_EQ(object->Call<int64_t>("twice", int64_t{1} << 33), int64_t{1} << 34);
}

TEST_F(JavaBridgeTest, TypedResultsAndArguments) {
  auto object = JavaObject::Create("test.Probe");
  EXPECT_EQ(object->Call<int32_t>("answerInt"), 42);
  EXPECT_EQ(object->Call<int64_t>("answerLong"), int64_t{1} << 40);
  EXPECT_TRUE(object->Call<bool>("answerBool"));
  EXPECT_EQ(object->Call<std::string>("answerText"), "wifi");
  EXPECT_EQ(object->Call<std::optional<std::string>>("answerText"), std::optional<std::string>("wifi"));
  // A null String: absent when asked for, the empty text otherwise.
  EXPECT_EQ(object->Call<std::optional<std::string>>("answerNull"), std::nullopt);
  EXPECT_EQ(object->Call<std::string>("answerNull"), "");

  // 9000000000 is larger than an int can hold, which shows that the long arrives whole.
  object->Call("take", std::string("text"), int32_t{-3}, int64_t{9000000000}, false);
  ASSERT_EQ(made_.size(), 1u);
  const std::vector<JavaValue> expected = {JavaValue(std::string("text")), JavaValue(int32_t{-3}),
                                           JavaValue(int64_t{9000000000}), JavaValue(false)};
  EXPECT_EQ(made_[0]->received, expected);
}

TEST_F(JavaBridgeTest, ExceptionInTheJavaMethodReachesTheCaller) {
  auto object = JavaObject::Create("test.Probe");
  try {
    object->Call("fail");
    FAIL() << "no failure";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.RuntimeException: disk full");
    // The trace names the class and method that Invoke was running, not the C++ place that threw.
    EXPECT_NE(e.javaStackTrace().find("test.Probe.fail"), std::string::npos);
  }
}

TEST_F(JavaBridgeTest, StaticMethodsFieldsAndTheHostActivity) {
  EXPECT_EQ(CallStatic<std::string>("test.Probe", "echo", "a"), "<a>");
  auto object = JavaObject::Create("test.Probe");
  EXPECT_EQ(object->CallStatic<std::string>("echo", "b"), "<b>");

  JavaClass probe("test.Probe");
  EXPECT_EQ(probe.GetStatic<int32_t>("version"), 7);
  EXPECT_NE(FailureOf([&] { probe.GetStatic<int64_t>("version"); }).find("NoSuchFieldError"), std::string::npos);
  EXPECT_NE(FailureOf([&] { probe.GetStatic<int32_t>("missing"); }).find("NoSuchFieldError"), std::string::npos);

  // The handle wraps the very peer held in activity_, so the call below raises that object's
  // counter. test.Activity is not registered, which leaves the handle without static members but
  // does not hinder instance calls.
  auto activity = probe.GetStatic<std::shared_ptr<JavaObject>>("currentActivity");
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity->className(), "test.Activity");
  activity->Call("hideSplash");
  EXPECT_EQ(activity_->splashHidden, 1);

  // The JavaClass made earlier shares this statics peer, so it sees the new value. Null matches an
  // object descriptor and comes back as a null handle.
  statics_->SetField("currentActivity", JavaValue(nullptr));
  EXPECT_EQ(probe.GetStatic<std::shared_ptr<JavaObject>>("currentActivity"), nullptr);
}

}  // namespace
}  // namespace engine::java
