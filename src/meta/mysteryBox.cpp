/*
 * Pays out a gift box as a fountain of gem icons. The animator's open event calls spawnGems, which
 * stops the idle motion, settles the amount, shows it as a rising label and sends one icon per gem
 * to the counter. Each icon bursts aside, flies to the landing point and adds its single gem on
 * arrival, so the balance grows with the animation and not at the moment of opening. The label and
 * the icons share one container, and all positions are local to it.
 */
#include "meta/mysteryBox.h"

#include <string>

#include "core/gameManager.h"
#include "meta/IdleTween.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace ss {
namespace {

constexpr float kPopSeconds = 0.2f;
constexpr float kLabelRise = 100, kLabelRiseSeconds = 1, kLabelFadeSeconds = 1;
constexpr float kBurstMin = 0.3f, kBurstMax = 0.6f;
constexpr float kFlightMin = 0.25f, kFlightMax = 0.5f;

// A copy of a template under `container` at `local`, unscaled and shown.
GameObject* CopyUnder(const GameObject& original, Vector3 world, GameObject& container) {
  GameObject* copy = Instantiate(&original, world, Quaternion::identity());
  if (!copy) return nullptr;
  copy->transform().SetParent(&container.transform(), true);
  // Set after the parenting, which keeps the world pose and would otherwise leave the copy with a
  // local offset and scale derived from it.
  copy->transform().SetLocalPosition(mysteryBox::kSpawnPoint);
  copy->transform().SetLocalScale(Vector3::one());
  copy->SetActive(true);
  return copy;
}

}  // namespace

// Copies the settings and the amount but not `openEvent_`: a copy subscribes to its own animator
// in Start.
mysteryBox::mysteryBox(const mysteryBox& other)
    : GemFountain(other),
      minGems(other.minGems),
      maxGems(other.maxGems),
      gemPrefab(other.gemPrefab),
      amountPrefab(other.amountPrefab),
      destinationT(other.destinationT),
      parent(other.parent),
      gameManagerScript(other.gameManagerScript),
      reward(other.reward) {}

void mysteryBox::Start() {
  // The open clip says when the lid flies off; the first fountain goes with it.
  if (auto* animator = gameObject()->GetComponent<Animator>()) {
    // The handler holds a Ref, so an event that arrives after the box is gone does nothing.
    Ref<mysteryBox> self = this;
    openEvent_ = animator->OnEvent(kOpenEvent, [self] {
      if (mysteryBox* box = self.get()) box->spawnGems();
    });
  }
}

void mysteryBox::spawnGems() {
  GameObject* manager = GameObject::FindWithTag("manager");
  gameManagerScript = manager ? manager->GetComponent<gameManager>() : nullptr;
  gameManager* gm = gameManagerScript.get();
  if (gm && gm->ports.feedback->HapticsOn()) gm->ports.feedback->Haptic(HapticKind::NotificationSuccess);

  // The idle breath also drives the scale, so it has to stop before the pop tween or the two would
  // fight over it.
  if (auto* idle = gameObject()->GetComponent<IdleTween>()) idle->Kill();
  Tweens::Scale(transform(), Vector3(kOpenedScale, kOpenedScale, kOpenedScale), kPopSeconds);

  // A reward of -1 means not drawn yet. An amount set beforehand is kept, and a later call reuses
  // the number drawn the first time.
  if (reward == -1) reward = Random::Range(minGems, maxGems);
  GameObject* container = parent.get();
  if (!container) {
    Log::Error("mysteryBox.parent: no container for the label and the gems; the reward is not paid");
    return;
  }
  SpawnLabel();
  // Checked after the label, so a reward of zero still shows "+0" but sends no gems.
  if (reward <= 0) return;
  GameObject* gem = gemPrefab.get();
  if (!gem) {
    Log::Error("mysteryBox.gemPrefab: no gem template; the reward is not paid");
    return;
  }
  // Where the counter is now: it does not move while the gems fly.
  const Vector3 landing = Landing(*container);
  // One icon stands for one gem: a reward of 12 makes twelve flights that add 1 each.
  for (int i = 0; i < reward; ++i) SpawnGem(*container, landing);
}

void mysteryBox::SpawnLabel() {
  GameObject* container = parent.get();
  GameObject* prefab = amountPrefab.get();
  if (!prefab || !container) return;
  GameObject* label = CopyUnder(*prefab, kSpawnPoint, *container);
  if (!label) return;
  Label* text = label->GetComponentInChildren<Label>(true);
  if (text) text->SetText("+" + std::to_string(reward));
  Transform& t = label->transform();
  Ref<GameObject> self = label;
  Sequence rise = Tweens::NewSequence(label);
  // The steps run in turn: one second of rising, then one second of fading. Without a text there
  // is no fade, and the label is destroyed once it has risen.
  rise.Append(Tweens::MoveLocalY(t, t.localPosition().y + kLabelRise, kLabelRiseSeconds));
  if (text) rise.Append(Tweens::FadeTo(*text, 0.0f, kLabelFadeSeconds));
  rise.OnComplete([self] {
    if (GameObject* go = self.get()) Destroy(go);
  });
}

void mysteryBox::SpawnGem(GameObject& container, Vector3 landing) {
  GameObject* icon = CopyUnder(*gemPrefab.get(), transform().position(), container);
  if (!icon) return;
  Transform& t = icon->transform();
  const Vector3 at = t.localPosition();
  // Each icon draws its own offset and durations, which spreads the gems out and lets them land at
  // different times.
  const float dx = Random::Range(-kBurstSpread, kBurstSpread);
  const float dy = Random::Range(-kBurstSpread, kBurstSpread);
  const Vector3 burst(at.x + dx, at.y + dy, 0);
  Ref<GameObject> self = icon;
  Ref<gameManager> gm = gameManagerScript;
  Sequence flight = Tweens::NewSequence(icon);
  flight.Append(Tweens::MoveLocal(t, burst, Random::Range(kBurstMin, kBurstMax)).SetEase(Ease::OutBack));
  flight.Append(Tweens::MoveLocal(t, landing, Random::Range(kFlightMin, kFlightMax)).SetEase(Ease::Linear));
  // The gem is credited only when the flight completes. The controller and the icon are looked up
  // separately, so the icon is removed even if the controller is gone.
  flight.OnComplete([self, gm] {
    if (gameManager* m = gm.get()) m->addGem(1);
    if (GameObject* go = self.get()) Destroy(go);
  });
}

Vector3 mysteryBox::Landing(const GameObject& container) const {
  // UI positions are anchored, so the counter's place is read from the last layout (the
  // engine's world position of a rect is not where it is drawn). Straight up off the
  // screen when either is not laid out.
  Vector3 fallback = kSpawnPoint + Vector3(0, 1400, 0);
  const auto* from = container.GetComponent<RectTransform>();
  const GameObject* target = destinationT.get();
  const auto* to = target ? target->GetComponent<RectTransform>() : nullptr;
  if (!from || !to || !from->canvas() || !to->canvas()) {
    // A target without a RectTransform is an ordinary scene object, so its world position can be
    // converted directly. A missing target or a rect without a canvas takes the fallback.
    if (target && !to) return container.transform().InverseTransformPoint(target->transform().position());
    return fallback;
  }
  Vector2 local;
  if (!from->CanvasToLocal(to->canvasBounds().center(), local)) return fallback;
  // A centre-anchored child's position is measured from the container's middle.
  const Vector2 middle = from->rect().center();
  // With the container's middle at (0, -50), a counter found at local (200, 300) becomes (200,
  // 350).
  return Vector3(local.x - middle.x, local.y - middle.y, 0);
}

}  // namespace ss
