#pragma once
// A counter of shown interstitials in the save store, with a marker once the count reaches
// each milestone (10, 20, 30). A single instance that survives scene loads: the first
// copy becomes `instance`; a later copy removes its own object. Nothing in the game calls
// trackInterstitial; a control or an outside callback may.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class customTenjin : public Component {
  SS_COMPONENT(customTenjin)
 public:
  static inline Ref<customTenjin> instance;
  static constexpr const char* kCountKey = "interstitialCount";
  // The marker of milestone m is kMarkerKey + "?tag=" + m, holding "done".
  static constexpr const char* kMarkerKey = "interstitialcount";

  std::string appID;  // scene value, not read by the game

  void trackInterstitial();
  void StartTenjin() {}

  static std::string MarkerKey(int milestone);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ss
