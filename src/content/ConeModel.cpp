#include "content/ConeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/ConePattern.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {

namespace {

template <class E>
std::optional<E> FromName(const std::vector<std::string_view>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

const std::vector<std::string_view>& ConePatternNames() {
  static const std::vector<std::string_view> names = {"waffle", "grid",  "ribs",   "stripes", "spiral",
                                                      "dots",   "checker", "honeycomb", "zigzag", "galaxy",
                                                      "marble", "crackle", "blossoms", "stars", "plain"};
  return names;
}
const std::vector<std::string_view>& ConeRimNames() {
  static const std::vector<std::string_view> names = {"rolled", "band", "scalloped", "thin"};
  return names;
}
const std::vector<std::string_view>& GemShapeNames() {
  static const std::vector<std::string_view> names = {"gem", "pearl"};
  return names;
}
std::optional<ConePattern> ConePatternFromName(std::string_view n) { return FromName<ConePattern>(ConePatternNames(), n); }
std::optional<ConeRim> ConeRimFromName(std::string_view n) { return FromName<ConeRim>(ConeRimNames(), n); }
std::optional<GemShape> GemShapeFromName(std::string_view n) { return FromName<GemShape>(GemShapeNames(), n); }

TexturePtr WaffleTexture(Color wafer, Color ridge) {
  auto t = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      int a = (x + y) % 16, b = (x - y + 64) % 16;
      t->SetPixel(x, y, a < 2 || b < 2 ? ridge : wafer);
    }
  return t;
}

float ProfileRadiusAt(const std::vector<Vector2>& profile, float d) {
  if (profile.empty()) return 1.0f - d;
  // From the tip (depth 1) up to the rim (depth 0): depths fall along the list.
  if (d >= profile.front().y) return profile.front().x;
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const Vector2 a = profile[i - 1], b = profile[i];
    if (d >= b.y) {
      const float span = a.y - b.y;
      return span > 1e-6f ? a.x + (b.x - a.x) * (a.y - d) / span : b.x;
    }
  }
  return profile.back().x;
}

namespace {

constexpr float kTau = 2.0f * Mathf::PI;
constexpr int kSegments = 48;

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

std::uint32_t NextRandom(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  std::uint32_t x = state;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  return x;
}
float Random01(std::uint32_t& state) { return static_cast<float>(NextRandom(state) & 0xFFFFFFu) / 16777216.0f; }

// The outer surface of the wall, shared by the wall, its coat and what sits on it.
class WallShape {
 public:
  explicit WallShape(const WaferConeStyle& s) : s_(s), lip_(0.11f * s.rimRadius) {
    if (s.facets >= 3) facets_ = s.facets;
  }
  float lip() const { return lip_; }
  // Height of depth fraction d: the top tucks just under the rim's tube, the tip stays put.
  float Height(float d) const { return -d * s_.depth - lip_ * 0.5f * (1 - d); }
  // Distance from the axis at depth fraction d and angle a.
  float Radius(float d, float a) const { return Radius(ProfileRadiusAt(s_.profile, d), d, a); }
  // The same for an outline point of radius fraction `fraction` (a flat bottom has many
  // radii at one depth).
  float Radius(float fraction, float d, float a) const {
    float r = fraction * s_.rimRadius;
    if (facets_ > 0) {
      // A polygon with its corners on the round outline.
      const float step = kTau / static_cast<float>(facets_);
      const float local = a - step * std::floor(a / step) - step * 0.5f;
      r *= std::cos(step * 0.5f) / std::cos(local);
    }
    if (s_.flutes > 0) {
      // Grooves pressed in, fading out under the rim so the top stays round.
      const float groove = 0.5f - 0.5f * std::cos(static_cast<float>(s_.flutes) * a);
      r *= 1.0f - 0.1f * groove * Smooth(0.0f, 0.18f, d);
    }
    return r;
  }
  Vector3 Point(float d, float a, float outset = 0) const {
    const float r = Radius(d, a) + outset;
    return {r * std::cos(a), Height(d), r * std::sin(a)};
  }
  Vector3 Point(Vector2 outline, float a) const {
    const float r = Radius(outline.x, outline.y, a);
    return {r * std::cos(a), Height(outline.y), r * std::sin(a)};
  }

