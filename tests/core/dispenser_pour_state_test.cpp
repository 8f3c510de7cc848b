// The dispenser's pour state: press / release sequences, strands and their colours,
// and how two-flavour pours are counted.
#include <string>
#include <vector>

#include "PourFixture.h"

namespace ss::test {
namespace {

enum class Op { Press, Release, StopAll, Complete };
struct Step {
  // Read by Press and Release only; StopAll and Complete ignore it.
  Op op;
  int tap = 0;
};

struct PourCase {
  const char* name;
  std::vector<Step> steps;
  // Tap indices, not flavours. The list is either empty or holds two entries, and a single tap
  // fills both. Pressing 0, 1, 2 gives [0, 0], then [0, 1], then [1, 2]; releasing 1 after that
  // leaves [2, 2].
  std::vector<int> active;
  bool pouring;
  bool executing;
  // Strands made so far, not strands still being poured. A press makes one, and so does a release
  // that leaves another tap pouring: press 0, press 1, release 0 gives 3. Releasing the only tap,
  // or one that is not pouring, adds none.
  std::size_t strands;
  // -1 skips the colour checks, also where a strand exists, as after releasing the only tap.
  int lastColor1 = -1, lastColor2 = -1;  // flavour indices of the newest strand's colours
};

class PourState : public PourFixture, public ::testing::WithParamInterface<PourCase> {};

// Taps 0, 1, 2 pour flavours 3, 1, 0 (see the fixture).
const PourCase kCases[] = {
    {"PressFromIdle", {{Op::Press, 1}}, {1, 1}, true, true, 1, 1, 1},
    {"SecondTapMixes", {{Op::Press, 0}, {Op::Press, 2}}, {0, 2}, true, true, 2, 3, 0},
    {"SameTapAgainStartsANewStrand", {{Op::Press, 0}, {Op::Press, 0}}, {0, 0}, true, true, 2, 3, 3},
    {"ThirdTapDropsTheOldest", {{Op::Press, 0}, {Op::Press, 1}, {Op::Press, 2}}, {1, 2}, true, true, 3, 1, 0},
    {"ReleaseTheOnlyTap", {{Op::Press, 0}, {Op::Release, 0}}, {}, false, false, 1},
    {"ReleaseFirstOfTwo", {{Op::Press, 0}, {Op::Press, 1}, {Op::Release, 0}}, {1, 1}, true, true, 3, 1, 1},
    {"ReleaseSecondOfTwo", {{Op::Press, 0}, {Op::Press, 1}, {Op::Release, 1}}, {0, 0}, true, true, 3, 3, 3},
    {"ReleaseOfATapNotPouring",
     {{Op::Press, 0}, {Op::Press, 1}, {Op::Press, 2}, {Op::Release, 0}}, {1, 2}, true, true, 3, 1, 0},
    {"ThenReleaseLeavesTheLast",
     {{Op::Press, 0}, {Op::Press, 1}, {Op::Press, 2}, {Op::Release, 0}, {Op::Release, 1}}, {2, 2}, true, true, 4, 0,
     0},
    {"ReleaseWhileIdle", {{Op::Release, 1}}, {}, false, false, 0},
    {"CompletionKeepsTheList", {{Op::Press, 0}, {Op::Press, 1}, {Op::StopAll}}, {0, 1}, false, false, 2, 3, 1},
    {"PressAfterCompletionIsIgnored", {{Op::Complete}, {Op::Press, 2}}, {}, false, false, 0},
};

// Runs the steps without ticking the engine, so the expected state must follow from the calls
// alone, with no emission or tween in between. Complete sets the machine's flag directly instead
// of pouring a whole ice cream.
TEST_P(PourState, FollowsTheTable) {
  const PourCase& c = GetParam();
  dispenser->init();
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Op::Press: dispenser->StartPouring(s.tap); break;
      case Op::Release: dispenser->StopPouring(s.tap); break;
      case Op::StopAll: dispenser->StopPouring(); break;
      case Op::Complete: machine->iceCreamCompleted = true; break;
    }
  }
  EXPECT_EQ(dispenser->activeFlavorID, c.active);
  EXPECT_EQ(dispenser->IsPouring(), c.pouring);
  EXPECT_EQ(machine->_isExecuting, c.executing);
  ASSERT_EQ(dispenser->strands.size(), c.strands);
  // Strand k and skin k belong together; every strand object hangs under the dispenser
  // after its own two children, on the strand layer.
  ASSERT_EQ(renderer->creamSkins.size(), c.strands);
  ASSERT_EQ(dispenser->allMeshTrans.size(), c.strands);
  for (std::size_t k = 0; k < c.strands; ++k) {
    GameObject* obj = dispenser->allMeshTrans[k].get();
    EXPECT_EQ(renderer->creamSkins[k]->gameObject(), obj);
    EXPECT_EQ(obj->transform().parent(), &dispenser->transform());
    // Counting starts at 2 because of the dispenser's own children, so strand 0 sits at index 2
    // and strand 3 at index 5.
    EXPECT_EQ(obj->transform().GetSiblingIndex(), static_cast<int>(2 + k));
    EXPECT_EQ(obj->layer(), CreamDispenser::kStrandLayer);
    EXPECT_FLOAT_EQ(renderer->creamSkins[k]->radius, dispenser->thickness);
  }
  if (c.lastColor1 >= 0) {
    auto mat = dispenser->allMeshTrans.back()->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_EQ(mat, dispenser->curFlavorMat);
    EXPECT_NE(mat, dispenser->flavorMat);  // a copy per strand, the template untouched
    EXPECT_EQ(mat->GetColor("_Color1"), Cream(c.lastColor1));
    EXPECT_EQ(mat->GetColor("_Color2"), Cream(c.lastColor2));
    EXPECT_EQ(dispenser->color1, Cream(c.lastColor1));
    EXPECT_EQ(dispenser->color2, Cream(c.lastColor2));
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Dispenser, PourState, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PourFixture, TwoFlavoursCountEverySecondEmissionAndTheFlagSurvivesMixChanges) {
  dispenser->init();
  dispenser->StartPouring(0);
  dispenser->StartPouring(2);
  // Emissions 1 and 3 count and 2 and 4 are skipped. A counted one adds a full unit to both taps,
  // hence 2 and 2 from four emissions.
  for (int i = 0; i < 4; ++i) dispenser->generateCream();
  EXPECT_EQ(gm->curTargets, (std::vector<int>{2, 0, 2}));

  dispenser->generateCream();  // counts, flag now 1
  EXPECT_EQ(dispenser->doubleXpFlag, 1);
  dispenser->StartPouring(1);  // [2, 1]: the flag is not reset
  dispenser->generateCream();  // skipped
  EXPECT_EQ(gm->curTargets, (std::vector<int>{3, 0, 3}));
  dispenser->generateCream();
  EXPECT_EQ(gm->curTargets, (std::vector<int>{3, 1, 4}));

  dispenser->StopPouring(2);  // [1, 1]: every emission counts
  // The flag does not matter with one flavour: the emission before these was counted, so a mix
  // would skip the first of them, yet tap 1 goes from 1 to 4.
  for (int i = 0; i < 3; ++i) dispenser->generateCream();
  EXPECT_EQ(gm->curTargets, (std::vector<int>{3, 4, 4}));
}

// Checks the timer on both sides of a pour: five idle frames before it and five after DisPouring()
// must leave the tallies alone. DisPouring() ends the emission but keeps the list of active taps.
TEST_F(PourFixture, TheTimerEmitsIntoTheCurrentStrandOnlyWhilePouring) {
  dispenser->init();
  Frames(5);
  EXPECT_EQ(gm->curTargets, (std::vector<int>{0, 0, 0}));
  dispenser->StartPouring(1);
  Frames(10);  // one emission per 0.02 s frame
  EXPECT_EQ(gm->curTargets, (std::vector<int>{0, 10, 0}));
  ASSERT_EQ(dispenser->strands.size(), 1u);
  EXPECT_EQ(dispenser->strands[0]->Particles.size(), 10u);
  dispenser->DisPouring();
  Frames(5);
  EXPECT_EQ(gm->curTargets[1], 10);
  EXPECT_EQ(dispenser->activeFlavorID, (std::vector<int>{1, 1}));
  // Each drop falls from the tap by the landing distance of its moment.
  CreamParticle* first = dispenser->strands[0]->Particles[0].get();
  // The first drop keeps the full distance of 4, since the landing plane only sinks as the pour
  // goes on.
  EXPECT_FLOAT_EQ(first->maxDistance, 4.0f);
  EXPECT_FLOAT_EQ(first->fallInitialSpeed, 100.0f);
  EXPECT_FLOAT_EQ(first->fallAcceleration, 1.0f);
  // At a speed of 100 a fall of 4 takes about 0.04 s, or two frames, and this drop has had more
  // than ten.
  EXPECT_FALSE(first->falling());
}

TEST_F(PourFixture, InitPlacesTheTapAndColoursTheTapModels) {
  dispenser->init();
  EXPECT_EQ(dispenser->gameManagerScript.get(), gm);
  EXPECT_TRUE(dispenser->isChinese);
  EXPECT_EQ(dispenser->creamTap->transform().position(), Vector3(0, 5, 1));
  const int tapFlavor[3] = {3, 1, 0};
  for (int i = 0; i < 3; ++i) {
    auto* r = dispenser->taps[i]->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial()->color(), flavors->flavorData[tapFlavor[i]].tapColor) << i;
    Transform& btn = dispenser->tapBtns[i]->transform();
    EXPECT_EQ(btn.GetChild(0)->gameObject().GetComponent<Image>()->color, flavors->flavorData[tapFlavor[i]].tapBtnColor);
    EXPECT_EQ(btn.parent()->GetChild(1)->gameObject().GetComponent<Label>()->text(), "口味" + std::to_string(tapFlavor[i]));
  }
  // Procedural levels take the drawn flavours instead.
  gm->proceduralLvl = true;
  gm->proceduralFlavors = {2, 0, 1};
  // init() runs again after the switch. Tap 0 then pours flavour 2, the first drawn one, where the
  // level's own list would give 3.
  dispenser->init();
  dispenser->StartPouring(0);
  EXPECT_EQ(dispenser->color1, Cream(2));
}

}  // namespace
}  // namespace ss::test
