/*
 * Builds three clips in code and adds them to the Animator on the same object. Start makes an idle
 * and two reaches that share their lean, arm and hand keys and differ in how the figure moves and
 * in the other arm. Parts are addressed by their path from PathBelow, and a part left null gets no
 * keys. reaching() later recognises a reach by the current clip's name.
 */
#include "content/CustomerReaction.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"

namespace ss {

namespace {

// The path of `target` below `root` ("armReach/hand"); "" for the root itself.
std::string PathBelow(const GameObject* root, const GameObject* target) {
  std::string path;
  // Names are prepended while climbing; a target outside root climbs to the top and yields its
  // whole path from there.
  for (const GameObject* o = target; o && o != root; o = o->parentObject())
    path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

}  // namespace

bool CustomerReaction::reaching() const {
  const auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator) return false;
  const std::string& clip = animator->currentClip();
  return clip == "pickup" || clip == "pickupwow";
}

void CustomerReaction::Start() {
  auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator || clipsAdded_) return;
  clipsAdded_ = true;
  const GameObject* root = gameObject();
  // Position keys hold full local positions, so each is worked out from where the figure stands
  // now.
  const Vector3 rest = transform().localPosition();
  constexpr float t = kReachSeconds;

  auto idle = std::make_shared<AnimationClip>("idle", 2.6f, true);
  if (GameObject* b = body.get()) {
    const std::string path = PathBelow(root, b);
    // The first and last keys are equal, so a repeat shows no jump.
    idle->Key(path, ClipProperty::Scale, 0, Vector3::one(), Ease::InOutSine)
        .Key(path, ClipProperty::Scale, 1.3f, Vector3(1.03f, 0.97f, 1.03f), Ease::InOutSine)
        .Key(path, ClipProperty::Scale, 2.6f, Vector3::one());
  }

  for (bool wow : {false, true}) {
    // The reach, then the arm brings the ice cream in front of the chest.
    auto clip = std::make_shared<AnimationClip>(wow ? "pickupwow" : "pickup", kHoldsAt);
    clip->Key("", ClipProperty::Rotation, 0, Vector3::zero(), Ease::OutBack)
        .Key("", ClipProperty::Rotation, t, Vector3(0, 0, lean));
    const float reachX = rest.x - 0.6f;
    if (!wow) {
      clip->Key("", ClipProperty::Position, 0, rest, Ease::OutQuad).Key("", ClipProperty::Position, t,
                                                                        Vector3(reachX, rest.y, rest.z));
    } else {
      // Two hops of joy while leaning in.
      const float ys[] = {0, 1.4f, 0, 0.7f, 0};
      // Keys fall at 0, 0.15, 0.3, 0.45 and 0.6 s. The sideways move ends at t = 0.55, so its
      // share is clamped: 0.27 at 0.15 s, 1 at 0.6 s.
      for (int k = 0; k < 5; ++k) {
        const float at = 0.15f * static_cast<float>(k);
        const float x = rest.x + (reachX - rest.x) * std::min(1.0f, at / t);
        // Odd keys are the tops of hops: falling speeds up, rising slows down.
        clip->Key("", ClipProperty::Position, at, Vector3(x, rest.y + ys[k], rest.z), k % 2 ? Ease::InQuad : Ease::OutQuad);
      }
    }
    if (GameObject* arm = reachArm.get()) {
      const std::string path = PathBelow(root, arm);
      clip->Key(path, ClipProperty::Rotation, 0, Vector3::zero(), Ease::OutBack)
          .Key(path, ClipProperty::Rotation, t, reachAngles, Ease::InOutSine)
          .Key(path, ClipProperty::Rotation, kHoldsAt, holdAngles);
    }
    if (GameObject* h = hand.get()) {
      // The hand closes round the cone.
      const std::string path = PathBelow(root, h);
      // The squeeze multiplies the hand's own size, from 0.4 to 0.5 s, ending just before the arm
      // is fully out at 0.55.
      const Vector3 size = h->transform().localScale();
      clip->Key(path, ClipProperty::Scale, kHandClosesAt - 0.1f, size, Ease::OutQuad)
          .Key(path, ClipProperty::Scale, kHandClosesAt, Vector3(size.x * 0.82f, size.y * 1.1f, size.z * 0.82f));
    }
    if (wow)
      if (GameObject* arm = otherArm.get()) {
        const std::string path = PathBelow(root, arm);
        clip->Key(path, ClipProperty::Rotation, 0, Vector3::zero(), Ease::OutBack)
            .Key(path, ClipProperty::Rotation, t, cheerAngles);
      }
    // Where the cone changes hands; the pickup binds its callback to this name.
    clip->Event(kHandClosesAt, "pickup");
    animator->AddClip(std::move(clip));
  }
  animator->AddClip(std::move(idle));
}

}  // namespace ss
