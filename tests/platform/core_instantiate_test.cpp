// Copies of object trees: deep copy, references inside the copy re-pointed, outside kept.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace ss {
namespace {

// Checks what Instantiate gives back: a new tree whose references into the copied tree point at
// the copied counterparts, while references to objects outside it stay as they were. Holder
// supplies one field of each kind to inspect, plus a plain value and a count of its own Awake
// calls. The last test leaves copying aside and checks that a handle to a destroyed object stays
// empty when another object is created after it.
class Holder : public Component {
  SS_COMPONENT(Holder)
 public:
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

TEST(Instantiate, RepointsReferencesIntoTheCopiedTree) {
  Engine engine;
  auto* world = GameObject::Create("world");
  auto* original = GameObject::Create("cone");
  auto* tip = GameObject::Create("tip", original);
  auto* h = original->AddComponent<Holder>();
  auto* tipHolder = tip->AddComponent<Holder>();
  h->inside = tip;
  h->outside = world;
  h->peer = tipHolder;
  h->list = {tip, world};
  h->value = 7;
  original->transform().SetLocalPosition({1, 2, 3});

  GameObject* copy = Instantiate(original, Vector3(10, 0, 0), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  GameObject* copyTip = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copyTip->name(), "tip");
  EXPECT_NE(copyTip, tip);
  EXPECT_EQ(ch->inside.get(), copyTip);
  EXPECT_EQ(ch->outside.get(), world);
  EXPECT_EQ(ch->peer.get(), copyTip->GetComponent<Holder>());
  ASSERT_EQ(ch->list.size(), 2u);
  EXPECT_EQ(ch->list[0].get(), copyTip);
  EXPECT_EQ(ch->list[1].get(), world);
  EXPECT_EQ(ch->value, 7);
  // The original woke once when Holder was added, so the copy starts with 1 and its own Awake
  // makes it 2.
  EXPECT_EQ(ch->awakes, h->awakes + 1);  // copied field, then the copy's own Awake
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_TRUE(copyTip->activeInHierarchy());
  // The position passed in replaces the root's own (1, 2, 3) instead of being added to it.
  EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
  // The original is untouched.
  EXPECT_EQ(h->inside.get(), tip);
  EXPECT_EQ(h->peer.get(), tipHolder);
}

TEST(Instantiate, InactiveTemplateGivesInactiveCopyWithoutAwake) {
  Engine engine;
  auto* tmpl = GameObject::Create("template");
  // Deactivating before AddComponent keeps the template's Holder from waking, so the count that
  // gets copied is 0 and a later 1 can only come from the copy's own Awake.
  tmpl->SetActive(false);
  tmpl->AddComponent<Holder>();
  GameObject* copy = Instantiate(tmpl);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 0);
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 1);
}

TEST(Instantiate, CopyUnderParentKeepsWorldPositionGiven) {
  Engine engine;
  auto* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({5, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto* original = GameObject::Create("o");
  GameObject* copy = Instantiate(original, Vector3(1, 1, 1), Quaternion::identity(), &parent->transform());
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_EQ(copy->transform().position(), Vector3(1, 1, 1));
  // World minus parent position, divided by parent scale: x is (1 - 5) / 2 = -2, y and z are (1 -
  // 0) / 2 = 0.5.
  EXPECT_EQ(copy->transform().localPosition(), Vector3(-2, 0.5f, 0.5f));
}

TEST(Instantiate, ComponentOverloadReturnsTheCopysComponent) {
  Engine engine;
  auto* original = GameObject::Create("o");
  original->AddComponent<Holder>();
  auto* second = original->AddComponent<Holder>();
  second->value = 3;
  Holder* copied = Instantiate(second, Vector3(), Quaternion::identity());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, second);
  // The first Holder still has value 0, so 3 shows that the returned component matches the one
  // passed in and not merely the first of its type.
  EXPECT_EQ(copied->value, 3);
  // The whole object is copied even though a component was passed, so both Holders are there.
  EXPECT_EQ(copied->gameObject()->components().size(), 2u);
}

TEST(Handles, StaleHandleNeverSeesANewObjectInTheSameSlot) {
  Engine engine;
  auto* a = GameObject::Create("a");
  Ref<GameObject> old = a;
  DestroyImmediate(a);
  auto* b = GameObject::Create("b");  // likely reuses a's slot
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
}

}  // namespace
}  // namespace ss
