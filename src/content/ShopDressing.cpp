/*
 * Builds six decorations for the shop out of primitive meshes and hands them back as a list. Each
 * builder makes a root object under the shop, gives it a fixed place and hangs the parts on it at
 * local offsets, so a whole piece moves or switches through its root. Thin parts go through a
 * helper that spans two points. Smaller z is nearer the viewer, so details are layered towards
 * negative z; only the neon sign takes its depth from the wall passed in.
 */
#include "content/ShopDressing.h"

#include <cmath>
#include <string>

#include "content/GameLook.h"
#include "content/GameWorld.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

using gameworld::Model;

// A capsule from a to b (a tube, a cord, a string segment).
GameObject* Rod(const std::string& name, GameObject* parent, Vector3 a, Vector3 b, float radius, Color color,
                ShaderKind shader = ShaderKind::Standard) {
  const Vector3 d = b - a;
  // The capsule gets a radius more at either end than the distance from a to b, so rods sharing an
  // end point overlap there instead of leaving a notch. The lamp's cord, from 0.2 to 22 with
  // radius 0.09, asks for 21.8 + 0.18 = 21.98.
  auto* rod = Model(name, Primitives::Capsule(radius, d.magnitude() + 2 * radius, 10, 4), color, parent, shader);
  rod->transform().SetLocalPosition((a + b) * 0.5f);
  // The capsule stands along y and is turned onto d. The two points must differ, as a zero d has
  // no direction.
  rod->transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), d));
  return rod;
}

GameObject* Plant(GameObject* parent) {
  auto* plant = GameObject::Create("plant", parent);
  // At the back of the counter, so the pot clears the upgrade button in front of it.
  plant->transform().SetPosition({-10.8f, look::kCounterTopY + 0.6f, 11});
  Model("pot",
        Primitives::Lathe({{0, 0}, {1.3f, 0}, {1.7f, 2.6f}, {1.7f, 2.6f}, {2.0f, 2.8f}, {2.0f, 3.3f}, {0, 3.3f}}, 28,
                          "pot"),
        Color::Hex("F4A582"), plant);
  auto* soil = Model("soil", Primitives::Cylinder(1.75f, 0.2f, 24), Color::Hex("8D5A3B"), plant);
  soil->transform().SetLocalPosition({0, 3.2f, 0});
  // A round bush of leaves in two greens, lighter on top.
  struct Leaf {
    Vector3 at;
    float size;
    bool light;
  };
  const Leaf leaves[] = {{{0, 4.9f, 0}, 1.5f, false},     {{-1.3f, 4.3f, 0.3f}, 1.2f, false},
                         {{1.3f, 4.4f, -0.2f}, 1.25f, false}, {{0.3f, 6.1f, 0.2f}, 1.15f, true},
                         {{-0.9f, 5.6f, -0.6f}, 1.0f, true},  {{1.0f, 5.7f, 0.5f}, 1.0f, true},
                         {{0, 4.4f, -1.2f}, 1.1f, false}};
  // One sphere of radius 1 serves the whole bush, so size is a leaf's radius. The first leaf, at
  // height 4.9 with size 1.5, reaches 1.8 up and down, from 3.1 to 6.7, and so starts below the
  // pot's rim at 3.3.
  auto leaf = Primitives::Sphere(1.0f, 20, 12);
  for (const Leaf& l : leaves) {
    auto* m = Model("leaf", leaf, Color::Hex(l.light ? "9EDBB0" : "6FBF8C"), plant);
    m->transform().SetLocalPosition(l.at);
    m->transform().SetLocalScale(Vector3(l.size, l.size * 1.2f, l.size));
  }
  // A pink bloom or two.
  for (const Vector3& at : {Vector3(0.9f, 6.3f, -0.9f), Vector3(-1.4f, 5.2f, -1.0f)}) {
    auto* bloom = Model("bloom", Primitives::Sphere(0.42f, 14, 10), look::kAwning, plant);
    bloom->transform().SetLocalPosition(at);
  }
  return plant;
}