 private:
  const WaferConeStyle& s_;
  float lip_;
  int facets_ = 0;
};

// A surface sampled on a grid: row i from the bottom up, column j around (column `cols`
// repeats column 0 for the texture's seam). Outward faces are clockwise from outside, as
// every mesh of the game. Smooth normals come from the neighbours on the grid; `flat`
// gives each quad its own four vertices and one normal (a cut face).
MeshPtr GridMesh(const char* name, int rows, int cols, const std::function<Vector3(float, float)>& at,
                 const std::function<Vector2(float, float)>& uvAt, bool flat = false) {
  auto mesh = std::make_shared<Mesh>(name);
  auto& vs = mesh->mutableVertices();
  auto& ns = mesh->mutableNormals();
  auto& uv = mesh->mutableUVs();
  std::vector<std::uint32_t> quads;
  auto normalAt = [&](float i, float j) {
    const float di = 0.5f, dj = 0.5f;
    const float i0 = std::max(0.0f, i - di), i1 = std::min(static_cast<float>(rows - 1), i + di);
    Vector3 ti = at(i1, j) - at(i0, j);
    Vector3 tj = at(i, j + dj) - at(i, j - dj);
    Vector3 n = Vector3::Cross(ti, tj);
    const float len = n.magnitude();
    if (len < 1e-9f) {
      // A point where the grid pinches (the tip): the rows' direction turned outwards.
      n = Vector3::Cross(at(i1, j + dj) - at(i0, j - dj), at(i1, j - dj) - at(i0, j + dj));
      n = n.magnitude() > 1e-9f ? n.normalized() : Vector3(0, -1, 0);
      return n;
    }
    return n / len;
  };
  if (!flat) {
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j <= cols; ++j) {
        const float fi = static_cast<float>(i), fj = static_cast<float>(j);
        vs.push_back(at(fi, fj));
        ns.push_back(normalAt(fi, fj));
        uv.push_back(uvAt(fi, fj));
      }
    const int ring = cols + 1;
    for (int i = 0; i + 1 < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        auto id = [&](int r, int c) { return static_cast<std::uint32_t>(r * ring + c); };
        quads.insert(quads.end(), {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
      }
  } else {
    for (int i = 0; i + 1 < rows; ++i)
      for (int j = 0; j < cols; ++j) {
        const float fi = static_cast<float>(i), fj = static_cast<float>(j);
        const Vector3 n = normalAt(fi + 0.5f, fj + 0.5f);
        const auto base = static_cast<std::uint32_t>(vs.size());
        for (auto [di, dj] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
          vs.push_back(at(fi + di, fj + dj));
          ns.push_back(n);
          uv.push_back(uvAt(fi + di, fj + dj));
        }
        quads.insert(quads.end(), {base, base + 1, base + 2, base + 3});
      }
  }
  mesh->SetIndices(std::move(quads), MeshTopology::Quads, 0);
  mesh->MarkChanged();
  return mesh;
}

// Small solids gathered into one triangle mesh; each takes its colour from a texel of a
// palette (u picks the colour), so one draw shows them all.
class Pieces {
 public:
  explicit Pieces(std::vector<Color> palette) : palette_(std::move(palette)) {}
  bool empty() const { return tris_.empty(); }
  // A box of half sizes `h` along the axes (x, y, z) at `centre`.
  void Box(Vector3 centre, Vector3 x, Vector3 y, Vector3 z, Vector3 h, int colour) {
    const Vector2 uv = Uv(colour);
    const Vector3 axes[3] = {x, y, z};
    for (int f = 0; f < 6; ++f) {
      const int k = f / 2;
      const float sign = f % 2 ? -1.0f : 1.0f;
      const Vector3 n = axes[k] * sign;
      const Vector3 a = axes[(k + 1) % 3] * h[(k + 1) % 3];
      const Vector3 b = axes[(k + 2) % 3] * h[(k + 2) % 3];
      const Vector3 c = centre + n * h[k];
      Vector3 p[4] = {c - a - b, c + a - b, c + a + b, c - a + b};
      Face(p, n, uv);
    }
  }
  // A cut stone: a ring of `sides` points between a point above and one below.
  void Gem(Vector3 centre, Vector3 up, Vector3 side, float radius, int colour) {
    const Vector2 uv = Uv(colour);
    const Vector3 other = Vector3::Cross(up, side).normalized();
    const int sides = 6;
    const Vector3 top = centre + up * (radius * 0.55f), bottom = centre - up * (radius * 1.1f);
    for (int i = 0; i < sides; ++i) {
      const float a0 = kTau * static_cast<float>(i) / sides, a1 = kTau * static_cast<float>(i + 1) / sides;
      const Vector3 p0 = centre + (side * std::cos(a0) + other * std::sin(a0)) * radius;
      const Vector3 p1 = centre + (side * std::cos(a1) + other * std::sin(a1)) * radius;
      Tri(top, p0, p1, uv);
      Tri(bottom, p1, p0, uv);
    }
  }
  void Ball(Vector3 centre, float radius, int colour) {
    const Vector2 uv = Uv(colour);
    const int rings = 7, segs = 10;
    auto at = [&](int i, int j) {
      const float phi = Mathf::PI * static_cast<float>(i) / rings, a = kTau * static_cast<float>(j) / segs;
      return Vector3(std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a));
    };
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < segs; ++j) {
        const Vector3 d[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
        const auto base = static_cast<std::uint32_t>(vs_.size());
        for (const Vector3& q : d) {
          vs_.push_back(centre + q * radius);
          ns_.push_back(q);
          uv_.push_back(uv);
        }
        tris_.insert(tris_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
  }
  MeshPtr Mesh(const char* name) const {
    auto mesh = std::make_shared<ss::Mesh>(name);
    mesh->mutableVertices() = vs_;
    mesh->mutableNormals() = ns_;
    mesh->mutableUVs() = uv_;
    mesh->SetIndices(tris_, MeshTopology::Triangles, 0);
    mesh->MarkChanged();
    return mesh;
  }
  TexturePtr Palette() const {
    auto t = std::make_shared<Texture2D>(static_cast<int>(std::max<std::size_t>(palette_.size(), 1)), 1,
                                         Color::white());
    for (std::size_t i = 0; i < palette_.size(); ++i) t->SetPixel(static_cast<int>(i), 0, palette_[i]);
    return t;
  }

 private:
  Vector2 Uv(int colour) const {
    const float n = static_cast<float>(std::max<std::size_t>(palette_.size(), 1));
    return {(static_cast<float>(colour) + 0.5f) / n, 0.5f};
  }
  void Face(const Vector3 (&p)[4], Vector3 n, Vector2 uv) {
    // Clockwise seen from outside: (b − a) × (c − a) along n.
    const bool forward = Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), n) > 0;
    const auto base = static_cast<std::uint32_t>(vs_.size());
    for (const Vector3& q : p) {
      vs_.push_back(q);
      ns_.push_back(n);
      uv_.push_back(uv);
    }
    if (forward)
      tris_.insert(tris_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
      tris_.insert(tris_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  void Tri(Vector3 a, Vector3 b, Vector3 c, Vector2 uv) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const auto base = static_cast<std::uint32_t>(vs_.size());
    for (const Vector3& q : {a, b, c}) {
      vs_.push_back(q);
      ns_.push_back(n);
      uv_.push_back(uv);
    }
    tris_.insert(tris_.end(), {base, base + 1, base + 2});
  }

  std::vector<Color> palette_;
  std::vector<Vector3> vs_, ns_;
  std::vector<Vector2> uv_;
  std::vector<std::uint32_t> tris_;
};

GameObject* Piece(const char* name, MeshPtr mesh, MaterialPtr material, GameObject* parent) {
  auto* obj = GameObject::Create(name, parent);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return obj;
}

MaterialPtr Lit(Color colour, float gloss, float shine) {
  auto m = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  m->SetColor(colour);
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Specular", shine);
  return m;
}

// Everything the wall's paint depends on, as text: cones painted alike share a texture.
std::string PaintKey(const WaferConeStyle& s) {
  std::string k;
  auto colour = [&k](Color c) { k += c.ToHex() + ","; };
  colour(s.wafer);
  colour(s.ridge);
  k += std::to_string(static_cast<int>(s.pattern)) + "," + std::to_string(s.repeat.x) + "," +
       std::to_string(s.repeat.y) + "," + std::to_string(s.glow) + "," + std::to_string(s.seed) + ";";
  for (const auto* list : {&s.colors, &s.gradient, &s.speckles}) {
    for (Color c : *list) colour(c);
    k += ";";
  }
  return k;
}

// Painting a wall takes a few milliseconds; every level builds all the shop's cones, so
// the paint is kept for the run (the catalogue's cones are a few dozen textures).
ConeWallPaint CachedPaint(const WaferConeStyle& s) {
  static std::map<std::string, ConeWallPaint> cache;
  constexpr std::size_t kMaxKept = 96;
  const std::string key = PaintKey(s);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaxKept) cache.clear();
  return cache.emplace(key, PaintConeWall(s)).first->second;
}

// Rows of the wall: the outline's own points and even steps between them, so curves and
// grooves have rows to bend on.
std::vector<Vector2> WallRows(const std::vector<Vector2>& profile) {
  std::vector<Vector2> rows;
  const float step = 0.04f;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    if (i > 0) {
      const Vector2 a = profile[i - 1], b = profile[i];
      const float length = std::max(std::fabs(a.y - b.y), std::fabs(a.x - b.x) * 0.4f);
      const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
      for (int k = 1; k < n; ++k) rows.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
    }
    rows.push_back(profile[i]);
  }
  return rows;
}

MeshPtr BuildWall(GameObject* cone, const WaferConeStyle& style, const WallShape& shape, const MaterialPtr& wafer) {
  std::vector<Vector2> rows = WallRows(style.profile);
  if (rows.size() < 2) rows = {{0.005f, 1.0f}, {1.0f, 0.0f}};
  // uv.v: length along the outline from the tip, 0 to 1, as a lathe's.
  std::vector<float> along(rows.size(), 0.0f);
  for (std::size_t i = 1; i < rows.size(); ++i)
    along[i] = along[i - 1] + (shape.Point(rows[i], 0) - shape.Point(rows[i - 1], 0)).magnitude();
  const float total = along.back() > 0 ? along.back() : 1.0f;
  const bool faceted = style.facets >= 3;
  const int cols = faceted ? style.facets : kSegments;
  const int rowCount = static_cast<int>(rows.size());
  // Rows between the grid's (for the normals' neighbours) are interpolated.
  auto rowAt = [&](float i, float& v) {
    const float c = std::clamp(i, 0.0f, static_cast<float>(rowCount - 1));
    const auto k = std::min(static_cast<std::size_t>(c), rows.size() - 2);
    const float t = c - static_cast<float>(k);
    v = (along[k] + (along[k + 1] - along[k]) * t) / total;
    return rows[k] + (rows[k + 1] - rows[k]) * t;
  };
  // Columns land on a facet's corners, which sit on the round outline.
  auto angle = [&](float j) { return kTau * j / static_cast<float>(cols); };
  MeshPtr wall = GridMesh(
      "coneWall", rowCount, cols,
      [&](float i, float j) {
        float v;
        return shape.Point(rowAt(i, v), angle(j));
      },
      [&](float i, float j) {
        float v;
        rowAt(i, v);
        return Vector2(j / static_cast<float>(cols), v);
      },
      faceted);
  Piece("wall", wall, wafer, cone);
  return wall;
}

// The well under the cream: an inner wall walked downwards, inside the outer one wherever
// it goes, a little darker for being in the cone's own shade.
void BuildWell(GameObject* cone, const WaferConeStyle& style, const WallShape& shape, const MaterialPtr& wafer) {
  const float r = style.rimRadius, lip = shape.lip();
  auto inside = [&](float d, float want) {
    // Grooves and flats press in by up to a fifth; keep clear of both.
    return std::min(want, ProfileRadiusAt(style.profile, d) * r * 0.78f - 0.04f * r);
  };
  std::vector<Vector2> inner = {{std::min(r - lip, inside(0.02f, r - lip)), 0.0f},
                                {std::max(0.05f, inside(0.22f, r * 0.45f)), -style.depth * 0.22f},
                                {0.02f, -style.depth * 0.4f}};
  auto well = std::make_shared<Material>(*wafer);
  well->SetColor(Color(0.8f, 0.78f, 0.76f));
  well->SetFloat("_Specular", std::min(0.05f, style.shine));
  Piece("well", Primitives::Lathe(inner, kSegments, "coneWell"), well, cone);
}

void BuildRim(GameObject* cone, const WaferConeStyle& style, const WallShape& shape) {
  const float r = style.rimRadius;
  float lip = shape.lip();
  auto material = Lit(style.rim, std::max(style.gloss, 0.35f), std::max(style.shine, 0.08f));
  if (style.rimStyle == ConeRim::Band) {
    // A collar: a low upright band standing proud of the wall, rounded on top.
    const float h = 0.1f * style.depth, out = 0.05f * r;
    std::vector<Vector2> band = {{ProfileRadiusAt(style.profile, 0.1f) * r - 0.02f * r, -h},
                                 {ProfileRadiusAt(style.profile, 0.1f) * r + out, -h + 0.05f * r},
                                 {r + out, -0.02f * r},
                                 {r + out * 0.6f, lip * 0.45f},
                                 {r - lip * 0.4f, lip * 0.7f},
                                 {r - lip * 1.1f, lip * 0.3f}};
    Piece("rim", Primitives::Lathe(band, kSegments, "coneRim"), material, cone);
    return;
  }
  if (style.rimStyle == ConeRim::Thin) lip *= 0.55f;
  const float wave = style.rimStyle == ConeRim::Scalloped ? 1.0f : 0.0f;
  const int steps = 14, scallops = 12;
  // Tube around the top edge, begun and ended on its hidden inner side; a scalloped rim
  // rises and dips around the cone.
  auto at = [&](float i, float j) {
    const float t = Mathf::PI + kTau * i / static_cast<float>(steps);
    const float a = kTau * j / static_cast<float>(kSegments);
    const float bump = wave * std::cos(static_cast<float>(scallops) * a);
    const float radius = r - lip * 0.3f + lip * std::cos(t) + bump * lip * 0.25f;
    const float y = lip * 0.35f + lip * std::sin(t) * (1 + 0.1f * wave) + bump * lip * 0.35f;
    return Vector3(radius * std::cos(a), y, radius * std::sin(a));
  };
  MeshPtr tube = GridMesh("coneRim", steps + 1, kSegments, at, [&](float i, float j) {
    return Vector2(j / kSegments, i / static_cast<float>(steps));
  });
  Piece("rim", tube, material, cone);
}

// The coat over the top of the wall: down to `dipDepth`, with drips running lower.
void BuildCoat(GameObject* cone, const WaferConeStyle& style, const WallShape& shape, std::uint32_t& random) {
  const int cols = kSegments * 2;
  std::vector<float> edge(static_cast<std::size_t>(cols + 1), style.dipDepth);
  const int drips = std::clamp(style.drips, 0, ConeLimits::kMaxDrips);
  for (int k = 0; k < drips; ++k) {
    const float centre = (static_cast<float>(k) + 0.3f + 0.4f * Random01(random)) / static_cast<float>(drips);
    const float length = (0.05f + 0.12f * Random01(random)) * (1 - style.dipDepth);
    const float width = 0.35f / static_cast<float>(std::max(drips, 3));
    for (int j = 0; j <= cols; ++j) {
      float d = std::fabs(static_cast<float>(j) / cols - centre);
      d = std::min(d, 1 - d);
      if (d < width) {
        const float t = d / width;
        edge[static_cast<std::size_t>(j)] =
            std::max(edge[static_cast<std::size_t>(j)], style.dipDepth + length * std::sqrt(1 - t * t));
      }
    }
  }
  const float thick = 0.03f * style.rimRadius;
  const int rows = 16;
  auto at = [&](float i, float j) {
    const float a = kTau * j / cols;
    float w = std::fmod(j, static_cast<float>(cols));
    if (w < 0) w += static_cast<float>(cols);
    const auto k = std::min(static_cast<std::size_t>(w), static_cast<std::size_t>(cols - 1));
    const float bottom = edge[k] + (edge[k + 1] - edge[k]) * (w - static_cast<float>(k));
    // Row 0 tucks into the wall under the edge; row 1 is the edge's rounded lip.
    if (i <= 0) return shape.Point(bottom + 0.006f, a, thick * 0.1f);
    const float t = std::clamp((i - 1) / static_cast<float>(rows - 1), 0.0f, 1.0f);
    const float d = bottom * (1 - t);
    return shape.Point(d, a, thick * (i < 1 ? i : 1.0f));
  };
  MeshPtr coat = GridMesh("coneCoat", rows + 1, cols, at, [](float, float) { return Vector2(0.5f, 0.5f); });
  Piece("coat", coat, Lit(style.dipColor, 0.75f, 0.45f), cone);
}

void BuildSprinkles(GameObject* cone, const WaferConeStyle& style, const WallShape& shape, std::uint32_t& random) {
  Pieces pieces(style.sprinkles);
  const bool coated = style.dipDepth > 0;
  const float top = 0.03f, bottom = coated ? style.dipDepth - 0.02f : 0.8f;
  const float size = 0.06f * style.rimRadius;
  const int count = static_cast<int>(std::round((coated ? 170.0f : 240.0f) * (bottom - top)));
  const float outset = coated ? 0.03f * style.rimRadius : 0.0f;
  for (int k = 0; k < count; ++k) {
    const float a = kTau * Random01(random);
    // Spread by area: more near the wide top.
    const float d = top + (bottom - top) * (1 - std::sqrt(1 - Random01(random)));
    const Vector3 p = shape.Point(d, a, outset + size * 0.25f);
    const Vector3 out = Vector3(std::cos(a), 0.25f, std::sin(a)).normalized();
    const Vector3 around(-std::sin(a), 0, std::cos(a));
    const float turn = kTau * Random01(random);
    const Vector3 down = Vector3::Cross(out, around).normalized();
    const Vector3 along = (around * std::cos(turn) + down * std::sin(turn)).normalized();
    const Vector3 side = Vector3::Cross(out, along).normalized();
    const int colour = static_cast<int>(NextRandom(random) % style.sprinkles.size());
    pieces.Box(p, along, side, out, {size * 1.1f, size * 0.28f, size * 0.28f}, colour);
  }
  auto m = Lit(Color::white(), 0.6f, 0.25f);
  m->SetMainTexture(pieces.Palette());
  Piece("sprinkles", pieces.Mesh("coneSprinkles"), m, cone);
}

void BuildGems(GameObject* cone, const WaferConeStyle& style, const WallShape& shape) {
  Pieces pieces(style.gems);
  const int count = std::clamp(style.gemCount, 1, ConeLimits::kMaxGems);
  const float lip = shape.lip(), r = style.rimRadius;
  const bool pearls = style.gemShape == GemShape::Pearl;
  // Pearls string round the rim's outer side; stones stand on the collar's front.
  const float size = pearls ? std::min(lip * 0.8f, kTau * r / static_cast<float>(count) * 0.45f) : 0.12f * r;
  for (int k = 0; k < count; ++k) {
    const float a = kTau * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
    const Vector3 out(std::cos(a), 0, std::sin(a));
    const Vector3 around(-std::sin(a), 0, std::cos(a));
    const int colour = k % static_cast<int>(style.gems.size());
    if (pearls) {
      pieces.Ball(out * (r + lip * 0.55f) + Vector3(0, lip * 0.35f, 0), size, colour);
    } else {
      const Vector3 centre = out * (shape.Radius(0.07f, a) + size * 0.55f) + Vector3(0, -0.07f * style.depth, 0);
      pieces.Gem(centre, out, around, size, colour);
    }
  }
  auto m = Lit(Color::white(), 0.9f, pearls ? 0.5f : 0.9f);
  m->SetMainTexture(pieces.Palette());
  Piece("gems", pieces.Mesh("coneGems"), m, cone);
}

}  // namespace

