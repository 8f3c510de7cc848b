/*
 * Paints pictures as stacks of layers. Each Draw function calls Raster::Fill once per layer,
 * bottom layer first, and Fill samples a signed distance at every pixel centre. Distances are
 * negative inside a shape, so shapes combine by arithmetic: std::min joins two, std::max keeps
 * their overlap, and subtracting a number grows one outwards. Paint picks the Draw function for an
 * Icon and copies the finished raster into a texture. IconSet's constructor only hands Paint over
 * as a callback per icon, so building the set paints nothing.
 */
#include "content/Icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GameLook.h"
#include "platform/render/Texture.h"

namespace ss {
namespace {

// --- shapes, as signed distances in the icon's unit square: [-1, 1] both ways, y up ---

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Circle(P p, P c, float r) { return Len(p - c) - r; }

// `half` is the full half-size with the rounding included: r is cut from the corners, not added
// outside, and must not exceed the smaller half. With half {0.16, 0.07} and r 0.07 the ends are
// half circles, a pill.
float Box(P p, P c, P half, float r) {
  const P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  // The Len term measures points beyond the inner rectangle and the min term those within it; one
  // of them is zero at any point.
  return Len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A capsule: the segment a–b thickened by r.
float Segment(P p, P a, P b, float r) {
  const P pa = p - a, ba = b - a;
  // The clamp keeps the nearest point between the two ends, which gives the round caps. a and b
  // must differ, or this is 0 / 0.
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}

// Any simple polygon, corners in order.
float Polygon(P p, const std::vector<P>& v) {
  // Distances stay squared until the return, so only one square root is taken. v needs at least
  // one corner, as v[0] is read here.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  // j trails i and starts at the last corner, so the closing edge is measured too.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const P e = v[j] - v[i], w = p - v[i];
    const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips the sign for each edge that a ray from p towards +x crosses; an odd count means
    // inside. Pairing >= with < counts a shared corner once, and the corners may run either way
    // round.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A five-pointed star, one point up: outer radius r, inner corners at r × inner.
float Star(P p, P c, float r, float inner) {
  p = p - c;
  // The cosine and sine of 36°: k1 and k2 are the normals of the star's mirror lines. Folding p
  // across them and across the y axis brings all ten half-points onto one edge, so a single
  // segment is measured.
  const P k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
  p.x = std::fabs(p.x);
  // max(…, 0) reflects only points on the far side of the mirror line; the others stay where they
  // are.
  p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
  p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
  p.x = std::fabs(p.x);
  // Moves the top point of the star to the origin, where the measured edge starts.
  p.y -= r;
  const P ba = P{-k1.y, k1.x} * inner - P{0, 1};
  // ba is in units of the outer radius, so h runs to r and not to 1. For r 0.9 and inner 0.5, ba
  // is about (0.294, -0.595) and the edge ends at (0.265, -0.536) from the tip.
  const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
  const float side = p.y * ba.x - p.x * ba.y;
  return Len(p - ba * h) * (side > 0 ? 1.0f : -1.0f);
}

// The band of width w along a shape's edge.
float Ring(float d, float w) { return std::fabs(d) - w * 0.5f; }

// --- the raster: straight-alpha RGBA floats, layers painted over each other ---

class Raster {
 public:
  explicit Raster(int n) : n_(n), px_(static_cast<std::size_t>(n * n * 4), 0.0f) {}

  // Paints `color` wherever sdf < 0, with a one-pixel smooth edge.
  template <class F>
  void Fill(F sdf, Color color) {
    // One pixel's width in the unit square: 2 / 128 = 0.0156 at IconSet::kSize.
    const float pixel = 2.0f / static_cast<float>(n_);
    for (int y = 0; y < n_; ++y)
      for (int x = 0; x < n_; ++x) {
        // Row 0 is the top of the icon, so y is flipped here and nowhere else.
        const P p{(static_cast<float>(x) + 0.5f) * pixel - 1, 1 - (static_cast<float>(y) + 0.5f) * pixel};
        float* d = &px_[static_cast<std::size_t>((y * n_ + x) * 4)];
        // The edge itself gets half cover; half a pixel inside is full and half a pixel outside is
        // none. Only distances near zero need to be exact, so an sdf may return any larger value
        // for "not here".
        const float cover = std::clamp(0.5f - sdf(p) / pixel, 0.0f, 1.0f) * color.a;
        if (cover <= 0) {
          // Transparent texels take the first colour painted, so filtering at the
          // edge blends towards the shape's colour instead of black.
          if (d[3] == 0 && first_) d[0] = color.r, d[1] = color.g, d[2] = color.b;
          continue;
        }
        // Never zero here, since cover is above zero, so the division below is sound.
        const float out = cover + d[3] * (1 - cover);
        // Colours are stored without alpha multiplied in, so the old one is weighted by its own
        // alpha first. On a transparent texel that weight is 0 and the new colour replaces the
        // seeded one.
        for (int k = 0; k < 3; ++k) d[k] = (color[k] * cover + d[k] * d[3] * (1 - cover)) / out;
        d[3] = out;
      }
    // Cleared after the whole pass, so the first layer seeds every texel it leaves empty and later
    // layers seed none.
    first_ = false;
  }

  void WriteTo(Texture2D& texture) const {
    for (int y = 0; y < n_; ++y)
      for (int x = 0; x < n_; ++x) {
        const float* d = &px_[static_cast<std::size_t>((y * n_ + x) * 4)];
        texture.SetPixel(x, y, Color(d[0], d[1], d[2], d[3]));
      }
  }

 private:
  int n_;
  std::vector<float> px_;
  bool first_ = true;
};

const Color kOutline = look::kTextOnLight;
const Color kWhite = Color::white();

// --- the icons ---

void DrawCoin(Raster& r) {
  r.Fill([](P p) { return Circle(p, {0, -0.05f}, 0.9f); }, Color::Hex("D9960F"));  // the rim's thickness
  // The face is centred 0.08 above the rim disc, so its bottom is at -0.85 against -0.95 and a
  // crescent of the darker rim shows below.
  r.Fill([](P p) { return Circle(p, {0, 0.03f}, 0.88f); }, look::kMoney);
  r.Fill([](P p) { return Circle(p, {0, 0.03f}, 0.7f); }, Color::Hex("F2B322"));
  r.Fill([](P p) { return Circle(p, {0, 0.03f}, 0.62f); }, Color::Hex("FFD761"));
  r.Fill([](P p) { return Star(p, {0, 0.03f}, 0.4f, 0.45f); }, Color::Hex("F2B322"));
  r.Fill([](P p) { return Box(p, {-0.42f, 0.5f}, {0.16f, 0.07f}, 0.07f); }, kWhite.WithAlpha(0.55f));
}

void DrawGem(Raster& r) {
  const std::vector<P> outline = {{-0.55f, 0.62f}, {0.55f, 0.62f}, {0.92f, 0.18f}, {0, -0.88f}, {-0.92f, 0.18f}};
  const std::vector<P> crown = {{-0.55f, 0.62f}, {0.55f, 0.62f}, {0.92f, 0.18f}, {-0.92f, 0.18f}};
  const std::vector<P> middle = {{-0.34f, 0.18f}, {0.34f, 0.18f}, {0, -0.88f}};
  const std::vector<P> table = {{-0.3f, 0.62f}, {0.3f, 0.62f}, {0.34f, 0.18f}, {-0.34f, 0.18f}};
  const std::vector<P> glint = {{-0.5f, 0.55f}, {-0.3f, 0.55f}, {-0.42f, 0.25f}, {-0.72f, 0.25f}};
  // Growing the distance by 0.05 gives a border with rounded corners; it must be painted first, as
  // the facets cover its middle.
  r.Fill([&](P p) { return Polygon(p, outline) - 0.05f; }, Color::Hex("4B23C8"));
  r.Fill([&](P p) { return Polygon(p, outline); }, look::kGem);
  r.Fill([&](P p) { return Polygon(p, crown); }, Color::Hex("9E7BFF"));
  r.Fill([&](P p) { return Polygon(p, middle); }, Color::Hex("6A3BF0"));
  r.Fill([&](P p) { return Polygon(p, table); }, Color::Hex("B79CFF"));
  r.Fill([&](P p) { return Polygon(p, glint); }, look::kGemHighlight.WithAlpha(0.9f));
}

// Both variants share the two outer shapes, so a lit star laid over a slot of the same size covers
// it exactly.
void DrawStar(Raster& r, bool lit) {
  const Color edge = lit ? Color::Hex("E29A12") : Color::Hex("CBBFB6");
  const Color fill = lit ? look::kMoney : Color::Hex("E9E1DA");
  r.Fill([](P p) { return Star(p, {0, -0.04f}, 0.9f, 0.5f) - 0.08f; }, edge);
  r.Fill([](P p) { return Star(p, {0, -0.04f}, 0.9f, 0.5f); }, fill);
  if (lit) {
    r.Fill([](P p) { return Star(p, {-0.05f, 0.02f}, 0.5f, 0.5f); }, Color::Hex("FFDF7A"));
    r.Fill([](P p) { return Box(p, {-0.2f, 0.38f}, {0.12f, 0.05f}, 0.05f); }, kWhite.WithAlpha(0.7f));
  }
}

void DrawVideo(Raster& r) {
  // A film camera in white: it sits on the blue buttons.
  r.Fill([](P p) { return Box(p, {-0.2f, 0}, {0.62f, 0.5f}, 0.16f); }, kWhite);
  r.Fill([](P p) { return Polygon(p, {{0.38f, 0.1f}, {0.92f, 0.46f}, {0.92f, -0.46f}, {0.38f, -0.1f}}); }, kWhite);
  // In the colour the match panel gives its video button, so the triangle reads as a hole there.
  r.Fill([](P p) { return Polygon(p, {{-0.38f, 0.26f}, {0.06f, 0}, {-0.38f, -0.26f}}); }, look::kSecondary);
}

void DrawHand(Raster& r) {
  // A glove pointing up with its index finger, white with a dark outline.
  auto hand = [](P p) {
    float d = Box(p, {0.08f, -0.42f}, {0.42f, 0.36f}, 0.22f);             // palm
    d = std::min(d, Segment(p, {-0.2f, -0.25f}, {-0.2f, 0.74f}, 0.15f));  // index finger
    d = std::min(d, Circle(p, {0.06f, -0.1f}, 0.15f));                    // folded fingers
    d = std::min(d, Circle(p, {0.28f, -0.13f}, 0.14f));
    d = std::min(d, Circle(p, {0.45f, -0.2f}, 0.12f));
    d = std::min(d, Segment(p, {-0.32f, -0.45f}, {-0.62f, -0.12f}, 0.13f));  // thumb
    return d;
  };
  // The outline grows the joined shape, not each part, so no dark lines run where the fingers meet
  // the palm.
  r.Fill([&](P p) { return hand(p) - 0.08f; }, kOutline);
  r.Fill(hand, kWhite);
  r.Fill([](P p) { return Segment(p, {-0.04f, -0.12f}, {-0.04f, -0.3f}, 0.025f); }, kOutline.WithAlpha(0.6f));
  r.Fill([](P p) { return Segment(p, {0.18f, -0.16f}, {0.18f, -0.32f}, 0.025f); }, kOutline.WithAlpha(0.6f));
  r.Fill([](P p) { return Box(p, {0.08f, -0.86f}, {0.4f, 0.1f}, 0.06f); }, look::kSecondary);
}

void DrawPadlock(Raster& r) {
  auto shackle = [](P p) {
    // Below y = 0.2 the ring gives way to two straight legs. They stand at the ring's radius,
    // 0.38, and their 0.08 is half its band, so the joins are flush.
    float arc = Ring(Circle(p, {0, 0.2f}, 0.38f), 0.16f);
    if (p.y < 0.2f)
      arc = std::min(Segment(p, {-0.38f, 0.2f}, {-0.38f, -0.1f}, 0.08f),
                     Segment(p, {0.38f, 0.2f}, {0.38f, -0.1f}, 0.08f));
    return arc;
  };
  r.Fill([&](P p) { return shackle(p) - 0.05f; }, kOutline);
  r.Fill(shackle, Color::Hex("B8B0A8"));
  // Painted after the shackle to hide the leg ends: the body reaches up to 0.1 and the legs end at
  // -0.18.
  r.Fill([](P p) { return Box(p, {0, -0.4f}, {0.66f, 0.5f}, 0.16f) - 0.05f; }, kOutline);
  r.Fill([](P p) { return Box(p, {0, -0.4f}, {0.66f, 0.5f}, 0.16f); }, look::kMoney);
  r.Fill([](P p) { return Box(p, {0, -0.12f}, {0.56f, 0.1f}, 0.08f); }, Color::Hex("FFDF7A"));
  r.Fill(
      [](P p) {
        return std::min(Circle(p, {0, -0.36f}, 0.13f), Box(p, {0, -0.58f}, {0.06f, 0.16f}, 0.04f));
      },
      kOutline);
}

void DrawCheck(Raster& r) {
  r.Fill([](P p) { return Circle(p, {0, 0}, 0.9f); }, Color::Hex("3FBF5F"));
  r.Fill([](P p) { return Circle(p, {0, 0.04f}, 0.86f); }, Color::Hex("4CD964"));
  r.Fill(
      [](P p) {
        // Both strokes share the point (-0.12, -0.32), where their round caps form the corner.
        return std::min(Segment(p, {-0.46f, 0.02f}, {-0.12f, -0.32f}, 0.12f),
                        Segment(p, {-0.12f, -0.32f}, {0.5f, 0.36f}, 0.12f));
      },
      kWhite);
}

void DrawRestart(Raster& r) {
  // A circular arrow, open at the top right where its head points on round.
  auto arc = [](P p) {
    const float a = std::atan2(p.y, p.x);
    const float d = Ring(Circle(p, {0, 0}, 0.56f), 0.18f);
    // Angles in radians, about 20° to 72°. Raising the distance to 0.2 leaves the gap unpainted,
    // with ends cut hard instead of smoothed.
    return a > 0.35f && a < 1.25f ? std::max(d, 0.2f) : d;
  };
  r.Fill(arc, kOutline);
  r.Fill([](P p) { return Polygon(p, {{0.2f, 0.94f}, {0.66f, 0.5f}, {0.1f, 0.36f}}); }, kOutline);
}

void DrawClose(Raster& r) {
  r.Fill(
      [](P p) {
        return std::min(Segment(p, {-0.42f, -0.42f}, {0.42f, 0.42f}, 0.12f),
                        Segment(p, {-0.42f, 0.42f}, {0.42f, -0.42f}, 0.12f));
      },
      kOutline);
}

void DrawCone(Raster& r) {
  const std::vector<P> wafer = {{-0.5f, 0.05f}, {0.5f, 0.05f}, {0, -0.92f}};
  r.Fill([&](P p) { return Polygon(p, wafer) - 0.06f; }, kOutline);
  r.Fill([&](P p) { return Polygon(p, wafer); }, Color::Hex("F5C780"));
  r.Fill(
      [](P p) {
        // The lattice is one set of diagonal lines, repeating every 0.26 of x + y and clipped to
        // the wafer by max. Adding 3 keeps the sum positive across the square. At x + y = 0, fmod
        // gives 0.14, which is 0.01 off the line's centre and within its half-width of 0.025.
        return std::max(Polygon(p, {{-0.5f, 0.05f}, {0.5f, 0.05f}, {0, -0.92f}}),
                        Ring(std::fmod(std::fabs(p.x + p.y + 3.0f), 0.26f) - 0.13f, 0.05f));
      },
      Color::Hex("C78C4D"));
  auto scoop = [](P p) {
    return std::min({Circle(p, {0, 0.2f}, 0.5f), Circle(p, {-0.36f, 0.08f}, 0.24f), Circle(p, {0.36f, 0.08f}, 0.24f),
                     Circle(p, {0, 0.66f}, 0.18f)});
  };
  // Painted after the wafer, so the scoop and its outline overlap the cone's top edge.
  r.Fill([&](P p) { return scoop(p) - 0.06f; }, kOutline);
  r.Fill(scoop, Color::Hex("FF9EB5"));
  r.Fill([](P p) { return Box(p, {-0.18f, 0.42f}, {0.12f, 0.05f}, 0.05f); }, kWhite.WithAlpha(0.7f));
}

void DrawStorefront(Raster& r) {
  r.Fill([](P p) { return Box(p, {0, -0.32f}, {0.72f, 0.52f}, 0.06f) - 0.06f; }, kOutline);
  r.Fill([](P p) { return Box(p, {0, -0.32f}, {0.72f, 0.52f}, 0.06f); }, look::kWall);
  r.Fill([](P p) { return Box(p, {0.28f, -0.5f}, {0.18f, 0.34f}, 0.05f); }, look::kPrimary);
  r.Fill([](P p) { return Box(p, {-0.3f, -0.3f}, {0.2f, 0.16f}, 0.05f); }, Color::Hex("BFE9FF"));
  // The striped awning with its scalloped edge.
  auto awning = [](P p) {
    float d = Box(p, {0, 0.42f}, {0.86f, 0.24f}, 0.06f);
    // Five circles centred on the awning's lower edge, y = 0.18, at x = -0.69 to 0.69; their lower
    // halves hang down as scallops.
    for (int i = 0; i < 5; ++i) d = std::min(d, Circle(p, {-0.69f + 0.345f * static_cast<float>(i), 0.18f}, 0.17f));
    return d;
  };
  r.Fill([&](P p) { return awning(p) - 0.06f; }, kOutline);
  r.Fill(awning, kWhite);
  r.Fill(
      [&](P p) {
        // Adding 1 keeps fmod's input positive. Stripes are 0.172 wide in a period of 0.345; at x
        // = 0 the band is 0.1375, beyond 0.086, so the middle stays white.
        const float band = std::fmod(p.x + 1.0f, 0.345f) - 0.1725f;  // every other stripe
        return std::max(awning(p), std::fabs(band) - 0.086f);
      },
      look::kAwning);
}

void DrawWheel(Raster& r) {
  static const Color kSectors[6] = {Color::Hex("FF6F61"), Color::Hex("FFC93C"), Color::Hex("4FC3F7"),
                                    Color::Hex("A8E6CF"), Color::Hex("C8A2E8"), Color::Hex("FF9EB5")};
  r.Fill([](P p) { return Circle(p, {0, -0.06f}, 0.86f); }, kOutline);
  for (int i = 0; i < 6; ++i)
    r.Fill(
        [i](P p) {
          // The 0.06 moves the angle's origin to the disc's centre, so the sectors meet under the
          // hub.
          const float a = std::atan2(p.y + 0.06f, p.x) + 3.14159265f;  // 0 .. 2π
          // An angle of exactly 2π would give 6, hence the min. Straight up, a is 1.5π, which
          // gives 4.5 and so sector 4.
          const int sector = std::min(5, static_cast<int>(a / (2 * 3.14159265f) * 6));
          return sector == i ? Circle(p, {0, -0.06f}, 0.76f) : 1.0f;
        },
        kSectors[i]);
  r.Fill([](P p) { return Circle(p, {0, -0.06f}, 0.16f); }, kWhite);
  // Last, so the pointer's tip lies over the top of the wheel.
  r.Fill([](P p) { return Polygon(p, {{-0.18f, 0.98f}, {0.18f, 0.98f}, {0, 0.62f}}); }, kOutline);
}

void DrawAlbum(Raster& r) {
  r.Fill([](P p) { return Box(p, {0.14f, 0.12f}, {0.62f, 0.6f}, 0.1f) - 0.05f; }, kOutline.WithAlpha(0.7f));
  r.Fill([](P p) { return Box(p, {0.14f, 0.12f}, {0.62f, 0.6f}, 0.1f); }, Color::Hex("FFD9E6"));
  r.Fill([](P p) { return Box(p, {-0.1f, -0.1f}, {0.66f, 0.64f}, 0.1f) - 0.06f; }, kOutline);
  r.Fill([](P p) { return Box(p, {-0.1f, -0.1f}, {0.66f, 0.64f}, 0.1f); }, kWhite);
  r.Fill([](P p) { return Box(p, {-0.1f, 0.0f}, {0.52f, 0.42f}, 0.05f); }, Color::Hex("BFE9FF"));
  r.Fill(
      [](P p) {
        // max clips the hill's circle to the picture's window, so it cannot spill over the white
        // frame.
        return std::max(Circle(p, {0.0f, -0.6f}, 0.6f), Box(p, {-0.1f, 0.0f}, {0.52f, 0.42f}, 0.05f));
      },
      look::kCounterFront);
  r.Fill([](P p) { return Circle(p, {0.22f, 0.22f}, 0.12f); }, look::kMoney);
}

void DrawGallery(Raster& r) {
  r.Fill([](P p) { return Box(p, {0, 0}, {0.8f, 0.86f}, 0.12f) - 0.05f; }, kOutline);
  r.Fill([](P p) { return Box(p, {0, 0}, {0.8f, 0.86f}, 0.12f); }, Color::Hex("C8A2E8"));
  r.Fill([](P p) { return Box(p, {0, 0}, {0.58f, 0.64f}, 0.04f); }, kWhite);
  r.Fill([](P p) { return Polygon(p, {{-0.2f, 0.02f}, {0.2f, 0.02f}, {0, -0.52f}}); }, Color::Hex("F5C780"));
  r.Fill([](P p) { return std::min(Circle(p, {0, 0.2f}, 0.24f), Circle(p, {0, 0.44f}, 0.12f)); }, Color::Hex("FF9EB5"));
}

void DrawPhone(Raster& r, bool on) {
  const Color body = on ? kOutline : Color::Hex("A89E97");
  // The ring straddles the box's edge and leaves the screen transparent.
  r.Fill([](P p) { return Ring(Box(p, {0, 0}, {0.34f, 0.62f}, 0.12f), 0.12f); }, body);
  r.Fill([](P p) { return Box(p, {0, -0.44f}, {0.08f, 0.03f}, 0.03f); }, body);
  if (on) {
    for (float side : {-1.0f, 1.0f})
      r.Fill(
          [side](P p) {
            // Mirrors x for the left side, so the waves are described once, for the right.
            const P q{p.x * side, p.y};
            const float d = std::min(Ring(Circle(q, {0.2f, 0}, 0.5f), 0.09f), Ring(Circle(q, {0.2f, 0}, 0.72f), 0.09f));
            // Cuts the two circles down to short arcs clear of the phone, whose outer edge is at
            // 0.4.
            return q.x < 0.55f || std::fabs(q.y) > 0.36f ? 1.0f : d;
          },
          look::kSecondary);
  } else {
    r.Fill([](P p) { return Segment(p, {-0.66f, -0.66f}, {0.66f, 0.66f}, 0.1f); }, look::kPrimary);
  }
}

void DrawMore(Raster& r) {
  static const Color kTiles[4] = {Color::Hex("FF6F61"), Color::Hex("FFC93C"), Color::Hex("4FC3F7"),
                                  Color::Hex("7C4DFF")};
  for (int i = 0; i < 4; ++i) {
    // Tiles run left to right, top row first: 0 is top left, 3 is bottom right.
    const P c{i % 2 == 0 ? -0.42f : 0.42f, i < 2 ? 0.42f : -0.42f};
    r.Fill([c](P p) { return Box(p, c, {0.34f, 0.34f}, 0.12f); }, kTiles[i]);
  }
}

void DrawGift(Raster& r) {
  r.Fill([](P p) { return Box(p, {0, -0.3f}, {0.7f, 0.56f}, 0.08f) - 0.05f; }, kOutline);
  r.Fill([](P p) { return Box(p, {0, -0.3f}, {0.7f, 0.56f}, 0.08f); }, look::kPrimary);
  r.Fill([](P p) { return Box(p, {0, 0.3f}, {0.82f, 0.16f}, 0.06f) - 0.05f; }, kOutline);
  r.Fill([](P p) { return Box(p, {0, 0.3f}, {0.82f, 0.16f}, 0.06f); }, Color::Hex("FF8A7E"));
  // Painted after the lid so the ribbon runs unbroken over lid and box, up to the bow.
  r.Fill([](P p) { return Box(p, {0, -0.1f}, {0.12f, 0.76f}, 0.02f); }, look::kMoney);
  r.Fill(
      [](P p) {
        return std::min(Ring(Circle(p, {-0.22f, 0.62f}, 0.2f), 0.1f), Ring(Circle(p, {0.22f, 0.62f}, 0.2f), 0.1f));
      },
      look::kMoney);
}

// The texture must be IconSet::kSize on each side, because WriteTo sets that many pixels whatever
// its size.
void Paint(Icon icon, Texture2D& texture) {
  Raster r(IconSet::kSize);
  switch (icon) {
    case Icon::Coin:
      DrawCoin(r);
      break;
    case Icon::Gem:
      DrawGem(r);
      break;
    case Icon::Star:
      DrawStar(r, true);
      break;
    case Icon::StarSlot:
      DrawStar(r, false);
      break;
    case Icon::Video:
      DrawVideo(r);
      break;
    case Icon::Hand:
      DrawHand(r);
      break;
    case Icon::Padlock:
      DrawPadlock(r);
      break;
    case Icon::Check:
      DrawCheck(r);
      break;
    case Icon::Restart:
      DrawRestart(r);
      break;
    case Icon::Close:
      DrawClose(r);
      break;
    case Icon::Cone:
      DrawCone(r);
      break;
    case Icon::Storefront:
      DrawStorefront(r);
      break;
    case Icon::Wheel:
      DrawWheel(r);
      break;
    case Icon::Album:
      DrawAlbum(r);
      break;
    case Icon::Gallery:
      DrawGallery(r);
      break;
    case Icon::HapticOn:
      DrawPhone(r, true);
      break;
    case Icon::HapticOff:
      DrawPhone(r, false);
      break;
    case Icon::More:
      DrawMore(r);
      break;
    case Icon::Gift:
      DrawGift(r);
      break;
    // Not a picture: the raster stays fully transparent.
    case Icon::Count:
      break;
  }
  r.WriteTo(texture);
}

}  // namespace

IconSet::IconSet() {
  // Painted when first drawn or sampled: a start shows a handful of the icons.
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    // The enum's value is the slot, which operator[] relies on. The callback captures it by value
    // because it can run long after this loop has ended.
    const auto icon = static_cast<Icon>(i);
    sprites_[i] = Sprite::Create(
        Texture2D::Deferred(kSize, kSize, [icon](Texture2D& texture) { Paint(icon, texture); }));
  }
}

const IconSet& IconSet::Get() {
  // A function-local static: the language constructs it once, even if several threads call first
  // together.
  static const IconSet icons;
  return icons;
}

}  // namespace ss
