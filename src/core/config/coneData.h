#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ss {

// One cone of the shop's catalogue. Cones come in tiers of nine, so a cone's tier is its
// index / 9 (classic, coloured, epic, premium); the file says it too and the two must agree.
//
// The rest is the cone's design, every field optional: left out, a cone is the classic
// pointed waffle cone with a rolled rim. Names (profile, pattern, rim, gem shape) are
// those the cone model knows (content/ConeModel.h).
struct coneData {
  std::string coneName;
  std::string coneNameCN;
  int tier = 0;
  Color waferColor;    // the cells of the waffle, the base of every pattern
  Color patternColor;  // the ridges between them, the marks of every pattern
  Color rimColor;      // the rolled lip

  // The wall's outline: a name in the file's "profiles", resolved into its points (radius
  // as a fraction of the rim's, depth as a fraction of the cone's: 1 at the tip, 0 at the
  // rim), from the tip up.
  std::string profile = "pointed";
  std::vector<Vector2> profilePoints = {{0.005f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
  int facets = 0;  // flat faces around the wall (a cut gem); 0 = round
  int flutes = 0;  // grooves pressed into the wall, fading out under the rim

  std::string pattern = "waffle";
  Vector2 patternRepeat{6, 3};  // repeats around the wall and along it
  std::vector<Color> colors;    // more mark colours (stripes cycle through them)
  std::vector<Color> gradient;  // the base runs from waferColor at the tip through these to the rim
  std::vector<Color> speckles;  // sprinkled dots baked into the wall
  float glow = 0;               // the marks shine from within, 0 to 1
  float gloss = 0.3f;           // 0 matte to 1 mirror-sharp highlight
  float shine = 0.05f;          // strength of the highlight, 0 to 1

  std::string rim = "rolled";

  // A coat poured over the top of the wall, `dipDepth` of the way down, with drips.
  Color dipColor;
  float dipDepth = 0;
  int drips = 0;
  std::vector<Color> sprinkles;  // on the coat, or the wall when there is none

  std::vector<Color> gems;  // set around the rim, colours in turn
  int gemCount = 0;
  std::string gemShape = "gem";
};

}  // namespace ss
