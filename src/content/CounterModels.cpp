// The shop as the player sees it from behind the counter: the main camera and its
// lights, the room (a pink wall with a window on the sky, an awning), the counter with
// the cone's stand, the dressing the shop upgrades reveal, the cones and the customers.
#include <cmath>
#include <string>
#include <vector>

#include "content/ConeCatalog.h"
#include "content/CustomerReaction.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GameWorld.h"
#include "core/gameManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

using gameworld::BuildConeStand;
using gameworld::BuildKeyLight;
using gameworld::BuildSkyQuad;
using gameworld::Model;

// The camera looks 20° down at a point a little above the cone's rim, from far enough
// back that the machine's head clears the counters and the target frame at the top and
// the cone's stand clears the pour buttons at the bottom.
constexpr float kCameraPitch = 20;
constexpr float kCameraDistance = 72;
const Vector3 kCameraLookAt{0, 2.5f, 0};
constexpr float kFieldOfView = 38;

// The back wall and its window, on the far side of the counter.
constexpr float kWallZ = 36;
constexpr float kWindowHalfWidth = 10;
constexpr float kWindowBottom = 0, kWindowTop = 17;

Camera* BuildCamera() {
  auto* obj = GameObject::Create("mainCamera");
  obj->SetTag("MainCamera");
  auto* cam = obj->AddComponent<Camera>();
  cam->fieldOfView = kFieldOfView;
  cam->backgroundColor = look::kCream;
  cam->farClipPlane = 1200;
  cam->cullingMask = ~look::LayerBit(look::kStudioLayer);  // the studio is the target camera's alone
  const Quaternion pitch = Quaternion::Euler(kCameraPitch, 0, 0);
  obj->transform().SetPositionAndRotation(kCameraLookAt - (pitch * Vector3::forward()) * kCameraDistance, pitch);
  return cam;
}

void WallBox(const char* name, GameObject* parent, float x0, float x1, float y0, float y1, Color color,
             float z = kWallZ, float depth = 1.0f) {
  auto* box = Model(name, Primitives::Box({x1 - x0, y1 - y0, depth}), color, parent);
  box->transform().SetPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z});
}

void BuildRoom(GameObject* room) {
  const float far = 120, floor = -60, ceiling = 90;
  const Color lower = Color::Hex("FFE3EC");
  // The wall around the window, its lower part a shade pinker under a white rail.
  WallBox("wallLeft", room, -far, -kWindowHalfWidth, -6, ceiling, look::kWall);
  WallBox("wallRight", room, kWindowHalfWidth, far, -6, ceiling, look::kWall);
  WallBox("wallTop", room, -kWindowHalfWidth, kWindowHalfWidth, kWindowTop, ceiling, look::kWall);
  WallBox("wallUnder", room, -kWindowHalfWidth, kWindowHalfWidth, -6, kWindowBottom, look::kWall);
  WallBox("wainscot", room, -far, far, floor, -6, lower);
  WallBox("rail", room, -far, far, -6.6f, -5.4f, Color::white(), kWallZ - 0.6f, 0.6f);
  // The window's white frame and its cross.
  const Color frame = Color::white();
  const float w = kWindowHalfWidth, t = 0.7f, z = kWallZ - 0.6f;
  WallBox("frameTop", room, -w - t, w + t, kWindowTop - t, kWindowTop + t, frame, z, 0.8f);
  WallBox("frameBottom", room, -w - t, w + t, kWindowBottom - t, kWindowBottom + t, frame, z, 0.8f);
  WallBox("frameLeft", room, -w - t, -w + t, kWindowBottom, kWindowTop, frame, z, 0.8f);
  WallBox("frameRight", room, w - t, w + t, kWindowBottom, kWindowTop, frame, z, 0.8f);
  WallBox("mullion", room, -0.35f, 0.35f, kWindowBottom, kWindowTop, frame, z, 0.6f);
  WallBox("transom", room, -w, w, 10.2f, 10.8f, frame, z, 0.6f);

  // The awning over the window: pink and white stripes leaning out, scalloped below. It
  // is in the shade of the room, so it is drawn in its own colours rather than lit.
  auto* awning = GameObject::Create("awning", room);
  awning->transform().SetPosition({0, kWindowTop + 5.5f, kWallZ - 4});
  awning->transform().SetEulerAngles({-28, 0, 0});
  const int stripes = 16;
  const float stripe = 2.6f;
  const Color white = Color::Hex("FFF8FA");
  auto scallop = Primitives::Sphere(stripe * 0.5f, 20, 10);
  for (int i = 0; i < stripes; ++i) {
    const Color c = i % 2 == 0 ? look::kAwning : white;
    const float x = (static_cast<float>(i) - (stripes - 1) * 0.5f) * stripe;
    auto* s = Model("stripe" + std::to_string(i), Primitives::Box({stripe, 8, 0.5f}), c, awning, ShaderKind::Unlit);
    s->transform().SetLocalPosition({x, 0, 0});
    // The lobes a shade darker, so the edge reads against the stripes above it.
    auto* lobe = Model("scallop" + std::to_string(i), scallop, Color::Lerp(c, look::kTextOnLight, 0.08f), awning,
                       ShaderKind::Unlit);
    lobe->transform().SetLocalPosition({x, -4, 0});
    lobe->transform().SetLocalScale({1, 0.8f, 0.3f});
  }
}

