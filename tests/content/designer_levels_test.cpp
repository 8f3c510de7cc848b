// The shipped levels as a player meets them: a curve from one flavour to three, targets
// that fit inside the pour the shape allows, and the "huaweisd" channel's levels showing
// target models that match what they pour once that channel has swapped models 0–9 with
// 20–29.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "content/ConfigLoader.h"
#include "content/TargetModels.h"
#include "content/TargetModelsBaker.h"
#include "core/CreamDispenser.h"
#include "support/ShippedData.h"

namespace ss {
namespace {

using test::Shipped;

int ScoredTaps(const levelData& l) {
  return static_cast<int>(std::count_if(l.flavorTargets->begin(), l.flavorTargets->end(), [](int t) { return t > 0; }));
}

// Emissions the shape's pour lasts at the least: the machine completes after count − 1
// revolutions, at rotationSpeed degrees a second, one emission every 0.02 s.
double Emissions(const DesignerData& d, const levelData& l) {
  const auto& radii = *d.shapes->iceCreamData[static_cast<std::size_t>(l.iceCreamType)].stackRadii;
  const double seconds = static_cast<double>(radii.size() - 1) * 360.0 / d.dispenser.rotationSpeed;
  return seconds / CreamDispenser::kEmissionPeriod;
}

TEST(DesignedLevels, EnoughLevelsFlavoursAndShapes) {
  const DesignerData& d = Shipped();
  ASSERT_TRUE(d.levels && d.levelsHuaweiSd && d.flavors && d.shapes);
  EXPECT_GE(d.levels->levelData.size(), 30u);
  EXPECT_GE(d.levelsHuaweiSd->levelData.size(), 30u);
  EXPECT_GE(d.flavors->flavorData.size(), 8u);
  EXPECT_GE(d.shapes->iceCreamData.size(), 5u);
  // Every shape is poured by some level.
  std::vector<bool> used(d.shapes->iceCreamData.size(), false);
  for (const levelData& l : d.levels->levelData) used[static_cast<std::size_t>(l.iceCreamType)] = true;
  EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

// The arm starts every level at the dispenser's armRadius and moves by the differences
// of the radii: a shape whose first radius is another number would pour at radii it does
// not say, and a first turn wider than the cone would spill.
TEST(DesignedLevels, ShapesStartAtTheArmAndNarrowToATip) {
  const DesignerData& d = Shipped();
  for (const iceCreamData& s : d.shapes->iceCreamData) {
    SCOPED_TRACE(s.name);
    const std::vector<float>& r = *s.stackRadii;
    ASSERT_GE(r.size(), 3u);
    EXPECT_FLOAT_EQ(r.front(), d.dispenser.armRadius);
    EXPECT_LT(r.back(), 0.1f * r.front()) << "a pointed tip";
    for (std::size_t i = 1; i < r.size(); ++i) EXPECT_LE(r[i], r[i - 1]) << i;
  }
}

// Three stars need 75 % of the targets; a pour can hold at most the shape's emissions, so
// the targets must sum clearly below them, or no pour reaches 100 % and a hand that is a
// little late on a button loses stars it played for.
TEST(DesignedLevels, TargetsFitInsideTheShapesPourWithMargin) {
  const DesignerData& d = Shipped();
  for (const levelConfig* set : {d.levels.get(), d.levelsHuaweiSd.get()}) {
    for (std::size_t i = 0; i < set->levelData.size(); ++i) {
      const levelData& l = set->levelData[i];
      const int sum = std::accumulate(l.flavorTargets->begin(), l.flavorTargets->end(), 0);
      const double emissions = Emissions(d, l);
      EXPECT_LE(sum, 0.9 * emissions) << "level " << i + 1 << ": targets " << sum << " of " << emissions;
      EXPECT_GE(sum, 0.5 * emissions) << "level " << i + 1 << ": half the pour would be wasted";
      // A scored flavour gets a visible band of the stack: a full turn's worth at least.
      const auto& radii = *d.shapes->iceCreamData[static_cast<std::size_t>(l.iceCreamType)].stackRadii;
      const double perTurn = emissions / static_cast<double>(radii.size() - 1);
      for (int t : *l.flavorTargets) {
        if (t > 0) {
          EXPECT_GE(t, perTurn) << "level " << i + 1;
        }
      }
    }
  }
}

// One flavour first, then two, then three, never back; each step lasts some levels.
TEST(DesignedLevels, CurveFromOneFlavourToThree) {
  const DesignerData& d = Shipped();
  std::vector<int> scored;
  for (const levelData& l : d.levels->levelData) scored.push_back(ScoredTaps(l));
  EXPECT_EQ(scored.front(), 1);
  EXPECT_EQ(scored.back(), 3);
  for (std::size_t i = 1; i < scored.size(); ++i) EXPECT_GE(scored[i], scored[i - 1]) << "level " << i + 1;
  for (int n = 1; n <= 3; ++n) EXPECT_GE(std::count(scored.begin(), scored.end(), n), 3) << n << " flavours";
  // Level 1's hand points at the first button: that is the tap to pour.
  EXPECT_GT((*d.levels->levelData[0].flavorTargets)[0], 0);
  // Level 11's hint is about holding two buttons at once: it has two flavours to mix.
  EXPECT_EQ(scored[10], 2);
  // Within a level the three buttons are three different flavours.
  for (std::size_t i = 0; i < d.levels->levelData.size(); ++i) {
    std::vector<int> f = d.levels->levelData[i].flavors;
    std::sort(f.begin(), f.end());
    EXPECT_EQ(std::adjacent_find(f.begin(), f.end()), f.end()) << "level " << i + 1;
  }
}

// The channel's level k, after the swap, shows the model baked for designed level
// HuaweiSdModelLevel(k). What that model shows (its strands' cream colours, in pouring
// order, and the shape it was poured on) must be what level k pours.
TEST(DesignedLevels, HuaweiSdLevelsShowModelsOfWhatTheyPour) {
  const DesignerData& d = Shipped();
  const std::vector<levelData>& designed = d.levels->levelData;
  const std::vector<levelData>& channel = d.levelsHuaweiSd->levelData;
  auto set = TargetModelSet::Load(designed.size());
  ASSERT_TRUE(set);
  ASSERT_GE(designed.size(), static_cast<std::size_t>(kHuaweiSdMinLevels));
  ASSERT_LE(channel.size(), designed.size());
  // The controller's swap, done on the list of models as it is done on iceCreams.
  std::vector<int> shown(designed.size());
  std::iota(shown.begin(), shown.end(), 0);
  for (int k = 0; k < kHuaweiSdSwapCount; ++k) std::swap(shown[k], shown[kHuaweiSdSwapOffset + k]);
  for (std::size_t k = 0; k < channel.size(); ++k) {
    SCOPED_TRACE("huaweisd level " + std::to_string(k + 1));
    const int m = shown[k];
    EXPECT_EQ(m, HuaweiSdModelLevel(static_cast<int>(k)));
    const levelData& l = channel[k];
    std::vector<std::string> pours;
    for (std::size_t t = 0; t < l.flavors.size(); ++t)
      if ((*l.flavorTargets)[t] > 0)
        pours.push_back(d.flavors->flavorData[static_cast<std::size_t>(l.flavors[t])].creamColor.ToHex());
    std::vector<std::string> strands;
    for (const TargetStrand& s : set->models()[static_cast<std::size_t>(m)].strands) {
      EXPECT_EQ(s.color1, s.color2) << "one flavour a strand";
      strands.push_back(s.color1.ToHex());
    }
    EXPECT_EQ(strands, pours) << "model " << m + 1;
    EXPECT_EQ(l.iceCreamType, designed[static_cast<std::size_t>(m)].iceCreamType);
    // The model was baked from the designed level it stands for (and is not stale).
    EXPECT_EQ(set->models()[static_cast<std::size_t>(m)].inputKey,
              TargetModelsBaker::InputKey(d, designed[static_cast<std::size_t>(m)]));
  }
}

}  // namespace
}  // namespace ss
