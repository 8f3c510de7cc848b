// Trigger contacts pumped through the frame loop, and the downward ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace ss {
namespace {

// One record per callback. A touching pair yields two of these, one from each side, so the tests
// can check who was told, in which order and in which frame.
struct Heard {
  std::string listener;
  std::string other;
  std::int64_t frame;
};

class Listener : public Component {
  SS_COMPONENT(Listener)
 public:
  // The vector is borrowed and has to outlive the callbacks; with a null pointer, contacts go
  // unrecorded.
  std::vector<Heard>* log = nullptr;
  bool destroyOtherOnContact = false;
  Vector3 lateMoveTo;
  bool lateMove = false;

 protected:
  // Carries out a requested move once: the flag is cleared on each call, so later frames leave the
  // object where it is.
  void LateUpdate() override {
    if (lateMove) transform().SetPosition(lateMoveTo);
    lateMove = false;
  }
  void OnTriggerEnter(Collider* other) override {
    // The record holds its own copies of both names, made before the destroy below, so it stays
    // readable after the other object is gone.
    if (log) log->push_back({gameObject()->name(), other->gameObject()->name(), Time::frameCount()});
    if (destroyOtherOnContact) DestroyImmediate(other->gameObject());
  }
};

class PhysicsContacts : public ::testing::Test {
 protected:
  // Builds an object with one collider and a Listener. Because both partners of a pair get a
  // Listener writing to the same vector, one new contact adds two entries to heard.
  template <class C>
  C* Make(const std::string& name, Vector3 pos, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    auto* l = go->AddComponent<Listener>();
    l->log = &heard;
    return c;
  }
  Engine engine;
  std::vector<Heard> heard;
};

// The sphere has radius 0.5 and the box reaches up to y = 0.5. At y = 5 they are far apart; at y =
// 0.9 the sphere's lowest point is 0.4, so they touch.
TEST_F(PhysicsContacts, EnterOnceWhileTouchingAndAgainAfterLeaving) {
  auto* blob = Make<SphereCollider>("blob", {0, 5, 0}, true);
  Make<BoxCollider>("cone", {0, 0, 0}, false);
  engine.tick(0.02f);
  EXPECT_TRUE(heard.empty());

  blob->transform().SetPosition({0, 0.9f, 0});
  engine.tick(0.02f);
  engine.tick(0.02f);  // still touching: nothing new
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].listener, "blob");
  EXPECT_EQ(heard[0].other, "cone");
  EXPECT_EQ(heard[1].listener, "cone");
  EXPECT_EQ(heard[1].other, "blob");
  // The contact belongs to the second tick, the first one run after the move, and the third tick
  // added nothing.
  EXPECT_EQ(heard[0].frame, 2);

  blob->transform().SetPosition({0, 5, 0});
  // This tick has to run while the objects are apart, or the separation would go unnoticed. The
  // renewed touch then adds two records to the first two, making four.
  engine.tick(0.02f);
  blob->transform().SetPosition({0, 0.9f, 0});
  engine.tick(0.02f);
  EXPECT_EQ(heard.size(), 4u);
}

// Two overlaps that must stay quiet: a and b are 0.2 apart but neither is a trigger, and the
// colliders on self share one game object even though one of them is a trigger.
TEST_F(PhysicsContacts, SolidPairsAndOwnCollidersAreSilent) {
  Make<SphereCollider>("a", {0, 0, 0}, false);
  Make<BoxCollider>("b", {0.2f, 0, 0}, false);
  auto* self = Make<SphereCollider>("self", {10, 0, 0}, true);
  self->gameObject()->AddComponent<BoxCollider>();
  engine.tick(0.02f);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PhysicsContacts, MovesMadeInLateUpdateCountTheSameFrame) {
  auto* blob = Make<SphereCollider>("blob", {0, 5, 0}, true);
  Make<BoxCollider>("cone", {0, 0, 0}, false);
  engine.tick(0.02f);
  auto* l = blob->gameObject()->GetComponent<Listener>();
  // Set after the first tick, so the blob drops from y = 5 to 0.5 within the second tick's
  // LateUpdate. Expecting frame 2 pins contact detection to a point after LateUpdate.
  l->lateMove = true;
  l->lateMoveTo = {0, 0.5f, 0};
  engine.tick(0.02f);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].frame, 2);
}

