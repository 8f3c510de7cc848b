// The decorations a finished ice cream can take, as templates for each shape: sets of
// pieces (sprinkle clusters, a cherry, wafer sticks, chocolate drops, sugar stars, fruit
// slices, a shower of sprinkles strewn by ray casts) placed on that shape's cream. Where
// the cream is comes from the shape's target model: its surface height over the distance
// from the axis (the swirl's outline), so each piece rests on the turn beneath it. Every
// template is hidden at the origin, where the cone's rim is, its pieces hidden too; the
// decoration places copies and drops the pieces in one by one.
//
// The controller's `decorations` only ever grows: a template's place in it is the id a
// gallery entry keeps, so new sets go at the end of each shape's list and shapes keep
// their order (DecorationSetNames pins the order).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GameWorld.h"
#include "core/gameManager.h"
#include "meta/DecorationFlow.h"
#include "meta/decoration.h"
#include "meta/scatterScript.h"
#include "meta/sitOnCream.h"
#include "meta/toppings.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

using gameworld::Model;

constexpr float kGolden = 2.39996f;  // radians between neighbours of a sunflower spread

// The cream's outline: its highest point over each distance from the axis, outermost
// first, filled inwards so the height never drops towards the tip.
class CreamOutline {
 public:
  static constexpr int kBins = 32;

  explicit CreamOutline(GameObject* model, float fallbackTop) {
    for (MeshFilter* filter : model ? model->GetComponentsInChildren<MeshFilter>(true) : std::vector<MeshFilter*>{})
      if (const MeshPtr& mesh = filter->sharedMesh()) {
        const Matrix4x4 toModel = model->transform().worldToLocalMatrix() * filter->transform().localToWorldMatrix();
        for (const Vector3& local : mesh->vertices()) {
          const Vector3 v = toModel.MultiplyPoint3x4(local);
          points_.push_back(v);
          radius_ = std::max(radius_, std::hypot(v.x, v.z));
        }
      }
    if (points_.empty() || radius_ <= 0) {
      // No model: a cone of cream as tall as the shape's turns.
      radius_ = 3.2f;
      for (int b = 0; b < kBins; ++b) heights_[b] = fallbackTop * (1.0f - Bin(b) / radius_);
      return;
    }
    std::fill(std::begin(heights_), std::end(heights_), -1e9f);
    for (const Vector3& v : points_) {
      const int b = std::min(kBins - 1, static_cast<int>(std::hypot(v.x, v.z) / radius_ * kBins));
      heights_[b] = std::max(heights_[b], v.y);
    }
    for (int b = kBins - 2; b >= 0; --b) heights_[b] = std::max(heights_[b], heights_[b + 1]);
  }

  float radius() const { return radius_; }
  float top() const { return heights_[0]; }
  // The cream's surface height at distance r from the axis.
  float HeightAt(float r) const {
    const float f = std::clamp(r / radius_ * kBins, 0.0f, static_cast<float>(kBins - 1));
    const int b = static_cast<int>(f);
    const float t = f - static_cast<float>(b);
    return b + 1 < kBins ? heights_[b] * (1 - t) + heights_[b + 1] * t : heights_[b];
  }
  // A point on the cream at fraction `k` of the radius, at angle `angle`, sunk `sink`.
  Vector3 On(float k, float angle, float sink = 0) const {
    const float r = k * radius_;
    return {std::cos(angle) * r, HeightAt(r) - sink, std::sin(angle) * r};
  }

 private:
  float Bin(int b) const { return (static_cast<float>(b) + 0.5f) / kBins * radius_; }
  std::vector<Vector3> points_;
  float radius_ = 0;
  float heights_[kBins] = {};
};

const Color kSprinkleColours[] = {Color::Hex("FF6F61"), Color::Hex("4FC3F7"), Color::Hex("FFC93C"),
                                  Color::Hex("A8E6CF"), Color::Hex("C8A2E8"), Color::Hex("FFFFFF")};

MeshPtr SprinkleMesh() {
  static MeshPtr mesh = Primitives::Capsule(0.15f, 0.85f, 6, 2);
  return mesh;
}

// One sprinkle in a random colour of the set (the toppings component draws it).
GameObject* Sprinkle(GameObject* parent) {
  GameObject* s = Model("sprinkle", SprinkleMesh(), kSprinkleColours[0], parent);
  s->AddComponent<toppings>()->toppingColors.assign(std::begin(kSprinkleColours), std::end(kSprinkleColours));
  return s;
}

// A decoration template: its pieces are added as direct children, each hidden.
GameObject* Set(const std::string& name, float speed) {
  auto* root = GameObject::Create(name);
  auto* drop = root->AddComponent<decoration>();
  drop->delay = 0.2f;
  drop->speed = speed;
  root->AddComponent<sitOnCream>();
  return root;
}

