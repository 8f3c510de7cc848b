#include "services/UmengAnalytics.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/services/Publisher.h"

namespace ss {
namespace {

UmengAnalytics::TimePoint NowUtc() {
  return UmengAnalytics::utcNow ? UmengAnalytics::utcNow() : std::chrono::system_clock::now();
}

// The SDK is outside the game: with none installed the statistics go nowhere.
void Custom(const std::string& name, const std::string& label) {
  if (Publisher* publisher = Publisher::Current()) publisher->CustomEvent(name, label);
}

std::string LevelName(int level) { return "L_" + std::to_string(level); }

}  // namespace

void UmengAnalytics::Awake() {
  if (instance) return;
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void UmengAnalytics::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UmengAnalytics::LevelEnter(int level) {
  Custom(LevelName(level), "关卡" + std::to_string(level));
  if (Publisher* publisher = Publisher::Current()) publisher->LevelStartRecord(LevelName(level));
  LevelStatus("0");
  LevelDurationInit("0");
  dt1 = NowUtc();
}

void UmengAnalytics::LevelStatus(const std::string& status) {
  Custom(kStatusEvent, status);
  if (status == "1") LevelDurationEnd();
}

void UmengAnalytics::LevelDurationInit(const std::string& time) { Custom(kDurationEvent, time); }

void UmengAnalytics::LevelDurationEnd() { Custom(kDurationEvent, MillisecondsText(TimeOff())); }

double UmengAnalytics::TimeOff() {
  dt2 = NowUtc();
  return std::chrono::duration<double, std::milli>(dt2 - dt1).count();
}

std::string UmengAnalytics::MillisecondsText(double ms) {
  // Past this a clock jump, not a level, is being measured (and llround would overflow).
  if (!std::isfinite(ms) || std::fabs(ms) > 1e15) return "0";
  // Written by hand rather than through printf, whose decimal point follows the locale.
  const long long thousandths = std::llround(ms * 1000.0);
  const unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(thousandths));
  std::string text = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
  unsigned long long fraction = magnitude % 1000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, 3 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

}  // namespace ss
