/*
 * Creates the window host on demand and keeps at most one claimed in inst_. inst() loads and wakes
 * a copy, Awake claims the slot, and init wires and hides the windows once. Showing and closing
 * then go through the host, so the mini video follows.
 */
#include "redenvelope/HongbaoUIs.h"

#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

namespace ss::HongbaoStarter {

HongbaoUIs* HongbaoUIs::inst() {
  if (!inst_.get()) {
    const GameObject* original = Resources::Load(kTemplate);
    if (!original) {
      Log::Error(std::string("red envelope: the template \"") + kTemplate + "\" is missing; no window can open");
      return nullptr;
    }
    GameObject* copy = Instantiate(original);
    copy->SetActive(true);  // wakes the copy: Awake claims inst_
  }
  // Read back from inst_, which Awake filled during SetActive.
  HongbaoUIs* host = inst_.get();
  if (host) host->init();
  return host;
}

void HongbaoUIs::init() {
  if (inited) return;
  // Set before the loop, so a call coming back through inst() does not wire the buttons twice.
  inited = true;
  if (!canvas.get()) canvas = gameObject()->GetComponent<Canvas>();
  for (Ref<HongbaoUI>& ui : uis) {
    if (HongbaoUI* win = ui.get()) {
      win->Wire();
      win->Hide(true);
    }
  }
}

void HongbaoUIs::HideAll() {
  for (Ref<HongbaoUI>& ui : uis)
    if (HongbaoUI* win = ui.get(); win && win->gameObject()->activeInHierarchy()) win->Hide(true);
}

bool HongbaoUIs::isShowingAny() const {
  for (const Ref<HongbaoUI>& ui : uis)
    if (HongbaoUI* win = ui.get(); win && win->gameObject()->activeInHierarchy()) return true;
  return false;
}

// While the canvas is off, windows under it are not active in the hierarchy, so isShowingAny() is
// false and HideAll() passes them over.
void HongbaoUIs::SetVisible(bool vis) {
  if (Canvas* c = canvas.get()) c->gameObject()->SetActive(vis);
}

void HongbaoUIs::Awake() {
  init();
  if (HongbaoUIs* live = inst_.get(); live && live != this) {
    Destroy(gameObject());
    return;
  }
  inst_ = this;
}

void HongbaoUIs::Start() {
  if (Canvas* c = canvas.get()) c->sortingOrder = kCanvasOrder;
}

// A duplicate being destroyed must not clear the live host's slot.
void HongbaoUIs::OnDestroy() {
  if (inst_.get() == this) inst_.reset();
}

void HongbaoUIs::HideMiniVideo() {
  if (gameManager* gm = gameManager::Instance.get()) gm->HideMiniVideo();
}

void HongbaoUIs::ShowMiniVideo() {
  // Only where the video belongs (the home screen, no panel over it).
  if (gameManager* gm = gameManager::Instance.get(); gm && gm->CheckShowMiniVideo()) gm->ShowMiniVideo();
}

}  // namespace ss::HongbaoStarter
