#pragma once
// Small stateless helpers shared by the interface screens: random texts, text-to-number
// conversions that log instead of throwing, day comparisons, time texts, a little maths,
// rich text, list copying and reading a text file from the asset directory.
//
// Native-ad geometry: the block the publisher
// places over the screen, in whole screen pixels (W × H the engine's screen size): nine
// tenths of the width (after dividing by ten in whole pixels) with a 0.56 aspect, centred,
// its bottom edge `ratio` tenths of the height above the bottom.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/store/DateTime.h"

namespace ss {

class CommonTools {
 public:
  static constexpr double kNativeAdAspect = 0.56;
  static constexpr double kNativeAdPosRatio = 1.7;

  // The cached geometry; the zero vector means not computed yet.
  static inline Vector2 nativeSize{0, 0};
  static inline Vector2 nativePos{0, 0};

  // Computed on first use (the position with ratio 1.7), then the cached value.
  static Vector2 NativeAdSize();
  static Vector2 NativeAdPos();
  // (w, h): w = (W div 10) × 9, h = w × 0.56, truncated.
  static Vector2 GetNativeAdSize();
  // ((W − size.x) × 0.5, H − (H div 10) × ratio − size.y), truncated, with the cached size.
  static Vector2 GetNativeAdPos(double ratio);
  // Size x, size y, position x, position y.
  static std::array<int, 4> GetNativeAdPosAndSize();

  // --- random texts ---
  // `length` characters drawn uniformly from `custom` followed by the chosen classes
  // (digits, lower case, upper case, the 32 ASCII punctuation marks). The generator is
  // seeded from the platform's entropy source, never the clock, so two texts made in the
  // same instant differ. An empty alphabet gives empty text and an error line.
  static std::string GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                     std::string_view custom);
  static std::string RandomNumbers(int length) { return GetRandomString(length, true, false, false, false, {}); }
  static std::string RandomString(int length) { return GetRandomString(length, false, true, true, false, {}); }
  // True when a draw of 1..99 from the engine's generator is below `probability`.
  static bool RandomProbability(int probability);
  // The seed GetRandomString uses: four entropy bytes, little-endian, as a signed int.
  static std::int32_t EntropySeed();

  // --- conversions: bad text logs an error and gives 0 ---
  static int StringConverInt(std::string_view str);
  static float StringConverFloat(std::string_view str);
  // True exactly for "true" in any case.
  static bool StringConverBool(std::string_view str);
  // The member whose name matches `str` ignoring case; none (and an error line) otherwise.
  template <typename T>
  static std::optional<T> StringConvertEnum(std::string_view str, std::span<const std::pair<std::string_view, T>> names);
  // The pieces between `sign`s as integers; none with a warning when there is no `sign`,
  // none with an error naming the first piece that is not an integer.
  static std::optional<std::vector<int>> SplitIntBySign(std::string_view str, char sign);

  static Vector2 Vector2X(Vector2 v, float x) { return {x, v.y}; }
  static Vector2 Vector2Y(Vector2 v, float y) { return {v.x, y}; }
  static Vector3 Vector3X(Vector3 v, float x) { return {x, v.y, v.z}; }
  static Vector3 Vector3Y(Vector3 v, float y) { return {v.x, y, v.z}; }
  static Vector3 Vector3Z(Vector3 v, float z) { return {v.x, v.y, z}; }

  // --- days and times ---
  static bool IsSameDay(DateTime time1, DateTime time2);
  // A full 24 hours have passed (a change of calendar day alone is not enough; a clock set
  // back never counts).
  static bool IsNewDay(DateTime before, DateTime after);
  static double InverseHours(DateTime before, DateTime after);
  // "mm:ss", or "hh:mm:ss" with `hasHour` (hours at least two digits). Negative and
  // non-finite seconds show as zero.
  static std::string FloatToTimeFormat(double seconds, bool hasHour);

  // --- maths ---
  // The constant acceleration from `initSpeed` to `lastSpeed` over the distance `dis`.
  static float GetAcceleratedSpeed(float initSpeed, float lastSpeed, float dis);
  // The point at `t` (clamped to 0..1) on the quadratic curve p0, p1, p2.
  static Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);

  // --- text and logging ---
  // "<color=RRGGBB>str</color>"
  static std::string ShowColorStr(std::string_view str, Color color);
  // "======> Radevur " + log; the colour is for consoles that would show it.
  static void Log(std::string_view log, Color color = Color::white());
  static void CLog(std::string_view /*target*/, std::string_view /*key*/) {}
  // When `t` is null: the error "<type> <msg> is null".
  template <typename T>
  static void ShowNullRefErrorLogs(const T* t, std::string_view msg) {
    if (!t) NullRefError(TypeName<T>(), msg);
  }

  template <typename T>
  static std::vector<T> CopyList(const std::vector<T>& oriList) {
    return oriList;
  }

  // A text file of the asset directory, by a path relative to it; empty text (and an
  // error line) when it cannot be read or when the path would leave the directory.
  static std::string GetStrFromStreamAsset(std::string_view path);
  // The check GetStrFromStreamAsset makes: relative, no "..", no empty piece.
  static bool IsInsideAssets(std::string_view path);

 private:
  static void NullRefError(std::string_view type, std::string_view msg);
  static void EnumError(std::string_view str);
  template <typename T>
  static std::string_view TypeName() {
    // "... [with T = name; ...]" in the compilers this builds with.
    std::string_view f = __PRETTY_FUNCTION__;
    std::size_t start = f.find("T = ");
    if (start == std::string_view::npos) return "?";
    start += 4;
    std::size_t end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
  }
};

template <typename T>
std::optional<T> CommonTools::StringConvertEnum(std::string_view str,
                                                std::span<const std::pair<std::string_view, T>> names) {
  for (const auto& [name, value] : names) {
    if (name.size() != str.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
      same = lower(name[i]) == lower(str[i]);
    }
    if (same) return value;
  }
  EnumError(str);
  return std::nullopt;
}

}  // namespace ss