// A piece at its estimated place on the cream; once placed it is seated `lift` above the
// cream really under it.
GameObject* Piece(const std::string& name, GameObject* set, Vector3 at, float lift) {
  auto* piece = GameObject::Create(name);
  piece->transform().SetParent(&set->transform(), false);
  piece->transform().SetLocalPosition(at);
  set->GetComponent<sitOnCream>()->lift.push_back(lift);
  return piece;
}

void Cherry(GameObject* set, const CreamOutline& cream) {
  GameObject* cherry = Piece("cherry", set, {0, cream.top() + 0.7f, 0}, 0.7f);
  Model("fruit", Primitives::Sphere(1.05f, 22, 14), Color::Hex("E5303F"), cherry);
  auto* stem = Model("stem", Primitives::Capsule(0.09f, 1.9f, 6, 2), Color::Hex("5C8A3A"), cherry);
  stem->transform().SetLocalPosition({0.25f, 1.45f, 0});
  stem->transform().SetLocalEulerAngles({0, 0, -18});
  auto* shine = Model("shine", Primitives::Sphere(0.24f, 8, 6), Color::white(), cherry, ShaderKind::Unlit);
  shine->transform().SetLocalPosition({-0.42f, 0.45f, -0.8f});
}

// Clusters of sprinkles lying on the turns, round the swirl.
void SprinkleClusters(GameObject* set, const CreamOutline& cream, int clusters, float from, float to) {
  for (int c = 0; c < clusters; ++c) {
    const float k = from + (to - from) * static_cast<float>(c % 3) / 2.0f;
    const float angle = static_cast<float>(c) * (6.2832f / static_cast<float>(clusters)) + 0.4f;
    GameObject* cluster = Piece("sprinkles" + std::to_string(c), set, cream.On(k, angle, 0.05f), 0.05f);
    for (int i = 0; i < 5; ++i) {
      const float a = static_cast<float>(i) * kGolden + angle;
      const float r = 0.15f + 0.15f * static_cast<float>(i);
      GameObject* s = Sprinkle(cluster);
      s->transform().SetLocalPosition({r * std::cos(a), 0.1f * static_cast<float>(i % 2), r * std::sin(a)});
      s->transform().SetLocalEulerAngles({90, static_cast<float>((c * 53 + i * 71) % 180), 0});
    }
  }
}

void WaferSticks(GameObject* set, const CreamOutline& cream) {
  const float tilt[] = {-20, 16};
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -0.55f : 0.6f;
    GameObject* stick = Piece("wafer" + std::to_string(i), set, {x, cream.HeightAt(std::fabs(x)) + 1.6f, -0.3f}, 1.5f);
    stick->transform().SetLocalEulerAngles({8, 0, tilt[i]});
    Model("roll", Primitives::Cylinder(0.3f, 5.0f, 14), Color::Hex("E8B46C"), stick);
    for (int b = 0; b < 3; ++b) {
      auto* band = Model("band", Primitives::Cylinder(0.315f, 0.22f, 14), Color::Hex("C98F4A"), stick);
      band->transform().SetLocalPosition({0, 0.6f + 0.7f * static_cast<float>(b), 0});
    }
    auto* dip = Model("dip", Primitives::Cylinder(0.33f, 1.1f, 14), Color::Hex("6B3E26"), stick);
    dip->transform().SetLocalPosition({0, 2.0f, 0});
  }
}

void ChocolateDrops(GameObject* set, const CreamOutline& cream, int count, float from) {
  static MeshPtr drop = Primitives::Lathe({{0, 0}, {0.6f, 0.06f}, {0.4f, 0.6f}, {0, 1.15f}}, 16, "chocolateDrop");
  for (int i = 0; i < count; ++i) {
    const float angle = static_cast<float>(i) * (6.2832f / static_cast<float>(count)) + 1.1f;
    const float k = from + 0.16f * static_cast<float>(i % 2);
    GameObject* piece = Piece("drop" + std::to_string(i), set, cream.On(k, angle, 0.12f), -0.12f);
    Model("drop", drop, Color::Hex("5E3A25"), piece);
  }
}

