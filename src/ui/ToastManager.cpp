/*
 * Makes a toast under the anchor, puts it at the front of the list and moves the whole stack. A
 * toast leaves the list through the callback it is given here.
 */
#include "ui/ToastManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "ui/ToastHandler.h"

namespace ss {

void ToastManager::Awake() { Instance = this; }

void ToastManager::CreatToast(const std::string& str) {
  GameObject* prefab = ToastPrefab.get();
  GameObject* anchor = Parent.get();
  if (!prefab || !anchor) {
    Log::Error("ToastManager: no ToastPrefab or no Parent in the scene; the toast \"" + str + "\" is not shown");
    return;
  }
  Transform& at = anchor->transform();
  GameObject* toast = Instantiate(prefab, at.position(), at.rotation(), &at);
  ToastHandler* handler = toast ? toast->GetComponent<ToastHandler>() : nullptr;
  if (!handler) {
    Log::Error("ToastManager.ToastPrefab: the template carries no ToastHandler; the toast \"" + str +
               "\" is not shown");
    if (toast) Destroy(toast);
    return;
  }
  // Listed before InitToast, because a toast with no background runs its callback at once, and
  // that callback must find the entry to erase.
  ToastList.insert(ToastList.begin(), Ref<ToastHandler>(handler));
  Ref<ToastManager> self = this;
  Ref<ToastHandler> mine = handler;
  handler->InitToast(str, [self, mine] {
    if (ToastManager* manager = self.get()) std::erase(manager->ToastList, mine);
  });
  Timer = 0;
  ToastMove(kStackMove);
}

void ToastManager::ToastMove(float speed) {
  // With three toasts, the newest goes to 1 and the oldest to 3 of its own background heights.
  for (std::size_t i = 0; i < ToastList.size(); ++i)
    if (ToastHandler* toast = ToastList[i].get()) toast->Move(speed, static_cast<int>(i) + 1);
}

}  // namespace ss
