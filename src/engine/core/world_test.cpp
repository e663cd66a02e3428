/*
 * Exercises a world through small behaviours that write down or count their callbacks, with time
 * moved by stepping frames on the default virtual clock, 1/60 s each. The fixture builds a new
 * world for each case; callbacks run inside calls such as AddComponent or Step on the test's own
 * thread, so expectations can follow those calls directly. Where order matters, the behaviours and
 * a coroutine append to one shared journal, which is cleared after setup so that it holds just the
 * frame under test. The other cases check lookups, transforms, copying, messages and deferred work
 * against hand-computed results.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/log/engine_log.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// Records every lifecycle call into a shared journal.
class Recorder : public WenkBehaviour {
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string tag = "r") : journal_(journal), tag_(std::move(tag)) {}
  const char* TypeName() const override { return "Recorder"; }

  // Not owned, so it must outlive the recorder. Null makes the recorder silent.
  std::vector<std::string>* journal_;
  std::string tag_;

 protected:
  void Note(const std::string& what) {
    if (journal_) journal_->push_back(tag_ + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class WorldTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so entries of an earlier case would upset the exact
  // count in the exception test. The world member is built before SetUp runs, so whatever its
  // construction logged is dropped too.
  void SetUp() override { EngineLog::Reset(); }
  std::vector<std::string> journal;  // declared first: the world's teardown still writes to it
  World world;
};

// Runs up to its first co_await inside StartCoroutine, then continues from the world's task
// phases. It keeps only the pointer, so the journal must outlive the suspended task.
Task JournalTask(std::vector<std::string>* journal) {
  journal->push_back("task.first");
  co_await NextFrame{};
  journal->push_back("task.resumed");
  co_await WaitForEndOfFrame{};
  journal->push_back("task.endOfFrame");
}

TEST_F(WorldTest, OneFrameRunsThePhasesInOrder) {
  world.set_fixedDeltaTime(1.0f / 60.0f);  // exactly one fixed step per 1/60 s frame
  auto object = world.CreateObject("a");
  auto recorder = object->AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  recorder->StartCoroutine(JournalTask(&journal));
  // Drops Awake, OnEnable and "task.first", all written before the frame begins.
  journal.clear();

  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "task.resumed", "r.LateUpdate",
                                               "task.endOfFrame"}));
  EXPECT_EQ(world.time().frameCount, 1);
}

// Neither adding a component to an inactive object nor stepping the world calls its lifecycle.
// Activation must still give Awake, OnEnable, Start in that order, so just the first three entries
// are checked; the frame's updates follow them.
TEST_F(WorldTest, InactiveObjectWakesOnlyWhenActivated) {
  auto object = world.CreateObject("a");
  object->SetActive(false);
  object->AddComponent<Recorder>(&journal);
  world.Step();
  EXPECT_TRUE(journal.empty());
  object->SetActive(true);
  world.Step();
  EXPECT_EQ(journal.front(), "r.Awake");
  EXPECT_EQ(journal[1], "r.OnEnable");
  EXPECT_EQ(journal[2], "r.Start");
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto object = world.CreateObject("a");
  auto recorder = object->AddComponent<Recorder>(&journal);
  world.Step();
  journal.clear();

  struct Destroyer : WenkBehaviour {
    std::shared_ptr<SceneObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      World::Current().Destroy(victim);
      // Read in the same Update as the Destroy call: the victim must still count as alive until
      // the frame's destruction phase.
      sawAliveAfterDestroy = Alive(victim);
      // Clearing the reference makes later updates return early, so Destroy is requested once.
      victim.reset();
    }
  };
  auto destroyer = world.CreateObject("d")->AddComponent<Destroyer>();
  destroyer->victim = object;
  world.Step();  // Start of the destroyer, then its Update destroys `a`
  EXPECT_TRUE(destroyer->sawAliveAfterDestroy);
  EXPECT_FALSE(Alive(object));
  EXPECT_FALSE(Alive(recorder));
  EXPECT_EQ(journal.back(), "r.OnDestroy");
  EXPECT_EQ(world.Find("a"), nullptr);
  // A kept reference stays valid memory and reads as missing.
  EXPECT_EQ(object->name(), "a");
}

TEST_F(WorldTest, ExceptionInUpdateIsLoggedAndTheObjectLivesOn) {
  struct Thrower : WenkBehaviour {
    int calls = 0;
    void Update() override {
      // Counted before the throw, so a call that fails still shows up in the total.
      ++calls;
      throw std::runtime_error("boom");
    }
  };
  auto thrower = world.CreateObject("t")->AddComponent<Thrower>();
  world.RunFrames(3);
  EXPECT_EQ(thrower->calls, 3);
  EXPECT_TRUE(Alive(thrower));
  int logged = 0;
  // Matches both the type and the exception's text, so unrelated log entries don't count. Three
  // frames must give three entries: the exception neither stops the loop nor disables the
  // behaviour.
  for (const auto& m : EngineLog::Recent()) logged += (m.type == LogType::Exception && m.condition == "boom") ? 1 : 0;
  EXPECT_EQ(logged, 3);
}

TEST_F(WorldTest, FindByNameAndPath) {
  auto root = world.CreateObject("UI Root");
  auto panel = world.CreateObject("Panel", root);
  auto label = world.CreateObject("Label", panel);
  EXPECT_EQ(world.Find("Label"), label);
  EXPECT_EQ(world.Find("UI Root/Panel/Label"), label);
  EXPECT_EQ(world.Find("/UI Root/Panel"), panel);
  // Relative paths start below the object they are called on, so "UI Root" is left out here, while
  // World::Find needs it as the first part.
  EXPECT_EQ(root->FindChild("Panel/Label"), label);
  EXPECT_EQ(root->transform()->Find("Panel/Label"), label->transform());
  EXPECT_EQ(world.Find("UI Root/Missing"), nullptr);
  // Switching off the panel hides the label from Find through the hierarchy, while the label's own
  // flag stays set.
  panel->SetActive(false);
  EXPECT_EQ(world.Find("Label"), nullptr);  // only active objects are found
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_TRUE(label->activeSelf());
}

TEST_F(WorldTest, WorldPositionFollowsTheParentChain) {
  auto parent = world.CreateObject("p");
  parent->transform()->set_localPosition({10, 0, 0});
  parent->transform()->set_localScale({2, 2, 2});
  parent->transform()->set_localRotation(Quaternion::Euler(0, 0, 90));
  auto child = world.CreateObject("c", parent);
  child->transform()->set_localPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees about z
  // to (0,2,0), and moves by (10,0,0) to (10,2,0).
  EXPECT_TRUE(ApproximatelyEqual(child->transform()->position(), {10, 2, 0}));
  // The setter has to undo the parent chain: the offset (-10,0,0) turned back by 90 degrees is
  // (0,10,0), halved by the scale to a local position of (0,5,0).
  child->transform()->set_position({0, 0, 0});
  EXPECT_TRUE(ApproximatelyEqual(child->transform()->position(), {0, 0, 0}));
  // Re-parenting with worldPositionStays keeps the world position.
  child->SetParent(nullptr, true);
  // Without a parent, local and world position are the same, so the local value has to change from
  // (0,5,0) to zero.
  EXPECT_TRUE(ApproximatelyEqual(child->transform()->localPosition(), {0, 0, 0}));
}

// The world pose is kept between reads; every change above or below must still show in the next read.
TEST_F(WorldTest, TheWorldPoseFollowsEveryChangeInTheChain) {
  auto top = world.CreateObject("top");
  auto middle = world.CreateObject("middle", top);
  auto leaf = world.CreateObject("leaf", middle);
  leaf->transform()->set_localPosition({1, 0, 0});
  // Reads the leaf's world pose in both available ways and checks that they agree. Calling it
  // between changes matters: each read gives the transforms a pose to keep, which the next change
  // must invalidate.
  auto pose = [&] {
    Vector3 position;
    Quaternion rotation;
    leaf->transform()->GetPositionAndRotation(position, rotation);
    EXPECT_TRUE(ApproximatelyEqual(position, leaf->transform()->position()));
    return std::pair{position, rotation.eulerAngles()};
  };
  EXPECT_TRUE(ApproximatelyEqual(pose().first, {1, 0, 0}));
  top->transform()->set_localPosition({5, 0, 0});
  EXPECT_TRUE(ApproximatelyEqual(pose().first, {6, 0, 0}));
  middle->transform()->set_localRotation(Quaternion::Euler(0, 0, 90));
  // The middle's turn swings the leaf's offset (1,0,0) to (0,1,0), added to the top's (5,0,0).
  EXPECT_TRUE(ApproximatelyEqual(pose().first, {5, 1, 0}));
  EXPECT_TRUE(ApproximatelyEqual(pose().second, {0, 0, 90}));
  top->transform()->set_localScale({3, 3, 3});
  // Scaling the top stretches only what lies below it: the offset becomes (0,3,0), while its own
  // position stays at 5.
  EXPECT_TRUE(ApproximatelyEqual(pose().first, {5, 3, 0}));
  auto other = world.CreateObject("other");
  other->transform()->set_localPosition({0, -10, 0});
  middle->SetParent(other, false);
  // The new parent has no scale, so the offset is (0,1,0) again, added to (0,-10,0).
  EXPECT_TRUE(ApproximatelyEqual(pose().first, {0, -9, 0}));

  const auto copy = world.Instantiate(*middle, top, false);
  // The copy keeps its local values under the top, whose scale of 3 and position of 5 give (5,3,0)
  // once more.
  EXPECT_TRUE(ApproximatelyEqual(copy->FindChild("leaf")->transform()->position(), {5, 3, 0}));
}

// A component that points at another object of its own tree and at an outside object.
class Pointer : public WenkBehaviour {
 public:
  const char* TypeName() const override { return "Pointer"; }
  std::shared_ptr<SceneObject> target;
  std::shared_ptr<SceneObject> outside;
  int32_t value = 0;
  // -1 means Awake has not run; 0 would look the same as an Awake that saw the default value.
  int32_t valueSeenInAwake = -1;

 protected:
  void Awake() override { valueSeenInAwake = value; }
};

TEST_F(WorldTest, InstantiateKeepsInternalReferencesInsideTheCopy) {
  // Describes the fields by name and kind. The field valueSeenInAwake is left out, so a 7 there in
  // the copy can only come from its own Awake.
  TypeRegistry::Instance().Register(TypeRegistry::Describe<Pointer>(
      "Pointer", {ReferenceField("target", &Pointer::target), ReferenceField("outside", &Pointer::outside),
                  ValueField("value", &Pointer::value)}));
  auto outside = world.CreateObject("outside");
  auto prefab = world.CreateTemplate("Fish");
  auto fin = world.CreateTemplate("Fin");
  fin->SetParent(prefab, false);
  auto pointer = prefab->AddComponent<Pointer>();
  pointer->target = fin;
  pointer->outside = outside;
  pointer->value = 7;
  EXPECT_EQ(pointer->valueSeenInAwake, -1);  // templates have no lifecycle

  auto copy = world.Instantiate(*prefab);
  EXPECT_EQ(copy->name(), "Fish(Clone)");
  auto copiedPointer = copy->GetComponent<Pointer>();
  ASSERT_NE(copiedPointer, nullptr);
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_EQ(copiedPointer->target, copy->children()[0]);  // remapped into the copy
  EXPECT_NE(copiedPointer->target, fin);
  EXPECT_EQ(copiedPointer->outside, outside);  // outside references are kept
  EXPECT_EQ(copiedPointer->value, 7);
  EXPECT_EQ(copiedPointer->valueSeenInAwake, 7);  // fields are in place before Awake
  // Only the copy's root gets the "(Clone)" suffix; children keep their names, so the path ends in
  // plain "Fin".
  EXPECT_EQ(world.Find("Fish(Clone)/Fin"), copy->children()[0]);
  EXPECT_EQ(world.Find("Fish"), nullptr);  // the template is not in the scene
}

TEST_F(WorldTest, MessagesAndDelayedCallsByName) {
  struct Receiver : WenkBehaviour {
    std::vector<std::string> got;
    void Awake() override {
      RegisterMessage("Hello", [this](const std::any& arg) {
        got.push_back(arg.has_value() ? std::any_cast<std::string>(arg) : "<none>");
      });
    }
  };
  auto object = world.CreateObject("entry");
  auto receiver = object->AddComponent<Receiver>();
  EXPECT_TRUE(object->SendMessage("Hello", std::string("now")));
  EXPECT_FALSE(object->SendMessage("Unknown"));

  receiver->Invoke("Hello", 0.5f);
  object->SetActive(false);  // delayed calls still fire on an inactive object
  EXPECT_TRUE(receiver->IsInvoking("Hello"));
  world.RunFrames(29);  // 29/60 s < 0.5 s
  EXPECT_EQ(receiver->got.size(), 1u);
  // 31/60 s is about 0.517 s, clearly past the delay. Frame 30 would land on 0.5 s itself, where
  // rounding could decide, so the test steps over it.
  world.RunFrames(2);
  EXPECT_EQ(receiver->got.size(), 2u);
  EXPECT_EQ(receiver->got.back(), "<none>");

  receiver->Invoke("Hello", 0.1f);
  receiver->CancelInvoke("Hello");
  // Ten frames are about 0.167 s, longer than the 0.1 s delay, so the call would have fired had it
  // not been cancelled.
  world.RunFrames(10);
  EXPECT_EQ(receiver->got.size(), 2u);
}

TEST_F(WorldTest, MessagePostedFromAnotherThreadArrivesNextFrame) {
  struct Receiver : WenkBehaviour {
    int calls = 0;
    void Awake() override {
      RegisterMessage("_Callback", [this](const std::any&) { ++calls; });
    }
  };
  auto receiver = world.CreateObject("HxGameEntry")->AddComponent<Receiver>();
  std::thread poster([&] { world.PostMessage("HxGameEntry", "_Callback", std::string("{}")); });
  // Joining first means the message is already posted when the count is read, so zero shows that
  // it was queued instead of delivered on the posting thread. The handler runs in Step on this
  // thread, so the plain int needs no lock.
  poster.join();
  EXPECT_EQ(receiver->calls, 0);
  world.Step();
  EXPECT_EQ(receiver->calls, 1);
}

}  // namespace
}  // namespace engine