TEST_F(PhysicsContacts, DisabledOrInactiveCollidersDoNotTouch) {
  auto* blob = Make<SphereCollider>("blob", {0, 0, 0}, true);
  auto* cone = Make<BoxCollider>("cone", {0, 0, 0}, false);
  cone->SetEnabled(false);
  engine.tick(0.02f);
  EXPECT_TRUE(heard.empty());
  // The collider comes back just as the blob's object goes inactive, so at each of the first two
  // ticks one side is missing. Only the third tick sees both, and it counts as a first entry.
  cone->SetEnabled(true);
  blob->gameObject()->SetActive(false);
  engine.tick(0.02f);
  EXPECT_TRUE(heard.empty());
  blob->gameObject()->SetActive(true);
  engine.tick(0.02f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PhysicsContacts, DestroyingTheOtherSideInsideTheCallbackIsSafe) {
  auto* blob = Make<SphereCollider>("blob", {0, 0, 0}, true);
  // Only the blob destroys its partner. Two contacts would normally give four records; each cone
  // is gone before its own turn, which leaves two and a single registered collider.
  blob->gameObject()->GetComponent<Listener>()->destroyOtherOnContact = true;
  Make<BoxCollider>("cone", {0, 0, 0}, false);
  Make<BoxCollider>("cone2", {0.1f, 0, 0}, false);
  engine.tick(0.02f);
  // blob heard both cones and removed each; the cones never heard back.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].listener, "blob");
  EXPECT_EQ(heard[1].listener, "blob");
  EXPECT_EQ(engine.findModule<Physics>()->colliderCount(), 1u);
  engine.tick(0.02f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PhysicsContacts, DownwardRayFindsTheNearestOnTheMaskedLayers) {
  auto* low = Make<BoxCollider>("low", {0, 0, 0}, false);
  auto* high = Make<SphereCollider>("high", {0, 3, 0}, true);
  // Layer 8 matches bit 1 << 8, so the mask ~(1 << 8) in the cases below leaves out just this
  // object.
  high->gameObject()->SetLayer(8);
  Make<SphereCollider>("aside", {5, 6, 0}, false);

  // The ray starts at y = 10. The top of high is at 3.5, giving 6.5, and the top of low is at 0.5,
  // giving 9.5. Limits of 8 and 6 each fall short of the nearest candidate left, and a negative
  // limit hits nothing.
  struct Case {
    float maxDistance;
    int mask;
    bool hitTriggers;
    const char* expect;  // nullptr: no hit
    float distance;
  } cases[] = {
      {100, kAllLayers, true, "high", 6.5f},
      {100, kAllLayers, false, "low", 9.5f},
      {100, ~(1 << 8), true, "low", 9.5f},
      {8.0f, ~(1 << 8), true, nullptr, 0},
      {6.0f, kAllLayers, true, nullptr, 0},
      {-1.0f, kAllLayers, true, nullptr, 0},
  };
  for (auto& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must come out in world units, not in
    // multiples of the direction vector.
    bool found = Physics::Raycast({0, 10, 0}, {0, -2, 0}, c.maxDistance, hit, c.mask, c.hitTriggers);
    ASSERT_EQ(found, c.expect != nullptr) << c.maxDistance << " " << c.mask;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
    EXPECT_FLOAT_EQ(hit.distance, c.distance);
    EXPECT_EQ(hit.point, Vector3(0, 10 - c.distance, 0));
    EXPECT_EQ(hit.normal, Vector3::up());
  }
  // Scale and rotation of the object carry into the shape.
  low->transform().SetLocalScale({1, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit, ~(1 << 8)));
  // Half the height, 0.5, scaled by 4 puts the top at y = 2, so the distance is 10 - 2 = 8. The
  // mask keeps the sphere above from being hit first.
  EXPECT_FLOAT_EQ(hit.distance, 8.0f);
}

}  // namespace
}  // namespace ss
