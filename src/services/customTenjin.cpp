/*
 * Keeps the interstitial count in the save store, so it carries on between runs. Each
 * trackInterstitial call reads the count, adds one, marks a milestone if one is reached and writes
 * the count back.
 */
#include "services/customTenjin.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"

namespace ss {

std::string customTenjin::MarkerKey(int milestone) {
  // Milestone 20 gives "interstitialcount?tag=20", whose lower-case c keeps it apart from
  // kCountKey.
  return std::string(kMarkerKey) + std::string(SaveStore::kTagSeparator) + std::to_string(milestone);
}

void customTenjin::Awake() {
  if (customTenjin* live = instance.get(); live && live != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void customTenjin::OnDestroy() {
  // The copy destroyed in Awake never became the instance, so the reference stays.
  if (instance.get() == this) instance.reset();
}

void customTenjin::trackInterstitial() {
  SaveStore& store = SaveStore::Default();
  if (!store.Exists(kCountKey)) {
    store.SaveInt(kCountKey, 1);
    return;
  }
  // A stored count that yields no integer is taken as 0, so this call saves 1.
  const std::int32_t stored = store.LoadInt(kCountKey).value_or(0);
  // An edited count at the top of the range stays there rather than overflowing.
  if (stored == std::numeric_limits<std::int32_t>::max()) {
    Log::Error(std::string("save store: \"") + kCountKey + "\" is at its largest; it is not counted further");
    return;
  }
  const std::int32_t count = stored + 1;
  if (count >= 10) {
    // Only the highest milestone reached is looked at.
    const int milestone = count >= 30 ? 30 : count >= 20 ? 20 : 10;
    const std::string marker = MarkerKey(milestone);
    // Counts 20 to 29 all pick milestone 20, and the existence check means its marker is written
    // once.
    if (!store.Exists(marker)) store.SaveString(marker, "done");
  }
  store.SaveInt(kCountKey, count);
}

}  // namespace ss
