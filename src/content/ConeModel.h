#pragma once
// Wafer cones built from code: a lathed wall wearing a pattern painted from its uv, a rim
// and a shallow well under the cream, and, for the fancier cones, a dipped coat with
// drips, sprinkles and gems around the rim. Every cone of the shop is these pieces in its
// own outline, pattern and colours (designer data, config/cones.json), so each stays
// recognisable in a small picture.
//
// The top is the same for every cone: the wall reaches the rim radius at y = 0 and the
// tip (the lowest point) at y = −depth, so the cream lands on any cone alike and whoever
// holds one goes by its tip.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace ss {

// How the wall is painted (ConePattern.h draws each).
enum class ConePattern { Waffle, Grid, Ribs, Stripes, Spiral, Dots, Checker, Honeycomb, Zigzag, Galaxy, Marble,
                         Crackle, Blossoms, Stars, Plain };
enum class ConeRim { Rolled, Band, Scalloped, Thin };
enum class GemShape { Gem, Pearl };

// The names the designer data use, in enum order.
const std::vector<std::string_view>& ConePatternNames();
const std::vector<std::string_view>& ConeRimNames();
const std::vector<std::string_view>& GemShapeNames();
std::optional<ConePattern> ConePatternFromName(std::string_view name);
std::optional<ConeRim> ConeRimFromName(std::string_view name);
std::optional<GemShape> GemShapeFromName(std::string_view name);

// Bounds the cone model is built for (the designer data are checked against them).
struct ConeLimits {
  static constexpr int kMaxFacets = 24;      // 0, or 3 to this many flat faces
  static constexpr int kMaxFlutes = 24;
  static constexpr float kMaxRepeat = 48;    // pattern repeats either way, 1 to this
  static constexpr int kMaxColours = 12;     // per colour list
  static constexpr float kMaxDipDepth = 0.9f;
  static constexpr int kMaxDrips = 24;
  static constexpr int kMaxGems = 40;
};

struct WaferConeStyle {
  Color wafer = Color(0.96f, 0.78f, 0.5f);  // the cells between the ridges, the pattern's base
  Color ridge = Color(0.78f, 0.55f, 0.3f);  // the baked ridges of the waffle, the pattern's marks
  Color rim = Color::Hex("E9B979");         // the rim, lighter where it catches the light
  float rimRadius = 4.0f;                   // outer radius of the wall at the top, y = 0
  float depth = 10.4f;                      // from the rim down to the tip

  // Outline from the tip up: (radius / rimRadius, depth below the rim / depth). The
  // first point is the tip (depth 1), the last (1, 0).
  std::vector<Vector2> profile = {{0.005f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
  int facets = 0;
  int flutes = 0;

  ConePattern pattern = ConePattern::Waffle;
  Vector2 repeat{6, 3};
  std::vector<Color> colors;
  std::vector<Color> gradient;
  std::vector<Color> speckles;
  float glow = 0;
  float gloss = 0.3f;
  float shine = 0.05f;

  ConeRim rimStyle = ConeRim::Rolled;

  Color dipColor;
  float dipDepth = 0;  // 0: no coat
  int drips = 0;
  std::vector<Color> sprinkles;

  std::vector<Color> gems;
  int gemCount = 0;
  GemShape gemShape = GemShape::Gem;
  // Seeds the scattered things (speckles, sprinkles, drips), so a cone looks the same
  // every time it is built.
  unsigned seed = 1;
};

// A square waffle tile: light cells between darker diagonal ridges; it repeats both ways.
TexturePtr WaffleTexture(Color wafer = Color(0.96f, 0.78f, 0.5f), Color ridge = Color(0.78f, 0.55f, 0.3f));

// Radius of the wall's outline at `depthFraction` below the rim (0 rim … 1 tip), as a
// fraction of the rim radius: the profile's points joined by straight lines.
float ProfileRadiusAt(const std::vector<Vector2>& profile, float depthFraction);

// When a cone's wall is painted: at once, or when the cone first becomes active (it is then
// built inactive). Painting is most of a cone's cost and a level builds every cone of the
// shop but shows one.
enum class ConePaint { Now, WhenShown };

// The cone with its rim at the parent's y = 0 and its tip at y = −depth; its pieces
// ("wall", "well", "rim", and "coat", "sprinkles", "gems", "glow" when it has them) are
// children of the returned object.
GameObject* BuildWaferCone(const char* name, const WaferConeStyle& style, GameObject* parent = nullptr,
                           ConePaint paint = ConePaint::Now);

}  // namespace ss