GameObject* Lamp(GameObject* parent) {
  auto* lamp = GameObject::Create("lamp", parent);
  lamp->transform().SetPosition({-11, 13.2f, 14});
  Rod("cord", lamp, {0, 0.2f, 0}, {0, 22, 0}, 0.09f, look::kTextOnLight);
  // A wide dome in the awning's pink with a white rim, a warm bulb under it.
  Model("shade",
        Primitives::Lathe({{0, 0.6f}, {0.9f, 0.4f}, {2.2f, -0.8f}, {3.1f, -2.2f}, {3.1f, -2.2f}, {2.9f, -2.3f},
                           {2.0f, -1.0f}, {0.2f, 0.1f}},
                          36, "lampShade"),
        look::kAwning, lamp);
  // Slightly wider than the shade, 3.15 against 3.1, and centred on its lower edge, which it
  // covers.
  auto* rim = Model("rim", Primitives::Cylinder(3.15f, 0.25f, 36), Color::white(), lamp);
  rim->transform().SetLocalPosition({0, -2.2f, 0});
  auto* cap = Model("cap", Primitives::Cylinder(0.45f, 0.7f, 16), Color::white(), lamp);
  cap->transform().SetLocalPosition({0, 0.6f, 0});
  // With radius 0.95 around -1.9 the bulb reaches down to -2.85, past the rim's underside at
  // -2.325, so it shows from the side.
  auto* bulb = Model("bulb", Primitives::Sphere(0.95f, 18, 12), Color::Hex("FFF3C4"), lamp, ShaderKind::Unlit);
  bulb->transform().SetLocalPosition({0, -1.9f, 0});
  return lamp;
}

GameObject* MenuBoard(GameObject* parent) {
  // A chalk menu on an easel at the back of the counter, beside the plant.
  auto* board = GameObject::Create("menuBoard", parent);
  board->transform().SetPosition({-6.4f, look::kCounterTopY + 0.6f, 9.5f});
  board->transform().SetLocalEulerAngles({0, 12, 0});  // turned a little towards the cone
  const Color wood = Color::Hex("C9A27E");
  // The back leg, then the board leaning back on it.
  Rod("leg", board, {0, 0, 2.0f}, {0, 4.6f, 0.3f}, 0.18f, wood);
  // The slate and its drawings hang on this tilted node and lean together; the leg and feet stay
  // on the board's root, so the tilt does not lift them off the counter.
  auto* face = GameObject::Create("face", board);
  face->transform().SetLocalPosition({0, 2.5f, 0});
  face->transform().SetLocalEulerAngles({-10, 0, 0});
  Model("frame", Primitives::Box({3.6f, 4.8f, 0.3f}), wood, face);
  auto* slate = Model("slate", Primitives::Box({3.0f, 4.2f, 0.2f}), Color::Hex("4E4A52"), face);
  // Puts the slate's front at -0.2, just ahead of the frame's at -0.15. The drawings sit at -0.2
  // and -0.22 to stay in front of it, so moving the slate means moving them too.
  slate->transform().SetLocalPosition({0, 0, -0.1f});
  for (float side : {-1.0f, 1.0f}) Rod("foot", board, {1.6f * side, 0, 0.1f}, {1.6f * side, 0.6f, 0}, 0.16f, wood);
  // A chalk cone at the top, then the menu: a coloured dot and a line per flavour.
  auto* scoop = Model("scoop", Primitives::Sphere(0.42f, 16, 10), Color::Hex("FF9EB5"), face, ShaderKind::Unlit);
  scoop->transform().SetLocalPosition({0, 1.45f, -0.22f});
  scoop->transform().SetLocalScale({1, 0.8f, 0.3f});
  auto* wafer = Model("wafer", Primitives::Lathe({{0, -0.7f}, {0.38f, 0}, {0, 0}}, 3, "chalkCone"),
                      Color::Hex("F5C780"), face, ShaderKind::Unlit);
  wafer->transform().SetLocalPosition({0, 1.25f, -0.22f});
  // A three-sided lathe squashed in z passes for a flat chalk triangle.
  wafer->transform().SetLocalScale({1, 1, 0.2f});
  const Color rows[] = {Color::Hex("FF9EB5"), Color::Hex("FFF3D6"), Color::Hex("B5D99C"), Color::Hex("8E9BE0")};
  for (int i = 0; i < 4; ++i) {
    // The rows step down from 0.35 to -1.51, inside the slate's lower edge at -2.1.
    const float y = 0.35f - 0.62f * static_cast<float>(i);
    auto* dot = Model("dot", Primitives::Sphere(0.19f, 12, 8), rows[i], face, ShaderKind::Unlit);
    dot->transform().SetLocalPosition({-0.95f, y, -0.22f});
    auto* line = Model("line", Primitives::Box({1.5f - 0.25f * static_cast<float>(i % 2), 0.15f, 0.05f}),
                       Color::Hex("F2EDE6"), face, ShaderKind::Unlit);
    line->transform().SetLocalPosition({0.2f, y, -0.2f});
  }
  return board;
}