namespace {

// Names of the materials the wall's paint goes on.
constexpr const char* kWallMaterial = "coneWall";
constexpr const char* kGlowMaterial = "coneGlow";

// Paints a cone built with ConePaint::WhenShown as it first becomes active. Copies of the
// cone (Instantiate) share its materials or carry their own: either way the paint goes on
// the materials its renderers hold then, and the paint itself is cached per style.
class ConeWallPainter final : public Component {
  SS_COMPONENT(ConeWallPainter)

 public:
  WaferConeStyle style;

  void OnEnable() override {
    ConeWallPaint paint;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
      for (const MaterialPtr& m : r->sharedMaterials()) {
        if (!m || m->mainTexture() || (m->name != kWallMaterial && m->name != kGlowMaterial)) continue;
        if (!paint.albedo) paint = CachedPaint(style);
        m->SetMainTexture(m->name == kWallMaterial ? paint.albedo : paint.glow);
      }
    }
  }
};

}  // namespace

GameObject* BuildWaferCone(const char* name, const WaferConeStyle& style, GameObject* parent, ConePaint when) {
  auto* cone = GameObject::Create(name, parent);
  if (when == ConePaint::WhenShown) cone->SetActive(false);
  const WallShape shape(style);
  std::uint32_t random = style.seed * 2654435761u + 12345u;

  // The wall: u runs around, v from the tip to the rim, so the pattern closes in towards
  // the tip the way a rolled waffle's does.
  ConeWallPaint paint;
  if (when == ConePaint::Now) paint = CachedPaint(style);
  auto wafer = Lit(Color::white(), style.gloss, style.shine);
  wafer->name = kWallMaterial;
  wafer->SetMainTexture(paint.albedo);
  const MeshPtr wall = BuildWall(cone, style, shape, wafer);
  BuildWell(cone, style, shape, wafer);
  if (style.glow > 0) {
    // The marks lit from within: the wall's own mesh a hair larger, its glow added on top.
    auto glow = std::make_shared<Material>(Shader::Get(ShaderKind::Unlit));
    glow->name = kGlowMaterial;
    glow->SetMainTexture(paint.glow);
    glow->renderQueue = kRenderQueueTransparent;
    glow->blend = BlendMode::Additive;
    GameObject* shell = Piece("glow", wall, glow, cone);
    shell->transform().SetLocalScale({1.006f, 1.0f, 1.006f});
  }
  if (style.dipDepth > 0) BuildCoat(cone, style, shape, random);
  BuildRim(cone, style, shape);
  if (!style.sprinkles.empty()) BuildSprinkles(cone, style, shape, random);
  if (!style.gems.empty() && style.gemCount > 0) BuildGems(cone, style, shape);
  if (when == ConePaint::WhenShown) cone->AddComponent<ConeWallPainter>()->style = style;
  return cone;
}

}  // namespace ss
