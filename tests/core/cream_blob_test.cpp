// Cream blobs: falling by tween, sticking to "static" objects, the scale rule and the
// delayed re-tag.
#include <gtest/gtest.h>

#include "core/cone.h"
#include "core/cream.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ss {
namespace {

class BlobTest : public ::testing::Test {
 protected:
  // With the default fallSpeed a blob is still practically at its starting height when it sticks,
  // which the scale checks rely on. The value is not units per second: with 1.0 a blob at height
  // 1.5 has reached 0 within 60 frames, or 1.2 s.
  cream* Blob(Vector3 at, float fallSpeed = 1000.0f) {
    auto* obj = GameObject::Create("blob");
    obj->transform().SetPosition(at);
    auto* sc = obj->AddComponent<SphereCollider>();
    sc->isTrigger = true;
    sc->radius = 0.2f;
    obj->AddComponent<Rigidbody>();
    auto* c = obj->AddComponent<cream>();
    c->fallSpeed = fallSpeed;
    return c;
  }
  GameObject* Ground(Vector3 at, const char* tag) {
    auto* obj = GameObject::Create("ground");
    obj->transform().SetPosition(at);
    obj->AddComponent<BoxCollider>();
    obj->SetTag(tag);
    return obj;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(0.02f);
  }
  Engine engine;
};

TEST(CreamBlobRule, ScaleShrinksWithStickingHeight) {
  struct Case {
    // The pairs lie on one line, 1 + (3.75 - y) / 5.5: height 1 gives 1 + 2.75 / 5.5 = 1.5, and
    // height 9.25 gives 0.
    float y, s;
  } cases[] = {{3.75f, 1.0f}, {1.0f, 1.5f}, {-1.75f, 2.0f}, {9.25f, 0.0f}};
  for (auto& c : cases) EXPECT_NEAR(cream::StickScale(c.y), c.s, 1e-6f) << c.y;
}

TEST_F(BlobTest, SticksToAStaticObjectScaledByItsHeight) {
  struct Case {
    float y;
    float scale;
  } cases[] = {{3.75f, 1.0f}, {1.0f, 1.5f}};
  for (auto& c : cases) {
    GameObject* ground = Ground({0, c.y - 0.6f, 0}, "static");
    cream* blob = Blob({0, c.y, 0});
    Frames(2);
    EXPECT_EQ(blob->sc.get(), blob->gameObject()->GetComponent<SphereCollider>());
    EXPECT_TRUE(blob->rb);
    EXPECT_NEAR(blob->transform().localScale().x, c.scale, 1e-3f) << c.y;
    EXPECT_EQ(blob->transform().parent(), &ground->transform());
    // Stuck: the fall tween is gone and the blob keeps its world height.
    float y = blob->transform().position().y;
    Frames(20);
    EXPECT_FLOAT_EQ(blob->transform().position().y, y);
    // Both cases run in one engine, so the first ground has to go before the second blob is made.
    DestroyImmediate(ground);
  }
}

TEST_F(BlobTest, BecomesStaticTwoSecondsAfterSticking) {
  Ground({0, 0, 0}, "static");
  cream* blob = Blob({0, 0.6f, 0});
  Frames(2);
  Frames(97);  // 1.98 s after the contact
  EXPECT_EQ(blob->gameObject()->tag(), "Untagged");
  // These frames cross the two-second mark: 2 + 97 + 3 = 102 frames, or 2.04 s since the blob was
  // made.
  Frames(3);
  EXPECT_EQ(blob->gameObject()->tag(), "static");
  // A later blob now sticks to the first one.
  cream* second = Blob({0, 0.9f, 0});
  Frames(2);
  EXPECT_EQ(second->transform().parent(), &blob->transform());
}

TEST_F(BlobTest, UntaggedObjectsAreIgnoredAndTheFallGoesOn) {
  Ground({0, 1.0f, 0}, "Untagged");
  cream* blob = Blob({0, 1.5f, 0}, 1.0f);
  Frames(10);
  EXPECT_EQ(blob->transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(blob->transform().localScale().x, 1.0f);
  float mid = blob->transform().position().y;
  EXPECT_LT(mid, 1.5f);
  Frames(50);
  EXPECT_NEAR(blob->transform().position().y, 0.0f, 1e-5f);  // the tween's end: world height 0
}

// One ground object starts above the base and one below, so levelling has to work both ways: y
// goes from 4 and from -7 to -2.5, while x and z stay as they were.
TEST_F(BlobTest, ConeLevelsItsGroundWithItsBase) {
  auto* obj = GameObject::Create("cone");
  auto* base = GameObject::Create("base", obj);
  base->transform().SetPosition({0, -2.5f, 0});
  auto* a = GameObject::Create("a");
  a->transform().SetPosition({1, 4, 2});
  auto* b = GameObject::Create("b");
  b->transform().SetPosition({-3, -7, 0});
  auto* c = obj->AddComponent<cone>();
  c->baseT = base;
  c->ground = {a, b};
  Frames(1);
  EXPECT_EQ(a->transform().position(), Vector3(1, -2.5f, 2));
  EXPECT_EQ(b->transform().position(), Vector3(-3, -2.5f, 0));
}

}  // namespace
}  // namespace ss