void BuildCounter(GameObject* shop) {
  const float top = look::kCounterTopY;
  auto* counterTop = Model("counterTop", Primitives::Box({80, 1.2f, 16}), look::kCounterTop, shop);
  counterTop->transform().SetPosition({0, top, 4.8f});
  auto* front = Model("counterFront", Primitives::Box({80, 14, 0.8f}), look::kCounterFront, shop);
  front->transform().SetPosition({0, top - 7.2f + 0.6f, -3.2f});
  // A white lip along the edge separates the top from the front.
  auto* edge = Model("counterEdge", Primitives::Box({80, 0.5f, 1.0f}), look::kCounterTop, shop);
  edge->transform().SetPosition({0, top + 0.25f, -3.3f});
  BuildConeStand(shop);
}

// --- the dressing, one piece per shop upgrade (all hidden until bought) ---

GameObject* Plant(GameObject* parent) {
  auto* plant = GameObject::Create("plant", parent);
  plant->transform().SetPosition({-10.5f, look::kCounterTopY + 0.6f, 4});
  Model("pot",
        Primitives::Lathe({{0, 0}, {1.3f, 0}, {1.7f, 2.6f}, {1.7f, 2.6f}, {1.9f, 2.8f}, {1.9f, 3.2f}, {0, 3.2f}}, 28,
                          "pot"),
        Color::Hex("F4A582"), plant);
  const Vector3 leaves[] = {{0, 4.6f, 0}, {-1.1f, 4.0f, 0.2f}, {1.1f, 4.1f, -0.2f}, {0.2f, 5.6f, 0.1f}};
  auto leaf = Primitives::Sphere(1.3f, 20, 12);
  for (const Vector3& at : leaves) {
    auto* l = Model("leaf", leaf, Color::Hex("7CC79A"), plant);
    l->transform().SetLocalPosition(at);
    l->transform().SetLocalScale({1, 1.25f, 1});
  }
  return plant;
}

GameObject* Lamp(GameObject* parent) {
  auto* lamp = GameObject::Create("lamp", parent);
  lamp->transform().SetPosition({-9, 20, 14});
  auto* cord = Model("cord", Primitives::Cylinder(0.08f, 14, 8), look::kTextOnLight, lamp);
  cord->transform().SetLocalPosition({0, 7, 0});
  Model("shade",
        Primitives::Lathe({{0, 0.2f}, {2.4f, -1.6f}, {2.4f, -1.6f}, {2.2f, -1.8f}, {0.2f, -0.2f}}, 32, "lampShade"),
        look::kAwning, lamp);
  auto* bulb = Model("bulb", Primitives::Sphere(0.7f, 16, 10), Color::Hex("FFF3C4"), lamp, ShaderKind::Unlit);
  bulb->transform().SetLocalPosition({0, -1.3f, 0});
  return lamp;
}

