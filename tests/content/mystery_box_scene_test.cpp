// The mystery box and the pickup in the game scene as softserve builds it: the open
// button's fountain and the doubled video's second one, when the box is offered, and the
// customer's clip handing the finished ice cream to its hand.
#include <gtest/gtest.h>

#include <vector>

#include "content/CustomerHold.h"
#include "content/MysteryBoxOffer.h"
#include "content/game_scene_fixture.h"
#include "core/CreamDispenser.h"
#include "meta/mysteryBox.h"
#include "persistence/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "services/moblike.h"
#include "skin/CreamSkin.h"

namespace ss::test {
namespace {

using MysteryBoxSceneTest = GameSceneTest;

TEST_F(MysteryBoxSceneTest, TheOpenButtonPaysTheFountainAndTheDoubledVideoPaysItAgain) {
  const double before = gm->gem;
  gm->mysteryBoxPanel->SetActive(true);
  TickSeconds(0.3f);
  auto* box = gm->mysteryBoxT->GetComponent<mysteryBox>();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(gm->mysteryBoxOpenBtn->activeSelf());
  EXPECT_FALSE(gm->mysteryBoxDoubleBtn->activeSelf());
  EXPECT_FALSE(gm->mysteryBoxNextBtn->activeSelf());

  Click(gm->mysteryBoxOpenBtn.get());
  EXPECT_FALSE(gm->mysteryBoxOpenBtn->activeSelf());
  TickSeconds(0.3f);
  EXPECT_EQ(box->reward, -1) << "the gems come when the lid flies, at the open clip's event";
  TickSeconds(0.3f);
  const int reward = box->reward;
  ASSERT_GE(reward, 5);
  ASSERT_LT(reward, 10);
  EXPECT_EQ(gm->gem, before) << "no gem has landed yet";
  TickSeconds(1.3f);
  EXPECT_EQ(gm->gem, before + reward) << "one gem per icon";
  EXPECT_TRUE(gm->mysteryBoxNextBtn->activeSelf()) << "the way on shows once the box has paid";

  // The doubled prize: its button shows while its video is ready (not here), and the
  // video's answer comes through the ad bridge.
  ASSERT_TRUE(moblike::instance);
  gm->mysteryBoxDoubleBtn->SetActive(true);
  moblike::instance->CallBack2(false);
  TickSeconds(1.5f);
  EXPECT_EQ(gm->gem, before + reward) << "a failed video pays nothing";
  EXPECT_TRUE(gm->mysteryBoxDoubleBtn->activeSelf());
  moblike::instance->CallBack2(true);
  EXPECT_FALSE(gm->mysteryBoxDoubleBtn->activeSelf());
  EXPECT_FALSE(gm->mysteryBoxOpenBtn->activeSelf());
  TickSeconds(1.3f);
  EXPECT_EQ(gm->gem, before + 2 * reward) << "the second fountain is as big as the first";
  EXPECT_EQ(box->reward, reward);
}

TEST_F(MysteryBoxSceneTest, TheBoxIsOfferedOnTheHomeScreenAfterEveryThirdLevel) {
  struct Case {
    int storedLevel;
    bool offered;
  };
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, false}, Case{7, true}, Case{10, true}}) {
    SCOPED_TRACE(c.storedLevel);
    EXPECT_EQ(MysteryBoxOffer::OfferedAt(c.storedLevel), c.offered);
    SaveKeys().SetLevel(c.storedLevel);
    engine.RequestSceneLoad("game");
    Tick(2);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    TickSeconds(MysteryBoxOffer::kOfferDelay + 0.4f);
    EXPECT_EQ(gm->mysteryBoxPanel->activeSelf(), c.offered);
  }
}

// The waiting customer's pickup clip closes the hand at its event: from that frame on the
// cone with all its cream and the decoration is the hand's, and the cream no longer
// rebuilds; then the ice cream comes into the hand.
TEST_F(MysteryBoxSceneTest, ThePickupHandsTheConeCreamAndDecorationToTheHandAtTheClipsEvent) {
  for (const char* clip : {"pickup", "pickupwow"}) {
    SCOPED_TRACE(clip);
    engine.RequestSceneLoad("game");
    Tick(2);
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    GameObject* customer = nullptr;
    for (Transform* child : gm->customers->transform().children())
      if (child->gameObject().activeSelf()) customer = &child->gameObject();
    ASSERT_NE(customer, nullptr);
    GameObject* hand = GameObject::FindWithTag("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetComponentInParent<Animator>(), customer->GetComponent<Animator>()) << "the waiting one's hand";

    GameObject* shown = nullptr;
    for (const Ref<GameObject>& c : gm->cones)
      if (c->activeSelf()) shown = c.get();
    ASSERT_NE(shown, nullptr);
    CreamDispenser* dispenser = gm->dispenerScript.get();
    std::vector<Ref<GameObject>> strands;
    for (int i = 0; i < 2; ++i) {
      GameObject* strand = Instantiate(dispenser->creamStrandPrefab.get(), &dispenser->transform());
      strand->SetActive(true);
      strands.emplace_back(strand);
    }
    GameObject* decoration = GameObject::Create("sprinkles");
    gm->spawnedDecoration = decoration;
    Tick();

    customer->GetComponent<Animator>()->SetBool(clip, true);
    TickSeconds(0.4f);
    EXPECT_NE(shown->transform().parent(), &hand->transform()) << "not before the hand closes";
    TickSeconds(0.15f);
    ASSERT_EQ(shown->transform().parent(), &hand->transform());
    for (const Ref<GameObject>& s : strands) {
      EXPECT_EQ(s->transform().parent(), &shown->transform());
      EXPECT_FALSE(s->GetComponent<CreamSkin>()->enabled()) << "the cream stops rebuilding";
    }
    EXPECT_EQ(decoration->transform().parent(), &shown->transform());
    EXPECT_EQ(dispenser->transform().childCount(), 2) << "only the tap and the head stay with the machine";

    TickSeconds(1.0f);
    const Vector3 grip = hand->transform().TransformPoint(customer->GetComponent<CustomerHold>()->holdAt);
    EXPECT_LT((shown->transform().position() - grip).magnitude(), 0.05f) << "the ice cream is in the hand";
    EXPECT_LT(Quaternion::Angle(shown->transform().rotation(), Quaternion::identity()), 0.5f) << "and upright";
  }
}

}  // namespace
}  // namespace ss::test