void SugarStars(GameObject* set, const CreamOutline& cream, int count) {
  static MeshPtr star = Primitives::Sphere(0.55f, 5, 3);  // faceted: a little sugar star
  const Color colours[] = {Color::Hex("FFC93C"), Color::Hex("4FC3F7"), Color::Hex("FF6F61"), Color::Hex("C8A2E8")};
  for (int i = 0; i < count; ++i) {
    // Down the front of the swirl, left and right in turn.
    const float k = 0.3f + 0.5f * static_cast<float>(i) / static_cast<float>(std::max(1, count - 1));
    const float angle = -1.5708f + (i % 2 == 0 ? -1.0f : 1.0f) * (0.35f + 0.12f * static_cast<float>(i));
    GameObject* piece = Piece("star" + std::to_string(i), set, cream.On(k, angle, 0.05f), 0.08f);
    auto* s = Model("star", star, colours[i % 4], piece);
    s->transform().SetLocalScale({1, 0.55f, 1});
  }
}

void FruitSlices(GameObject* set, const CreamOutline& cream) {
  struct Fruit {
    const char* name;
    Color flesh, rim;
  };
  const Fruit fruits[] = {{"kiwi", Color::Hex("9CCF5A"), Color::Hex("6B4A2B")},
                          {"strawberry", Color::Hex("FF5A6E"), Color::Hex("D92D45")},
                          {"orange", Color::Hex("FFB347"), Color::Hex("FF8A1F")}};
  // A fan of slices stood in the top turns, facing the counter's front (−z).
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 1.0f;
    const float r = std::fabs(x) + 0.3f;
    GameObject* piece = Piece(std::string(fruits[i].name) + "Slice", set,
                              {x, cream.HeightAt(r) + 0.6f, -0.35f - 0.1f * std::fabs(x)}, 0.75f);
    piece->transform().SetLocalEulerAngles({80, 0, -(static_cast<float>(i) - 1) * 28});
    Model("rim", Primitives::Cylinder(1.05f, 0.2f, 22), fruits[i].rim, piece);
    Model("flesh", Primitives::Cylinder(0.95f, 0.26f, 22), fruits[i].flesh, piece);
    Model("core", Primitives::Cylinder(0.26f, 0.28f, 10), Color::Hex("FFF3D6"), piece);
  }
}

// A scatter point high over the swirl: once it has dropped, it strews sprinkles where
// its rays meet the cream itself.
void SprinkleShower(GameObject* set, const CreamOutline& cream, GameObject* strewn) {
  GameObject* point = Piece("shower", set, {0, cream.top() + 4, 0}, 4);
  auto* scatter = point->AddComponent<scatterScript>();
  scatter->strewnTemplate = strewn;
  scatter->parent = set;
  scatter->scatterRadius = cream.radius() * 0.95f;
  scatter->minScale = 0.85f;
  scatter->maxScale = 1.2f;
  scatter->minRot = 0;
  scatter->maxRot = 360;
  scatter->iteration = 90;
}

}  // namespace

void BuildToppings(GameScene& scene) {
  gameManager& gm = scene.gm;
  gm.ports.decoration = std::make_shared<DecorationFlow>();
  auto& shapes = scene.data.shapes->iceCreamData;
  const auto& levels = scene.data.levels->levelData;

  // The strewn sprinkle: hidden, its copies shown where they land.
  GameObject* strewn = Sprinkle(nullptr);
  strewn->SetName("strewnSprinkle");
  strewn->SetActive(false);

  gm.decorations.clear();
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    // The shape's cream: the first target model of a level that pours it.
    GameObject* model = nullptr;
    for (std::size_t i = 0; i < levels.size() && i < gm.iceCreams.size() && !model; ++i)
      if (static_cast<std::size_t>(levels[i].iceCreamType) == s) model = gm.iceCreams[i].get();
    const CreamOutline cream(model,
                             static_cast<float>(shapes[s].stackRadii->size()) * scene.data.dispenser.thickness);

    std::vector<GameObject*> sets;
    GameObject* a = Set("cherrySprinkles", 0.45f);
    SprinkleClusters(a, cream, 6, 0.3f, 0.7f);
    Cherry(a, cream);
    sets.push_back(a);

    GameObject* b = Set("waferChocolate", 0.5f);
    ChocolateDrops(b, cream, 6, 0.42f);
    WaferSticks(b, cream);
    sets.push_back(b);

    GameObject* c = Set("starsAndFruit", 0.45f);
    FruitSlices(c, cream);
    SugarStars(c, cream, 6);
    sets.push_back(c);

    GameObject* d = Set("sprinkleShower", 0.4f);
    SprinkleShower(d, cream, strewn);
    Cherry(d, cream);
    sets.push_back(d);

    shapes[s].decorations.clear();
    for (GameObject* set : sets) {
      set->SetName(set->name() + std::to_string(s));
      for (int i = 0; i < set->transform().childCount(); ++i) set->transform().GetChild(i)->gameObject().SetActive(false);
      set->SetActive(false);
      shapes[s].decorations.push_back(set);
      gm.decorations.push_back(set);
    }
  }
}

}  // namespace ss
