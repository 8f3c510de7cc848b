// The controller's two hand-overs at the end of a level: the mystery box's open button
// (and the doubled prize's video) and the customer taking the finished ice cream.
#include <vector>

#include "core/CreamDispenser.h"
#include "core/GemFountain.h"
#include "core/cone.h"
#include "core/gameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "skin/CreamSkin.h"

namespace ss {
namespace {

// How far the held cone slides sideways into the hand, before its own correction.
constexpr float kHoldSlide = 10.5f;
constexpr float kHoldSlideSeconds = 0.15f;

// The dispenser's first two children are its tap and its strand root; the cream skins
// follow (see CreamRenderer).
constexpr int kFirstSkinChild = 2;

}  // namespace

void gameManager::playMysteryBoxAnimation() {
  if (GameObject* box = mysteryBoxT.get()) {
    auto* animator = box->GetComponent<Animator>();
    if (animator && animator->enabled()) {
      if (auto* fountain = box->GetComponent<GemFountain>()) fountain->spawnGems();
    } else if (animator) {
      animator->SetEnabled(true);  // the open clip pays the first fountain when the lid flies
    }
  }
  // The first press opens the box; the doubled prize's video hides its own button.
  if (GameObject* twice = mysteryBoxDoubleBtn.get(); twice && twice->activeSelf()) {
    twice->SetActive(false);
    return;
  }
  if (GameObject* open = mysteryBoxOpenBtn.get()) open->SetActive(false);
}

void gameManager::pickup() {
  GameObject* hand = GameObject::FindWithTag("hand");
  if (!hand) {
    Log::Warning("gameManager.pickup: no active object tagged \"hand\"; the cone stays on the counter");
    return;
  }
  GameObject* held = nullptr;
  for (const Ref<GameObject>& c : cones)
    if (GameObject* shown = c.get(); shown && shown->activeSelf()) {
      shown->transform().SetParent(&hand->transform(), true);
      held = shown;
    }
  if (!held) return;

  if (CreamDispenser* dispenser = dispenerScript.get()) {
    // Collected first: moving a child changes the list being read.
    Transform& root = dispenser->transform();
    std::vector<Ref<GameObject>> skins;
    for (int i = kFirstSkinChild; i < root.childCount(); ++i) skins.emplace_back(&root.GetChild(i)->gameObject());
    for (const Ref<GameObject>& s : skins) {
      GameObject* skin = s.get();
      if (!skin) continue;
      if (auto* mesh = skin->GetComponent<CreamSkin>()) mesh->SetEnabled(false);  // no more rebuilds
      skin->transform().SetParent(&held->transform(), true);
    }
  }
  if (GameObject* decoration = spawnedDecoration.get()) decoration->transform().SetParent(&held->transform(), true);

  const auto* shape = held->GetComponent<cone>();
  const float offset = shape ? shape->holdingOffset : 0.0f;
  Transform& t = held->transform();
  Tweens::MoveX(t, t.position().x - kHoldSlide + offset, kHoldSlideSeconds);
}

}  // namespace ss