GameObject* Bunting(GameObject* parent) {
  auto* bunting = GameObject::Create("bunting", parent);
  // Across the window under the awning, sagging in the middle.
  bunting->transform().SetPosition({-1, 16.6f, 30});
  const Color flags[] = {look::kAwning, Color::white(), look::kCounterFront, look::kMoney, look::kSecondary};
  // The pennant's top is at its own origin and its tip at -2.1, so the later turn about z swings
  // it from the string.
  auto flag = Primitives::Lathe({{0, -2.1f}, {1.0f, 0}, {0, 0}}, 3, "flag");
  const int count = 8;
  // The string runs 1.4 past the outer flags: eight flags put those at 8.4 either side, and the
  // ends at 9.8.
  const float spacing = 2.4f, half = spacing * (count - 1) * 0.5f + 1.4f, sag = 1.6f;
  // A parabola, 0 at both ends and -1.6 in the middle. Flags and string both read it, which keeps
  // them together: at x = 8.4 it gives about -0.42.
  auto height = [&](float x) { return -sag * (1 - (x / half) * (x / half)); };
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * spacing;
    auto* f = Model("flag", flag, flags[i % 5], bunting, ShaderKind::Unlit);
    f->transform().SetLocalPosition({x, height(x) - 0.1f, 0});
    f->transform().SetLocalScale({1, 1, 0.25f});
    // Each flag swings a little its own way.
    f->transform().SetLocalEulerAngles({0, 0, 6.0f * std::sin(static_cast<float>(i) * 2.1f)});
  }
  // The string, in short pieces along the sag.
  const int pieces = 10;
  for (int i = 0; i < pieces; ++i) {
    // A piece ends where the next begins, so the ten straight rods join into one curve.
    const float x0 = -half + 2 * half * static_cast<float>(i) / pieces;
    const float x1 = -half + 2 * half * static_cast<float>(i + 1) / pieces;
    Rod("string", bunting, {x0, height(x0), 0}, {x1, height(x1), 0}, 0.07f, look::kTextOnLight);
  }
  return bunting;
}

