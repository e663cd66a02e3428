/*
 * Checks who hears of a contact, which pairs count as touching, and what happens when a receiver
 * throws. Each body is an object with a box collider and a recorder that turns every event into a
 * line of text, so the tests compare plain strings or count them. The events are raised by hand,
 * so no frames need to run.
 */
#include "engine/physics/physics_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

// Derives from both bases because Notify finds receivers by casting an object's components to
// PhysicsEventReceiver.
class PhysicsEventRecorder final : public WenkBehaviour, public PhysicsEventReceiver {
 public:
  std::vector<std::string> seen;
  bool fail = false;
  void OnTriggerEnter(Collider& other) override { Note("trigger enter", other); }
  void OnTriggerStay(Collider& other) override { Note("trigger stay", other); }
  void OnTriggerExit(Collider& other) override { Note("trigger exit", other); }
  void OnCollisionEnter(const Collision& c) override { Note("collision enter", *c.collider, c.relativeVelocity.x); }
  void OnCollisionStay(const Collision& c) override { Note("collision stay", *c.collider, c.relativeVelocity.x); }
  void OnCollisionExit(const Collision& c) override { Note("collision exit", *c.collider, c.relativeVelocity.x); }

 private:
  // The speed is added only when it is not zero and is cut to a whole number, so trigger lines end
  // with the name. The line is stored before the throw, so a failing recorder still shows that it
  // was called.
  void Note(const std::string& what, const Collider& other, float speed = 0) {
    seen.push_back(what + " " + other.gameObject()->name() + (speed != 0 ? " " + std::to_string(int(speed)) : ""));
    if (fail) throw std::runtime_error("receiver failed");
  }
};

class PhysicsEventsTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so messages left by earlier tests are cleared first.
  void SetUp() override { EngineLog::Reset(); }
  struct Body {
    std::shared_ptr<BoxCollider> collider;
    std::shared_ptr<PhysicsEventRecorder> recorder;
  };
  // The recorder must sit on the collider's own object, as that is the only place Notify looks.
  Body Make(const std::string& name, bool trigger) {
    auto object = world.CreateObject(name);
    Body body{object->AddComponent<BoxCollider>(), object->AddComponent<PhysicsEventRecorder>()};
    body.collider->isTrigger = trigger;
    return body;
  }
  // The test framework builds a new fixture for each test, so no objects carry over from one to
  // the next.
  World world;
};

TEST_F(PhysicsEventsTest, EachSideHearsOfTheOtherInEveryPhase) {
  auto net = Make("net", true);
  auto fish = Make("fish", false);
  // Only the net is a trigger, and one trigger is enough for both sides to hear.
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, net.collider, fish.collider);
  PhysicsEvents::RaiseTrigger(ContactPhase::Stay, net.collider, fish.collider);
  PhysicsEvents::RaiseTrigger(ContactPhase::Exit, net.collider, fish.collider);
  EXPECT_EQ(net.recorder->seen, (std::vector<std::string>{"trigger enter fish", "trigger stay fish", "trigger exit fish"}));
  EXPECT_EQ(fish.recorder->seen, (std::vector<std::string>{"trigger enter net", "trigger stay net", "trigger exit net"}));

  auto rock = Make("rock", false);
  // Clears the trigger lines so the comparison below sees collision lines only.
  fish.recorder->seen.clear();
  for (auto phase : {ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Exit}) {
    // The x of 3 is what appears as the trailing 3 in the expected text.
    PhysicsEvents::RaiseCollision(phase, fish.collider, rock.collider, Vector3(3, 0, 0));
  }
  EXPECT_EQ(fish.recorder->seen,
            (std::vector<std::string>{"collision enter rock 3", "collision stay rock 3", "collision exit rock 3"}));
  // The rock took part in no trigger event, so its three lines are one for each phase.
  EXPECT_EQ(rock.recorder->seen.size(), 3u);
}

TEST_F(PhysicsEventsTest, OnlyLiveEnabledCollidersOfTheRightKindTouch) {
  auto a = Make("a", true);
  auto b = Make("b", false);
  auto c = Make("c", false);
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, b.collider, c.collider);  // two solid colliders
  PhysicsEvents::RaiseCollision(ContactPhase::Enter, a.collider, b.collider);  // one is a trigger
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, a.collider, nullptr);
  // Of this pair only b's collider is off, and it is turned on again afterwards so that the next
  // case has a single reason to be refused.
  b.collider->set_enabled(false);
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, a.collider, b.collider);
  b.collider->set_enabled(true);
  // Here the collider itself stays enabled; the inactive object alone rules it out.
  c.collider->gameObject()->SetActive(false);
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, a.collider, c.collider);
  EXPECT_TRUE(a.recorder->seen.empty());
  EXPECT_TRUE(b.recorder->seen.empty());
  EXPECT_TRUE(c.recorder->seen.empty());

  // Switches off the recorder but not its collider, so the pair still touches. The count of 1
  // includes nothing from the refused calls above.
  b.recorder->set_enabled(false);
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, a.collider, b.collider);
  EXPECT_EQ(b.recorder->seen.size(), 1u) << "a disabled behaviour still hears of contacts";
}

TEST_F(PhysicsEventsTest, AFailingReceiverIsLoggedAndTheOthersStillHear) {
  auto a = Make("a", true);
  auto b = Make("b", false);
  a.recorder->fail = true;
  // A second recorder beside the failing one shows that exceptions are caught per receiver, not
  // per object.
  auto second = a.collider->gameObject()->AddComponent<PhysicsEventRecorder>();
  PhysicsEvents::RaiseTrigger(ContactPhase::Enter, a.collider, b.collider);
  EXPECT_EQ(second->seen.size(), 1u);
  // The other object is told as well, although a receiver on the first side threw.
  EXPECT_EQ(b.recorder->seen.size(), 1u);
  const auto log = EngineLog::Recent();
  ASSERT_FALSE(log.empty());
  // The newest entry carries the exception's own text, which Notify takes from what().
  EXPECT_EQ(log.back().condition, "receiver failed");
  EXPECT_EQ(log.back().type, LogType::Exception);
}

}  // namespace
}  // namespace engine