GameObject* MenuBoard(GameObject* parent) {
  auto* board = GameObject::Create("menuBoard", parent);
  board->transform().SetPosition({-15.5f, 13, kWallZ - 0.8f});
  Model("frame", Primitives::Box({6.4f, 8.4f, 0.4f}), Color::Hex("C9A27E"), board);
  auto* slate = Model("slate", Primitives::Box({5.6f, 7.6f, 0.3f}), Color::Hex("4E4A52"), board);
  slate->transform().SetLocalPosition({0, 0, -0.12f});
  const Color rows[] = {Color::Hex("FF9EB5"), Color::Hex("FFF3D6"), Color::Hex("B5D99C"), Color::Hex("8E9BE0")};
  for (int i = 0; i < 4; ++i) {
    auto* dot = Model("dot", Primitives::Sphere(0.35f, 12, 8), rows[i], board, ShaderKind::Unlit);
    dot->transform().SetLocalPosition({-1.9f, 2.4f - 1.6f * static_cast<float>(i), -0.35f});
    auto* line = Model("line", Primitives::Box({2.8f, 0.3f, 0.1f}), Color::Hex("F2EDE6"), board, ShaderKind::Unlit);
    line->transform().SetLocalPosition({0.5f, 2.4f - 1.6f * static_cast<float>(i), -0.3f});
  }
  return board;
}

GameObject* Bunting(GameObject* parent) {
  auto* bunting = GameObject::Create("bunting", parent);
  bunting->transform().SetPosition({0, 23, 24});
  const Color flags[] = {look::kAwning, Color::white(), look::kCounterFront, look::kMoney};
  auto flag = Primitives::Lathe({{0, -2.2f}, {1.1f, 0}, {0, 0}}, 3, "flag");
  const int count = 11;
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 2.8f;
    const float sag = 0.05f * x * x * 0.15f;
    auto* f = Model("flag", flag, flags[i % 4], bunting);
    f->transform().SetLocalPosition({x, sag - 0.2f, 0});
    f->transform().SetLocalScale({1, 1, 0.25f});
  }
  auto* string = Model("string", Primitives::Cylinder(0.06f, 31, 6), look::kTextOnLight, bunting);
  string->transform().SetLocalEulerAngles({0, 0, 90});
  string->transform().SetLocalPosition({0, 0.4f, 0});
  return bunting;
}

GameObject* NeonSign(GameObject* parent) {
  // A soft-serve outline in glowing tubes on the wall right of the window.
  auto* sign = GameObject::Create("neonSign", parent);
  sign->transform().SetPosition({15.5f, 13, kWallZ - 0.8f});
  const Color pink = Color::Hex("FF6FA8"), blue = Color::Hex("7FE3FF");
  auto tube = [&](Vector3 a, Vector3 b, Color c) {
    const Vector3 d = b - a;
    auto* t = Model("tube", Primitives::Capsule(0.28f, d.magnitude() + 0.56f, 10, 4), c, sign, ShaderKind::Unlit);
    t->transform().SetLocalPosition((a + b) * 0.5f);
    t->transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), d));
  };
  tube({-1.6f, 0, 0}, {0, -4, 0}, blue);
  tube({1.6f, 0, 0}, {0, -4, 0}, blue);
  tube({-1.8f, 0.4f, 0}, {1.8f, 0.4f, 0}, pink);
  tube({-1.3f, 1.5f, 0}, {1.3f, 1.5f, 0}, pink);
  tube({-0.7f, 2.6f, 0}, {0.7f, 2.6f, 0}, pink);
  tube({0, 2.7f, 0}, {0.3f, 3.6f, 0}, pink);
  return sign;
}

