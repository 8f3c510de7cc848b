// The frame walks only what has something to do: Update and LateUpdate visit the
// components whose types have those hooks, in creation order, a component that stopped its
// updates leaves the Update walk for good, a hidden component waits outside the start
// queue, and lookups by type find exact types, base classes and interfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Button.h"

namespace ss {
namespace {

std::vector<std::string> gCalls;

class Still : public Component {
  SS_COMPONENT(Still)
 public:
  int starts = 0;

 protected:
  void Start() override { ++starts; }
};

class Ticker : public Component {
  SS_COMPONENT(Ticker)
 public:
  std::string id;
  int stopAfter = -1;  // stops its updates after this many
  int updates = 0;

 protected:
  void Update() override {
    gCalls.push_back(id + ".Update");
    if (++updates == stopAfter) StopUpdates();
  }
};

class Follower : public Component {
  SS_COMPONENT(Follower)
 public:
  std::string id;

 protected:
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
};

class Both : public Component {
  SS_COMPONENT(Both)
 public:
  std::string id;
  bool stop = false;

 protected:
  void Update() override {
    gCalls.push_back(id + ".Update");
    if (stop) StopUpdates();
  }
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
};

// Overrides Update through a base of its own: still walked.
class TickerBase : public Component {
 protected:
  void Update() override { gCalls.push_back("derived.Update"); }
};
class DerivedTicker final : public TickerBase {
  SS_COMPONENT(DerivedTicker)
};

class UpdateWalk : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  Engine engine;
};

TEST_F(UpdateWalk, OnlyTypesWithTheHookAreWalkedInCreationOrder) {
  GameObject* o = GameObject::Create("o");
  for (int i = 0; i < 500; ++i) o->AddComponent<Still>();
  o->AddComponent<Ticker>()->id = "a";
  o->AddComponent<Follower>()->id = "b";
  o->AddComponent<Both>()->id = "c";
  o->AddComponent<DerivedTicker>();
  o->AddComponent<Ticker>()->id = "d";
  EXPECT_EQ(engine.updateWalkLength(), 4u);
  EXPECT_EQ(engine.lateUpdateWalkLength(), 2u);
  engine.tick(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "c.Update", "derived.Update", "d.Update", "b.LateUpdate",
                                              "c.LateUpdate"}));
  EXPECT_EQ(o->GetComponent<Still>()->starts, 1) << "components without Update still start";
}

TEST_F(UpdateWalk, AStoppedComponentLeavesOnlyTheUpdateWalk) {
  GameObject* o = GameObject::Create("o");
  Both* both = o->AddComponent<Both>();
  both->id = "c";
  both->stop = true;
  o->AddComponent<Ticker>()->id = "d";
  engine.tick(0.02f);
  engine.tick(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Update", "d.Update", "c.LateUpdate", "d.Update", "c.LateUpdate"}));
  EXPECT_EQ(engine.updateWalkLength(), 1u);
  // Disabling and enabling again does not bring it back: stopping is for good.
  both->SetEnabled(false);
  both->SetEnabled(true);
  gCalls.clear();
  engine.tick(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"d.Update", "c.LateUpdate"}));
}

TEST_F(UpdateWalk, ManyStopsKeepTheOrderOfTheRestThroughCompaction) {
  GameObject* o = GameObject::Create("o");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 300; ++i) {
    Ticker* t = o->AddComponent<Ticker>();
    t->id = std::to_string(i);
    t->stopAfter = i % 3 == 0 ? -1 : 1 + i % 5;  // two in three stop within five frames
    tickers.push_back(t);
  }
  for (int f = 0; f < 8; ++f) engine.tick(0.02f);
  gCalls.clear();
  engine.tick(0.02f);
  std::vector<std::string> expected;
  for (int i = 0; i < 300; i += 3) expected.push_back(std::to_string(i) + ".Update");
  EXPECT_EQ(gCalls, expected);
  EXPECT_EQ(engine.updateWalkLength(), 100u);
  // A component made now joins at the end of the compacted walk.
  o->AddComponent<Ticker>()->id = "late";
  engine.tick(0.02f);
  gCalls.clear();
  engine.tick(0.02f);
  expected.push_back("late.Update");
  EXPECT_EQ(gCalls, expected);
}

TEST_F(UpdateWalk, DestroyingAWalkedComponentUnlistsIt) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Ticker>()->id = "a";
  b->AddComponent<Both>()->id = "b";
  engine.tick(0.02f);
  Destroy(b);
  engine.tick(0.02f);  // still there this frame, gone at its end
  gCalls.clear();
  engine.tick(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update"}));
  EXPECT_EQ(engine.updateWalkLength(), 1u);
  EXPECT_EQ(engine.lateUpdateWalkLength(), 0u);
}

TEST_F(UpdateWalk, AHiddenComponentStartsTheFrameAfterItShows) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  Still* s = hidden->AddComponent<Still>();
  GameObject* other = GameObject::Create("other");
  Still* disabled = other->AddComponent<Still>();
  disabled->SetEnabled(false);
  for (int i = 0; i < 5; ++i) engine.tick(0.02f);
  EXPECT_EQ(s->starts, 0);
  EXPECT_EQ(disabled->starts, 0);
  hidden->SetActive(false);
  hidden->SetActive(true);
  disabled->SetEnabled(true);
  hidden->SetActive(false);  // shown and hidden again before the next frame: waits on
  engine.tick(0.02f);
  EXPECT_EQ(s->starts, 0);
  EXPECT_EQ(disabled->starts, 1);
  hidden->SetActive(true);
  engine.tick(0.02f);
  engine.tick(0.02f);
  EXPECT_EQ(s->starts, 1);
  EXPECT_EQ(disabled->starts, 1);
}

TEST_F(UpdateWalk, LookupsByTypeFindExactTypesBasesAndInterfaces) {
  GameObject* o = GameObject::Create("o");
  auto* rect = o->AddComponent<RectTransform>();
  auto* label = o->AddComponent<Label>();
  auto* image = o->AddComponent<Image>();
  auto* button = o->AddComponent<Button>();
  auto* list = o->AddComponent<ScrollList>();
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<Still>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learnt
    SCOPED_TRACE(pass);
    EXPECT_EQ(o->GetComponent<RectTransform>(), rect);
    EXPECT_EQ(o->GetComponent<Image>(), image);
    EXPECT_EQ(o->GetComponent<Label>(), label);
    EXPECT_EQ(o->GetComponent<Graphic>(), label) << "the first graphic, in attachment order";
    EXPECT_EQ(o->GetComponent<const Image>(), image);
    EXPECT_EQ(o->GetComponent<Selectable>(), button);
    EXPECT_EQ(o->GetComponent<LayoutController>(), static_cast<LayoutController*>(list));
    EXPECT_EQ(o->GetComponent<Component>(), rect);
    EXPECT_EQ(o->GetComponents<Graphic>(), (std::vector<Graphic*>{label, image}));
    EXPECT_EQ(o->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Graphic>(), nullptr);
    EXPECT_EQ(bare->GetComponent<LayoutController>(), nullptr);
    EXPECT_NE(bare->GetComponent<Still>(), nullptr);
  }
  EXPECT_NE(rect->typeId(), image->typeId());
  EXPECT_EQ(image->typeId(), ComponentTypeId<Image>());
}

}  // namespace
}  // namespace ss