GameObject* NeonSign(GameObject* parent, float wallZ) {
  // A soft-serve drawn in glowing tubes on a dark board, on the wall left of the window.
  auto* sign = GameObject::Create("neonSign", parent);
  sign->transform().SetPosition({-14.8f, 0.4f, wallZ - 0.8f});
  auto* board = Model("board", Primitives::Box({5.6f, 9.4f, 0.3f}), Color::Hex("3B2F5C"), sign);
  board->transform().SetLocalPosition({0, -0.2f, 0.2f});
  const Color pink = Color::Hex("FF6FA8"), blue = Color::Hex("7FE3FF"), glow = Color::Hex("FFB3D1");
  // The strokes are unlit, so they keep their full colour whatever the room's light.
  auto tube = [&](Vector3 a, Vector3 b, Color c) { Rod("tube", sign, a, b, 0.26f, c, ShaderKind::Unlit); };
  tube({-1.6f, 0, 0}, {0, -4, 0}, blue);
  tube({1.6f, 0, 0}, {0, -4, 0}, blue);
  tube({-0.6f, -0.6f, 0}, {0.6f, -2.1f, 0}, blue);
  tube({-1.9f, 0.4f, 0}, {1.9f, 0.4f, 0}, pink);
  tube({-1.4f, 1.5f, 0}, {1.4f, 1.5f, 0}, pink);
  tube({-0.8f, 2.6f, 0}, {0.8f, 2.6f, 0}, pink);
  tube({0, 2.7f, 0}, {0.3f, 3.6f, 0}, pink);
  // The tubes' soft halo on the board.
  auto* halo = Model("halo", Primitives::Box({4.6f, 8.4f, 0.05f}), Color::Lerp(Color::Hex("3B2F5C"), glow, 0.22f),
                     sign, ShaderKind::Unlit);
  // The halo's face comes to -0.005, just ahead of the board's at 0.05, while the tubes bulge out
  // to -0.26 and stay in front of it.
  halo->transform().SetLocalPosition({0, -0.2f, 0.02f});
  return sign;
}

GameObject* SprinkleJar(GameObject* parent) {
  auto* jar = GameObject::Create("sprinkleJar", parent);
  jar->transform().SetPosition({8, look::kCounterTopY + 0.6f, 8});
  Model("glass", Primitives::Cylinder(1.4f, 3.6f, 28), Color::Hex("F6F3FF"), jar)
      ->transform()
      .SetLocalPosition({0, 1.8f, 0});
  auto* lid = Model("lid", Primitives::Cylinder(1.5f, 0.7f, 28), look::kAwning, jar);
  lid->transform().SetLocalPosition({0, 3.95f, 0});
  auto* knob = Model("knob", Primitives::Sphere(0.45f, 14, 10), Color::white(), jar);
  knob->transform().SetLocalPosition({0, 4.5f, 0});
  const Color colours[] = {look::kPrimary, look::kSecondary, look::kMoney, look::kCounterFront, Color::Hex("C8A2E8")};
  auto bit = Primitives::Capsule(0.13f, 0.65f, 6, 2);
  for (int i = 0; i < 24; ++i) {
    // Steps of 2.4 radians, about 137.5 degrees, scatter the bits round the jar without lining
    // them up in columns.
    const float a = static_cast<float>(i) * 2.4f;
    auto* s = Model("sprinkle", bit, colours[i % 5], jar, ShaderKind::Unlit);
    // A radius of 1.42 against the glass's 1.4 sets the bits on the outside, where the jar cannot
    // hide them. Their centres climb from 0.5 to 3.26, below the lid at 3.6.
    s->transform().SetLocalPosition(
        {std::cos(a) * 1.42f, 0.5f + 0.12f * static_cast<float>(i), std::sin(a) * 1.42f});
    s->transform().SetLocalEulerAngles({0, a * 40, 60.0f + 20.0f * static_cast<float>(i % 3)});
  }
  return jar;
}

}  // namespace

std::vector<GameObject*> BuildShopDressing(GameObject* shop, float wallZ) {
  // The order is part of the contract: index 0 is the plant and 5 the jar. Inserting a piece in
  // the middle shifts the upgrades after it.
  return {Plant(shop), Lamp(shop), MenuBoard(shop), Bunting(shop), NeonSign(shop, wallZ), SprinkleJar(shop)};
}

}  // namespace ss
