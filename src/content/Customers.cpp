// The customers who wait at the counter, built from primitives: a capsule body, a round
// head with dot eyes, rosy cheeks and a smile, arms on shoulder pivots and a hand on the
// counter's side tagged "hand" (where the finished ice cream goes). Six figures differ by
// shirt and hair; which one waits (randomCustomer) and in which skin (skinColorChanger)
// follow from the stored level. A bubble over the waiting one shows what it fancies.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/CustomerHold.h"
#include "content/CustomerReaction.h"
#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/GameWorld.h"
#include "core/cone.h"
#include "core/gameManager.h"
#include "meta/pickUp.h"
#include "meta/randomCustomer.h"
#include "meta/randomEmoji.h"
#include "meta/skinColorChanger.h"
#include "meta/timedDisabler.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"

namespace ss {
namespace {

using gameworld::Model;

enum class Hair { Round, Bun, Pigtails, Cap, Curls, Fringe };

struct Look {
  Color shirt, hair;
  Hair style;
};

constexpr float kHeadRadius = 2.7f;

// The skin tones the skin picker chooses from.
const Color kSkins[] = {Color::Hex("FFE0C7"), Color::Hex("F6D2B8"), Color::Hex("E3A77E"), Color::Hex("B97F52"),
                        Color::Hex("8D5A3B")};

// The customers wait on the right of the cone, so each cone's sideways correction turns
// the controller's 10.5 slide to the left into a short slide towards them; the hold then
// brings it into the hand.
constexpr float kHoldingOffset = 14.5f;

void HairOf(GameObject* head, const Look& look) {
  auto hairModel = [&](const char* name, float radius, Vector3 at, Vector3 scale) {
    auto* h = Model(name, Primitives::Sphere(radius, 28, 16), look.hair, head);
    h->transform().SetLocalPosition(at);
    h->transform().SetLocalScale(scale);
    return h;
  };
  switch (look.style) {
    case Hair::Round:
      hairModel("hair", 2.85f, {0, 0.55f, 0.35f}, {1, 0.8f, 1});
      break;
    case Hair::Bun:
      hairModel("hair", 2.85f, {0, 0.5f, 0.4f}, {1, 0.78f, 1});
      hairModel("bun", 1.2f, {0, 3.1f, 0.6f}, {1, 1, 1});
      break;
    case Hair::Pigtails:
      hairModel("hair", 2.85f, {0, 0.55f, 0.35f}, {1, 0.8f, 1});
      for (float side : {-1.0f, 1.0f}) hairModel("tail", 1.0f, {3.0f * side, 0.2f, 0.4f}, {0.8f, 1.3f, 0.8f});
      break;
    case Hair::Cap: {
      hairModel("hair", 2.8f, {0, 0.3f, 0.4f}, {1, 0.75f, 1});
      auto* cap = Model("cap", Primitives::Sphere(2.95f, 28, 16), look.shirt, head);
      cap->transform().SetLocalPosition({0, 0.9f, 0.2f});
      cap->transform().SetLocalScale({1, 0.62f, 1});
      auto* brim = Model("brim", Primitives::Cylinder(1.6f, 0.25f, 24), look.shirt, head);
      brim->transform().SetLocalPosition({0, 1.5f, -2.4f});
      brim->transform().SetLocalScale({1.2f, 1, 0.8f});
      break;
    }
    case Hair::Curls:
      for (int i = 0; i < 7; ++i) {
        const float a = Mathf::PI * (0.1f + 0.8f * static_cast<float>(i) / 6.0f);
        hairModel("curl", 1.15f, {std::cos(a) * 2.4f, 0.8f + std::sin(a) * 1.9f, 0.7f}, {1, 1, 1});
      }
      hairModel("hair", 2.7f, {0, 0.6f, 0.6f}, {1, 0.8f, 1});
      break;
    case Hair::Fringe:
      hairModel("hair", 2.85f, {0, 0.55f, 0.35f}, {1, 0.8f, 1});
      hairModel("fringe", 1.6f, {-0.9f, 1.7f, -1.6f}, {1.4f, 0.55f, 0.7f});
      break;
  }
}

// The figure's clips (CustomerReaction), its pickup (pickUp) and its hold (CustomerHold)
// sit on its root, beside the Animator.
GameObject* Customer(const std::string& name, GameObject* parent, const Look& look, std::vector<MaterialPtr> skins) {
  auto* root = GameObject::Create(name, parent);
  // Long enough to reach below the counter's far edge from every view of it.
  auto* body = Model("body", Primitives::Capsule(2.5f, 22, 28, 8), look.shirt, root);
  body->transform().SetLocalPosition({0, -14.5f, 0});
  auto* head = Model("head", Primitives::Sphere(kHeadRadius, 28, 16), kSkins[0], root);
  head->transform().SetLocalPosition({0, -0.4f, 0});
  HairOf(head, look);
  // The face looks at the counter (−z): dot eyes, a smile of dots, rosy cheeks.
  auto face = [](float x, float y) { return Vector3(x, y, -std::sqrt(kHeadRadius * kHeadRadius - x * x - y * y)); };
  auto eye = Primitives::Sphere(0.34f, 12, 8);
  for (float side : {-1.0f, 1.0f}) {
    auto* e = Model("eye", eye, Color::Hex("3E2C28"), head);
    e->transform().SetLocalPosition(face(0.95f * side, 0.3f));
    e->transform().SetLocalScale({1, 1.2f, 0.6f});
    auto* glint = Model("glint", Primitives::Sphere(0.1f, 8, 6), Color::white(), e, ShaderKind::Unlit);
    glint->transform().SetLocalPosition({0.12f, 0.14f, -0.3f});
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
  std::vector<Ref<MeshRenderer>> skin{head->GetComponent<MeshRenderer>()};
  for (int k = 0; k < 2; ++k) {
    const float side = k == 0 ? -1.0f : 1.0f;  // k = 0: the arm on the cone's side
    auto* pivot = GameObject::Create(k == 0 ? "armReach" : "armOther", root);
    pivot->transform().SetLocalPosition({2.55f * side, -5.2f, 0});
    auto* arm = Model("arm", Primitives::Capsule(0.75f, 5.6f, 14, 4), look.shirt, pivot);
    arm->transform().SetLocalPosition({0, -2.4f, 0});
    auto* hand = Model("hand", Primitives::Sphere(0.9f, 14, 8), kSkins[0], pivot);
    hand->transform().SetLocalPosition({0, -5.1f, 0});
    skin.emplace_back(hand->GetComponent<MeshRenderer>());
    arms[k] = pivot;
    if (k == 0) {
      hand->SetTag("hand");
      reachHand = hand;
    }
  }
  root->AddComponent<Animator>();
  auto* reaction = root->AddComponent<CustomerReaction>();
  reaction->body = body;
  reaction->reachArm = arms[0];
  reaction->otherArm = arms[1];
  reaction->hand = reachHand;
  root->AddComponent<pickUp>();
  root->AddComponent<CustomerHold>()->hand = reachHand;
  auto* changer = root->AddComponent<skinColorChanger>();
  changer->skinMats = std::move(skins);
  changer->smr = std::move(skin);
  return root;
}

// A thought bubble over the waiting customer on the home screen: what it fancies today
// pops in a moment after the screen shows and goes by itself.
void WishBubble(GameScene& scene) {
  GameObject* menu = scene.gm.menuPanel.get();
  if (!menu) return;
  Image* bubble = ui::CreateImage("wishBubble", menu, Color::white().WithAlpha(0.96f), {150, 130}, {215, 330},
                                  ImageShape::RoundedRect, 60);
  // Whole before it shows: its components act as it is shown.
  bubble->gameObject()->SetActive(false);
  bubble->shadowColor = look::kSoftShadow;
  bubble->shadowOffset = {0, -6};
  for (int i = 0; i < 2; ++i) {
    const float r = i == 0 ? 30.0f : 18.0f;
    ui::CreateImage("puff", bubble->gameObject(), Color::white().WithAlpha(0.96f), {r, r},
                    {36.0f + 22.0f * static_cast<float>(i), -78.0f - 26.0f * static_cast<float>(i)}, ImageShape::Circle);
  }
  Image* wish = ui::CreateImage("wish", bubble->gameObject(), Color::white(), {96, 96}, {});
  auto* emoji = wish->gameObject()->AddComponent<randomEmoji>();
  emoji->emojis = {scene.icons[Icon::Cone], scene.icons[Icon::Star], scene.icons[Icon::Gem], scene.icons[Icon::Gift]};
  bubble->gameObject()->AddComponent<timedDisabler>()->delay = 4;
  Transform& t = bubble->transform();
  t.SetLocalScale(Vector3(0.01f, 0.01f, 1));
  Tweens::Scale(t, Vector3::one(), 0.25f).SetEase(Ease::OutBack).SetDelay(0.8f);
  bubble->gameObject()->SetActive(true);
}

}  // namespace

void BuildCustomers(GameScene& scene) {
  // One customer waits at a time, on the right behind the counter, facing the player.
  auto* customers = GameObject::Create("customers");
  customers->transform().SetPosition({9.5f, 0, 22});
  customers->transform().SetLocalScale(Vector3(0.88f, 0.88f, 0.88f));
  std::vector<MaterialPtr> skins;
  for (Color c : kSkins) {
    auto mat = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
    mat->SetColor(c);
    skins.push_back(std::move(mat));
  }
  const Look looks[] = {
      {look::kSecondary, Color::Hex("5D4037"), Hair::Round},   {look::kAwning, Color::Hex("2E2A2A"), Hair::Bun},
      {look::kMoney, Color::Hex("3B2A22"), Hair::Cap},         {Color::Hex("B5D99C"), Color::Hex("1F1A1A"), Hair::Curls},
      {Color::Hex("C8A2E8"), Color::Hex("E0A050"), Hair::Pigtails}, {look::kPrimary, Color::Hex("6D4C41"), Hair::Fringe},
  };
  for (std::size_t i = 0; i < std::size(looks); ++i) {
    GameObject* figure = Customer("customer" + std::to_string(i), customers, looks[i], skins);
    figure->SetActive(false);  // the picker shows the level's one
  }
  customers->AddComponent<randomCustomer>();
  customers->SetLayerRecursively(look::kSetLayer);
  scene.gm.customers = customers;
  for (const Ref<GameObject>& c : scene.gm.cones)
    if (cone* shape = c ? c->GetComponent<cone>() : nullptr) shape->holdingOffset = kHoldingOffset;
}

void BuildWishBubble(GameScene& scene) { WishBubble(scene); }

}  // namespace ss
