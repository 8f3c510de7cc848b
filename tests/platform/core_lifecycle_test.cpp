// Callback order of the component model, pumped one frame at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace ss {
namespace {

// Records component callbacks as "<object name>.<callback>" lines and compares them with the exact
// order expected. Recorder writes through Note into whatever gLog points at, which the fixture
// sets to its own list for the length of one test. Tests build objects, pump the engine one tick
// at a time and call Take after each step. Take also empties the list, so each comparison covers
// only what happened since the previous one.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& s) {
  if (gLog) gLog->push_back(s);
}

class Recorder : public Component {
  SS_COMPONENT(Recorder)
 public:
  std::string id = "r";
  // Lets a test act from inside Update; when it is left empty, Update only logs.
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Awake() override {
    id = gameObject()->name();  // named before any callback, so Awake is logged under it too
    Note(id + ".Awake");
  }
  void OnEnable() override { Note(id + ".OnEnable"); }
  void Start() override { Note(id + ".Start"); }
  void Update() override {
    Note(id + ".Update");
    // Runs after the Update line is logged, so whatever the hook causes appears behind it, as in
    // "a.Update", "b.Awake".
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note(id + ".LateUpdate"); }
  void OnDisable() override { Note(id + ".OnDisable"); }
  void OnDestroy() override { Note(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // Members are destroyed in reverse order, log before engine. With gLog already null by then, a
  // callback run while the engine goes away cannot write to a dead list.
  void TearDown() override { gLog = nullptr; }
  // On an active object Awake and OnEnable have already run when this returns, so an onUpdate
  // assigned to the result is in place before the first Update but too late for those two.
  Recorder* Make(const std::string& name, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    return go->AddComponent<Recorder>();
  }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  Engine engine;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  Make("a");
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
  engine.tick(0.016f);
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedInsideUpdateStartsNextFrame) {
  auto* a = Make("a");
  // The hook runs in both ticks; the flag keeps the second one from making another b.
  bool spawned = false;
  a->onUpdate = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    Make("b");
  };
  Take();
  engine.tick(0.016f);
  // b wakes at once but neither starts nor updates in the frame that made it.
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  engine.tick(0.016f);
  // b.Start precedes even a.Update: pending Starts all run before the first Update of the frame,
  // and each phase then goes through the objects in creation order.
  EXPECT_EQ(Take(), (Lines{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivationDrivesChildren) {
  auto* parent = Make("p");
  auto* child = Make("c", parent->gameObject());
  engine.tick(0.016f);
  Take();
  parent->gameObject()->SetActive(false);
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  // The child's own flag is untouched; only the state it derives from its parent has changed.
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  engine.tick(0.016f);
  EXPECT_TRUE(Take().empty());
  parent->gameObject()->SetActive(true);
  // Awake and Start do not come again, since both ran before the deactivation.
  EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
  auto* go = GameObject::Create("late");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  engine.tick(0.016f);
  // Neither adding the component nor a whole frame wakes it while its object is inactive.
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"late.Awake", "late.OnEnable"}));
  engine.tick(0.016f);
  EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveChildStaysInactiveWhenParentActivates) {
  auto* parent = Make("p");
  auto* child = Make("c", parent->gameObject());
  child->gameObject()->SetActive(false);
  parent->gameObject()->SetActive(false);
  Take();
  parent->gameObject()->SetActive(true);
  // No c.OnEnable: the child was switched off by its own flag, which activating the parent does
  // not alter.
  EXPECT_EQ(Take(), (Lines{"p.OnEnable"}));
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtFrameEnd) {
  auto* a = Make("a");
  Ref<GameObject> handle = a->gameObject();
  Ref<Recorder> comp = a;
  engine.tick(0.016f);
  Take();
  a->onUpdate = [](Recorder& self) { Destroy(self.gameObject()); };
  engine.tick(0.016f);
  // Still updated and late-updated in the frame of the call; removed at its end.
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(comp);
  // An emptied handle still reports that it was assigned, although it now tests false.
  EXPECT_TRUE(handle.assigned());
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
  auto* a = Make("a");
  auto* b = Make("b");
  engine.tick(0.016f);
  Take();
  // A handle instead of the raw pointer, so the hook can test whether b still exists before it
  // destroys it.
  Ref<Recorder> victim = b;
  a->onUpdate = [&](Recorder&) {
    if (victim) DestroyImmediate(victim->gameObject());
  };
  engine.tick(0.016f);
  // b comes after a in the Update order and is gone before its turn, hence no b.Update. Its
  // OnDisable and OnDestroy run inside a's Update, not at the end of the frame.
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
  EXPECT_FALSE(victim);
}

TEST_F(LifecycleTest, DestroyingChildrenWhileWalkingThemIsSafe) {
  auto* parent = GameObject::Create("parent");
  for (int i = 0; i < 5; ++i) GameObject::Create("child" + std::to_string(i), parent);
  for (auto* child : parent->transform().children()) Destroy(&child->gameObject());
  // Destroy only marks the children, so the list being walked keeps all 5 entries until the tick
  // removes them.
  EXPECT_EQ(parent->transform().childCount(), 5);
  engine.tick(0.016f);
  EXPECT_EQ(parent->transform().childCount(), 0);
  // Only the parent is left.
  EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMore) {
  auto* a = Make("a");
  auto* b = Make("b");
  Ref<GameObject> bHandle = b->gameObject();
  struct Chain : Component {
    SS_COMPONENT(Chain)
   public:
    Ref<GameObject> next;

   protected:
    void OnDestroy() override {
      // Called while the frame's destructions are already under way. The object added here must go
      // in the same tick, because the test pumps only one before it checks b's handle.
      if (next) Destroy(next.get());
    }
  };
  a->gameObject()->AddComponent<Chain>()->next = b->gameObject();
  Destroy(a->gameObject());
  engine.tick(0.016f);
  EXPECT_FALSE(bHandle);
}

TEST_F(LifecycleTest, DisabledComponentDoesNotUpdateAndStartsWhenEnabled) {
  auto* a = Make("a");
  a->SetEnabled(false);
  // Make had already woken and enabled the component, so disabling it adds OnDisable to those two.
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  engine.tick(0.016f);
  EXPECT_TRUE(Take().empty());
  a->SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
  engine.tick(0.016f);
  // No frame ran while it was enabled before, so its Start is still owed and comes now, ahead of
  // the first Update.
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, LookupByTagNameAndPath) {
  auto* root = GameObject::Create("shop");
  auto* panel = GameObject::Create("panel", root);
  auto* button = GameObject::Create("buy", panel);
  button->SetTag("Buy");
  EXPECT_EQ(GameObject::Find("buy"), button);
  EXPECT_EQ(GameObject::Find("shop/panel/buy"), button);
  // A transform path is relative to the transform it is called on, so "shop" is left out here.
  EXPECT_EQ(root->transform().Find("panel/buy"), &button->transform());
  EXPECT_EQ(GameObject::FindWithTag("Buy"), button);
  // Only the panel is switched off. The button keeps its own flag, so the failed lookups below
  // show that they go by the state of the whole hierarchy.
  panel->SetActive(false);
  // Lookups see active objects only; a transform path still finds inactive ones.
  EXPECT_EQ(GameObject::Find("buy"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Buy"), nullptr);
  EXPECT_EQ(root->transform().Find("panel/buy"), &button->transform());
}

}  // namespace
}  // namespace ss
