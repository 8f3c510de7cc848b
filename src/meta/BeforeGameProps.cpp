/*
 * Runs the offer of a lent cone from pause to resume. Opening it stores the picked id in the
 * controller's propConeId, and the rewarded video's callback reads that id when the answer
 * arrives. Accepting after a successful video and declining both end in Hide, which sets the time
 * scale back to 1.
 */
#include "meta/BeforeGameProps.h"

#include <string>

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "meta/shopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

// An id can be -1, so the sign is tested before the cast to size_t; a bad id gives null.
GameObject* At(const std::vector<Ref<GameObject>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

void BeforeGameProps::ShowPropPanel() {
  gameManager* gm = gm_.get();
  shopManager* picker = shop.get();
  if (!gm || !picker) return;
  if (!gm->ports.publisher->IsReady(kVideo) || !OfferLevel(gm->level)) return;
  GameObject* picture = nullptr;
  gm->propConeId = picker->GetTempLockEpicCone(picture);
  // With no cone to lend, this leaves before the pour is stopped or time is paused.
  if (gm->propConeId == -1) return;
  if (CreamDispenser* dispenser = gm->dispenerScript.get()) dispenser->DisPouring();
  GameObject* panel = gm->beforeGamePropPanel.get();
  if (panel) {
    if (showPanel)
      showPanel(panel);
    else
      panel->SetActive(true);
  }
  if (picture) {
    GameObject* contain = gm->propContain.get();
    // A picture from an earlier offer of this load makes way for the new one.
    if (contain)
      while (contain->transform().childCount() > 0) {
        GameObject& old = contain->transform().GetChild(0)->gameObject();
        // Detaching lowers childCount at once, so the loop ends even if Destroy takes effect
        // later.
        old.transform().SetParent(nullptr, false);
        Destroy(&old);
      }
    picture->transform().SetParent(contain ? &contain->transform() : nullptr, false);
    picture->transform().SetLocalPosition(Vector3::zero());
    picture->transform().SetLocalScale(Vector3(kPictureScale, kPictureScale, kPictureScale));
    picture->SetActive(true);
  }
  Time::SetTimeScale(0);
}

void BeforeGameProps::UseGameProp() {
  gameManager* gm = gm_.get();
  if (!gm) return;
  // The answer may come after this level is gone: it holds only weak handles and a copy
  // of the hiding hook.
  Ref<gameManager> weak = gm;
  gm->ports.ads->OpenRewarded(kVideo, [weak, hide = hidePanel](bool success) {
    gameManager* m = weak.get();
    if (!success || !m) return;
    GameObject* equipped = At(m->cones, m->coneID);
    GameObject* lent = At(m->cones, m->propConeId);
    GameObject* prefab = At(m->conePrefabs, m->propConeId);
    // A missing cone costs only the display: Hide below still runs and the game resumes.
    if (!lent) {
      Log::Error("props: cone " + std::to_string(m->propConeId) + " is not on the counter; the loan is not shown");
    } else {
      // Hiding comes first, so if both ids name the same cone it ends up shown.
      if (equipped) equipped->SetActive(false);
      lent->SetActive(true);
      if (prefab) {
        const Transform& at = lent->transform();
        // The copy stands 200 lower along x: a lent cone at x = 3 gets its copy at x = -197.
        GameObject* copy = Instantiate(prefab, at.position() - Vector3(kStudioOffsetX, 0, 0), at.rotation());
        if (copy) copy->SetActive(true);  // templates are kept inactive
      }
    }
    Hide(*m, hide);
  });
}

void BeforeGameProps::ExitGameProp() {
  if (gameManager* gm = gm_.get()) Hide(*gm, hidePanel);
}

// Static, with the hook passed in, so the video's callback needs no BeforeGameProps object.
void BeforeGameProps::Hide(gameManager& gm, const std::function<void(GameObject*)>& hide) {
  if (GameObject* panel = gm.beforeGamePropPanel.get()) {
    if (hide)
      hide(panel);
    else
      panel->SetActive(false);
  }
  Time::SetTimeScale(1);
}

}  // namespace ss