GameObject* SprinkleJar(GameObject* parent) {
  auto* jar = GameObject::Create("sprinkleJar", parent);
  jar->transform().SetPosition({-6.8f, look::kCounterTopY + 0.6f, 9});
  Model("glass", Primitives::Cylinder(1.3f, 3.4f, 24), Color::Hex("F6F3FF"), jar)
      ->transform()
      .SetLocalPosition({0, 1.7f, 0});
  auto* lid = Model("lid", Primitives::Cylinder(1.4f, 0.6f, 24), look::kAwning, jar);
  lid->transform().SetLocalPosition({0, 3.7f, 0});
  const Color colours[] = {look::kPrimary, look::kSecondary, look::kMoney, look::kCounterFront, Color::Hex("C8A2E8")};
  auto bit = Primitives::Capsule(0.12f, 0.6f, 6, 2);
  for (int i = 0; i < 14; ++i) {
    const float a = static_cast<float>(i) * 2.4f;
    auto* s = Model("sprinkle", bit, colours[i % 5], jar);
    s->transform().SetLocalPosition({std::cos(a) * 1.32f, 0.6f + 0.18f * static_cast<float>(i), std::sin(a) * 1.32f});
    s->transform().SetLocalEulerAngles({0, a * 40, 60.0f + 20.0f * static_cast<float>(i % 3)});
  }
  return jar;
}

// --- customers ---

struct Look {
  Color skin, shirt, hair;
};

constexpr float kHeadRadius = 2.7f;

GameObject* Customer(const std::string& name, GameObject* parent, const Look& look) {
  auto* root = GameObject::Create(name, parent);
  // Long enough to reach below the counter's far edge from every view of it.
  auto* body = Model("body", Primitives::Capsule(2.5f, 22, 28, 8), look.shirt, root);
  body->transform().SetLocalPosition({0, -14.5f, 0});
  auto* head = Model("head", Primitives::Sphere(kHeadRadius, 28, 16), look.skin, root);
  head->transform().SetLocalPosition({0, -0.4f, 0});
  auto* hair = Model("hair", Primitives::Sphere(2.85f, 28, 16), look.hair, head);
  hair->transform().SetLocalPosition({0, 0.55f, 0.35f});
  hair->transform().SetLocalScale({1, 0.8f, 1});
  // The face looks at the counter (−z): dot eyes, a smile of dots, rosy cheeks.
  // A point of the face at (x, y), on the head's surface.
  auto face = [](float x, float y) { return Vector3(x, y, -std::sqrt(kHeadRadius * kHeadRadius - x * x - y * y)); };
  auto eye = Primitives::Sphere(0.34f, 12, 8);
  for (float side : {-1.0f, 1.0f}) {
    auto* e = Model("eye", eye, Color::Hex("3E2C28"), head);
    e->transform().SetLocalPosition(face(0.95f * side, 0.3f));
    e->transform().SetLocalScale({1, 1.2f, 0.6f});
    auto* cheek = Model("cheek", Primitives::Sphere(0.5f, 12, 8), Color::Hex("FF9EB5"), head);
    cheek->transform().SetLocalPosition(face(1.6f * side, -0.5f));
    cheek->transform().SetLocalScale({1, 0.6f, 0.4f});
  }
  auto dot = Primitives::Sphere(0.15f, 8, 6);
  for (int i = 0; i < 7; ++i) {
    const float a = Mathf::PI * (1.2f + 0.6f * static_cast<float>(i) / 6.0f);  // a shallow arc below the eyes
    auto* d = Model("smile", dot, Color::Hex("3E2C28"), head);
    d->transform().SetLocalPosition(face(std::cos(a) * 0.8f, -0.45f + std::sin(a) * 0.45f));
  }
  // Arms hang from pivots at the shoulders, so turning a pivot swings the whole arm.
  Ref<GameObject> arms[2];
  Ref<GameObject> reachHand;
  for (int k = 0; k < 2; ++k) {
    const float side = k == 0 ? -1.0f : 1.0f;  // k = 0: the arm on the cone's side
    auto* pivot = GameObject::Create(k == 0 ? "armReach" : "armOther", root);
    pivot->transform().SetLocalPosition({2.55f * side, -5.2f, 0});
    auto* arm = Model("arm", Primitives::Capsule(0.75f, 5.6f, 14, 4), look.shirt, pivot);
    arm->transform().SetLocalPosition({0, -2.4f, 0});
    auto* hand = Model("hand", Primitives::Sphere(0.9f, 14, 8), look.skin, pivot);
    hand->transform().SetLocalPosition({0, -5.1f, 0});
    arms[k] = pivot;
    if (k == 0) reachHand = hand;
  }
  root->AddComponent<Animator>();
  auto* reaction = root->AddComponent<CustomerReaction>();
  reaction->body = body;
  reaction->reachArm = arms[0];
  reaction->otherArm = arms[1];
  reaction->hand = reachHand;
  return root;
}

}  // namespace

