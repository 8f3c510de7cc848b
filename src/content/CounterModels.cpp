// The shop as the player sees it from behind the counter: the main camera and its
// lights, the room (a pink wall with a window on the sky, an awning), the counter with
// the cone's stand, the dressing the shop upgrades reveal, the cones and the customers.
#include <cmath>
#include <string>
#include <vector>

#include "content/ConeCatalog.h"
#include "content/Customers.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GameWorld.h"
#include "content/ShopDressing.h"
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
  for (GameObject* piece : BuildShopDressing(shop, kWallZ)) {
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
    // Each is painted when first shown: the level shows the equipped one.
    GameObject* cone = BuildCatalogCone(catalogue, i, geometry, counter, ConePaint::WhenShown);
    cone->SetActive(i == 0);
    gm.cones.push_back(cone);
  }

  BuildCustomers(scene);
}

}  // namespace ss
