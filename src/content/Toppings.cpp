// The toppings a finished ice cream can be decorated with: sprinkles, a cherry, wafer
// sticks, chocolate drops and sugar stars, as templates for each shape, made to sit on
// that shape's top (its height measured on the target models of the levels that pour
// it). Every template is hidden at the origin, where the cone's rim is; the decoration
// places copies of them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GameWorld.h"
#include "core/gameManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

using gameworld::Model;

// The highest point of a template's meshes, in its own space (0 without any).
float TopOf(GameObject* model) {
  float top = 0;
  if (!model) return top;
  for (MeshFilter* filter : model->GetComponentsInChildren<MeshFilter>(true))
    if (const MeshPtr& mesh = filter->sharedMesh())
      for (const Vector3& v : mesh->vertices()) top = std::max(top, v.y);
  return top;
}

const Color kSprinkles[] = {Color::Hex("FF6F61"), Color::Hex("4FC3F7"), Color::Hex("FFC93C"),
                            Color::Hex("A8E6CF"), Color::Hex("C8A2E8"), Color::Hex("FFFFFF")};

GameObject* Sprinkles(float top) {
  auto* root = GameObject::Create("sprinkles");
  auto bit = Primitives::Capsule(0.12f, 0.7f, 6, 2);
  for (int i = 0; i < 28; ++i) {
    // A spiral down the swirl's upper turns, narrowing towards the tip.
    const float k = static_cast<float>(i) / 27.0f;
    const float angle = static_cast<float>(i) * 2.39996f;
    const float radius = 0.6f + 2.2f * k;
    auto* s = Model("sprinkle", bit, kSprinkles[i % 6], root);
    s->transform().SetLocalPosition({std::cos(angle) * radius, top - 0.4f - 3.2f * k, std::sin(angle) * radius});
    s->transform().SetLocalEulerAngles(
        {static_cast<float>(i * 37 % 180), angle * 30, 70.0f + static_cast<float>(i % 4) * 25});
  }
  return root;
}

GameObject* Cherry(float top) {
  auto* root = GameObject::Create("cherry");
  auto* fruit = Model("fruit", Primitives::Sphere(0.95f, 20, 12), Color::Hex("E5303F"), root);
  fruit->transform().SetLocalPosition({0, top + 0.55f, 0});
  auto* stem = Model("stem", Primitives::Capsule(0.09f, 1.8f, 6, 2), Color::Hex("5C8A3A"), root);
  stem->transform().SetLocalPosition({0.25f, top + 1.9f, 0});
  stem->transform().SetLocalEulerAngles({0, 0, -18});
  auto* shine = Model("shine", Primitives::Sphere(0.22f, 8, 6), Color::white(), root, ShaderKind::Unlit);
  shine->transform().SetLocalPosition({-0.38f, top + 0.95f, -0.7f});
  return root;
}

GameObject* WaferSticks(float top) {
  auto* root = GameObject::Create("waferSticks");
  const float tilt[] = {-22, 16};
  for (int i = 0; i < 2; ++i) {
    auto* stick = Model("stick", Primitives::Cylinder(0.32f, 5.5f, 12), Color::Hex("E8B46C"), root);
    stick->transform().SetLocalPosition({i == 0 ? -0.6f : 0.7f, top + 0.4f, 0.2f});
    stick->transform().SetLocalEulerAngles({8, 0, tilt[i]});
    auto* band = Model("band", Primitives::Cylinder(0.34f, 0.5f, 12), Color::Hex("8D5A3B"), stick);
    band->transform().SetLocalPosition({0, 1.6f, 0});
  }
  return root;
}

GameObject* ChocolateDrops(float top) {
  auto* root = GameObject::Create("chocolateDrops");
  auto drop = Primitives::Lathe({{0, 0}, {0.45f, 0.05f}, {0.3f, 0.45f}, {0, 0.85f}}, 14, "chocolateDrop");
  for (int i = 0; i < 9; ++i) {
    const float angle = static_cast<float>(i) * 0.698f;
    const float radius = i == 0 ? 0.0f : 1.6f + 0.5f * static_cast<float>(i % 2);
    auto* d = Model("drop", drop, Color::Hex("5E3A25"), root);
    d->transform().SetLocalPosition({std::cos(angle) * radius, top - 0.2f - 0.6f * radius, std::sin(angle) * radius});
  }
  return root;
}

GameObject* SugarStars(float top) {
  auto* root = GameObject::Create("sugarStars");
  auto star = Primitives::Sphere(0.4f, 5, 3);  // faceted: reads as a little sugar star
  const Color colours[] = {Color::Hex("FFC93C"), Color::Hex("FFFFFF"), Color::Hex("FF9EB5")};
  for (int i = 0; i < 12; ++i) {
    const float angle = static_cast<float>(i) * 2.39996f;
    const float radius = 0.5f + 0.2f * static_cast<float>(i);
    auto* s = Model("star", star, colours[i % 3], root);
    s->transform().SetLocalPosition({std::cos(angle) * radius, top - 0.2f - 0.55f * radius, std::sin(angle) * radius});
    s->transform().SetLocalScale({1, 0.5f, 1});
  }
  return root;
}

}  // namespace

void BuildToppings(GameScene& scene) {
  gameManager& gm = scene.gm;
  auto& shapes = scene.data.shapes->iceCreamData;
  // Each shape's height: the tallest target model among the levels that pour it, else an
  // estimate from its turns (one strand thick each).
  std::vector<float> tops(shapes.size(), 0);
  const auto& levels = scene.data.levels->levelData;
  for (std::size_t i = 0; i < levels.size() && i < gm.iceCreams.size(); ++i) {
    const auto s = static_cast<std::size_t>(levels[i].iceCreamType);
    if (s < tops.size()) tops[s] = std::max(tops[s], TopOf(gm.iceCreams[i].get()));
  }
  gm.decorations.clear();
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    float top = tops[s];
    if (top <= 0) top = static_cast<float>(shapes[s].stackRadii->size()) * scene.data.dispenser.thickness;
    shapes[s].decorations.clear();
    for (GameObject* topping : {Sprinkles(top), Cherry(top), WaferSticks(top), ChocolateDrops(top), SugarStars(top)}) {
      topping->SetName(topping->name() + std::to_string(s));
      topping->SetActive(false);
      shapes[s].decorations.push_back(topping);
      gm.decorations.push_back(topping);
    }
  }
}

}  // namespace ss