void BuildStage(GameScene& scene) {
  BuildKeyLight();
  scene.mainCamera = BuildCamera();
  // Far behind the window; the pictures of the creation have plain backgrounds.
  GameObject* sky = BuildSkyQuad("sky", scene.mainCamera->transform(), scene.mainCamera->fieldOfView, 600);
  sky->SetLayer(look::kSetLayer);
  auto* shop = GameObject::Create("shop");
  BuildRoom(shop);
  BuildCounter(shop);
  gameManager& gm = scene.gm;
  gm.bgElements.clear();
  for (GameObject* piece :
       {Plant(shop), Lamp(shop), MenuBoard(shop), Bunting(shop), NeonSign(shop), SprinkleJar(shop)}) {
    piece->SetActive(false);  // the shop's upgrades show them one by one
    gm.bgElements.push_back(piece);
  }
  shop->SetLayerRecursively(look::kSetLayer);
}

void BuildCounterCones(GameScene& scene) {
  gameManager& gm = scene.gm;
  auto* counter = GameObject::Create("cones");
  const coneConfig& catalogue = *scene.data.cones;
  ConeGeometry geometry;
  geometry.rimRadius = look::kConeRimRadius;
  geometry.depth = look::kConeDepth;
  gm.cones.clear();
  for (int i = 0; i < static_cast<int>(catalogue.coneData.size()); ++i) {
    GameObject* cone = BuildCatalogCone(catalogue, i, geometry, counter);
    cone->SetActive(i == 0);  // the level shows the equipped one
    gm.cones.push_back(cone);
  }

  // One customer waits at a time, on the right behind the counter, facing the player.
  auto* customers = GameObject::Create("customers");
  customers->transform().SetPosition({9.5f, 0, 22});
  const Look looks[] = {
      {Color::Hex("F6D2B8"), look::kSecondary, Color::Hex("5D4037")},
      {Color::Hex("E3A77E"), look::kAwning, Color::Hex("2E2A2A")},
      {Color::Hex("B97F52"), look::kMoney, Color::Hex("3B2A22")},
      {Color::Hex("8D5A3B"), Color::Hex("B5D99C"), Color::Hex("1F1A1A")},
  };
  customers->transform().SetLocalScale(Vector3(0.88f, 0.88f, 0.88f));
  for (std::size_t i = 0; i < std::size(looks); ++i) {
    GameObject* figure = Customer("customer" + std::to_string(i), customers, looks[i]);
    // Seam: which customer waits is the scene dressing's pick; until then the first.
    figure->SetActive(i == 0);
  }
  customers->SetLayerRecursively(look::kSetLayer);
  gm.customers = customers;
}

}  // namespace ss
