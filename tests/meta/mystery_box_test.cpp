// The mystery box's gem fountain on its own: the reward's bounds and that it is drawn
// once, the burst points' spread, the label and the icons going away by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "meta/mysteryBox.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ui/Label.h"

namespace ss {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MysteryBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gem = GameObject::Create("gem");
    gem->SetActive(false);
    amount = GameObject::Create("amount");
    amount->AddComponent<Label>();
    amount->SetActive(false);
    container = GameObject::Create("container");
    counter = GameObject::Create("counter");
    counter->transform().SetPosition({0, 1e6f, 0});  // far off: the flight to it is unmistakable
  }

  mysteryBox* NewBox(int minGems, int maxGems) {
    auto* box = GameObject::Create("box")->AddComponent<mysteryBox>();
    box->minGems = minGems;
    box->maxGems = maxGems;
    box->gemPrefab = gem;
    box->amountPrefab = amount;
    box->parent = container;
    box->destinationT = counter;
    return box;
  }
  std::vector<GameObject*> Icons() const {
    std::vector<GameObject*> out;
    for (Transform* c : container->transform().children())
      if (c->gameObject().name() == "gem") out.push_back(&c->gameObject());
    return out;
  }
  std::vector<Label*> Labels() const {
    std::vector<Label*> out;
    for (Transform* c : container->transform().children())
      if (auto* l = c->gameObject().GetComponent<Label>()) out.push_back(l);
    return out;
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }

  Engine engine;
  GameObject *gem = nullptr, *amount = nullptr, *container = nullptr, *counter = nullptr;
};

TEST_F(MysteryBoxTest, TheRewardStaysInItsBoundsAndEverySpawnPaysTheFirstDraw) {
  struct Case {
    int minGems, maxGems;
  };
  for (const Case c : {Case{5, 10}, Case{3, 4}, Case{1, 3}}) {
    SCOPED_TRACE(c.minGems);
    std::map<int, int> seen;
    for (int k = 0; k < 120; ++k) {
      mysteryBox* box = NewBox(c.minGems, c.maxGems);
      ASSERT_EQ(box->reward, -1);
      box->spawnGems();
      const int drawn = box->reward;
      ++seen[drawn];
      box->spawnGems();  // the doubled prize
      EXPECT_EQ(box->reward, drawn);
      EXPECT_EQ(static_cast<int>(Icons().size()), 2 * drawn) << "one icon per gem, each spawn";
      Tick();
      for (GameObject* icon : Icons()) DestroyImmediate(icon);
      for (Label* l : Labels()) DestroyImmediate(l->gameObject());
      DestroyImmediate(box->gameObject());
    }
    EXPECT_EQ(seen.begin()->first, c.minGems);
    EXPECT_EQ(seen.rbegin()->first, c.maxGems - 1) << "the upper bound is never drawn, the one below is";
  }
}

TEST_F(MysteryBoxTest, ARewardOfZeroShowsItsLabelAndNoGem) {
  mysteryBox* box = NewBox(0, 1);
  box->spawnGems();
  EXPECT_TRUE(Icons().empty());
  ASSERT_EQ(Labels().size(), 1u);
  EXPECT_EQ(Labels()[0]->text(), "+0");
}

// Each icon bursts out to its burst point (out-back: past it by at most a tenth of the way,
// then back onto it) and flies on to the counter; with the counter put on the spawn point
// the whole flight stays within the burst's reach.
TEST_F(MysteryBoxTest, EveryBurstPointLiesWithin200OfTheSpawnPointOnEachAxis) {
  counter->transform().SetPosition(mysteryBox::kSpawnPoint);
  Random::InitState(99);
  mysteryBox* box = NewBox(40, 41);
  box->spawnGems();
  const std::vector<GameObject*> spawned = Icons();
  std::vector<Ref<GameObject>> icons(spawned.begin(), spawned.end());
  ASSERT_EQ(icons.size(), 40u);
  for (const Ref<GameObject>& icon : icons) {
    EXPECT_EQ(icon->transform().localPosition(), mysteryBox::kSpawnPoint);
    EXPECT_TRUE(icon->activeSelf());
  }
  constexpr float kOutBackOvershoot = 1.1f;
  float spread = 0;
  for (int f = 0; f < 70; ++f) {  // every icon has landed by 1.1 s
    Tick();
    for (const Ref<GameObject>& icon : icons) {
      if (!icon) continue;  // landed
      const Vector3 p = icon->transform().localPosition();
      EXPECT_LE(std::abs(p.x), mysteryBox::kBurstSpread * kOutBackOvershoot);
      EXPECT_LE(std::abs(p.y - 250), mysteryBox::kBurstSpread * kOutBackOvershoot);
      EXPECT_EQ(p.z, 0);
      spread = std::max(spread, std::max(std::abs(p.x), std::abs(p.y - 250)));
    }
  }
  EXPECT_GT(spread, 150) << "the icons scatter over the burst's reach";
  for (const Ref<GameObject>& icon : icons) EXPECT_FALSE(icon) << "every icon lands and goes";
}

TEST_F(MysteryBoxTest, TheLabelRisesFadesAndGoesAndEveryIconGoesOnArrival) {
  mysteryBox* box = NewBox(6, 7);
  box->spawnGems();
  ASSERT_EQ(Labels().size(), 1u);
  Ref<Label> label = Labels()[0];
  EXPECT_EQ(label->text(), "+6");
  EXPECT_EQ(label->transform().localPosition(), mysteryBox::kSpawnPoint);
  EXPECT_EQ(box->transform().localScale(), Vector3::one());
  Tick(30);
  EXPECT_NEAR(box->transform().localScale().x, mysteryBox::kOpenedScale, 1e-3f) << "the box has popped";
  EXPECT_EQ(Icons().size(), 6u) << "none has arrived by 0.5 s";
  Tick(39);  // 1.15 s: every icon is in
  EXPECT_TRUE(Icons().empty());
  ASSERT_TRUE(label);
  EXPECT_NEAR(label->transform().localPosition().y, 350, 1e-3f);
  EXPECT_GT(label->color.a, 0.5f);
  Tick(60);
  EXPECT_FALSE(label) << "the label has faded and gone";
}

}  // namespace
}  // namespace ss
