#pragma once
// The level statistics of the publisher SDK: a level's entry (a custom event, the level
// start record, status "0" and duration "0") and its finish (status "1" with the time
// spent since the entry, in real milliseconds). A single instance that survives scene
// loads: the first copy becomes `instance`; a later copy never replaces it.
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ss {

class UmengAnalytics : public Component {
  SS_COMPONENT(UmengAnalytics)
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static inline Ref<UmengAnalytics> instance;
  // The current UTC time (the system clock; tests set their own, and reset it to empty).
  static inline std::function<TimePoint()> utcNow;

  static constexpr const char* kStatusEvent = "um_ plus_game_level_game_status";
  static constexpr const char* kDurationEvent = "um_ plus_game_level_game_duration";

  // When the current level was entered, and when its duration was last measured (UTC).
  TimePoint dt1{}, dt2{};

  void LevelEnter(int level);
  // Status "1" (the level is won) also reports the duration.
  void LevelStatus(const std::string& status);
  void LevelDurationInit(const std::string& time);
  void LevelDurationEnd();
  // Sets dt2 to now and returns dt2 − dt1 in milliseconds, fractions included.
  double TimeOff();

  // Milliseconds as decimal text: a point, at most three decimals, no trailing zeros.
  static std::string MillisecondsText(double ms);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ss
