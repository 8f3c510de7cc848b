/*
 * Turns plain values into other plain values for the screens: ad geometry, random texts, parsed
 * numbers, times and asset texts. The shared state is the cached ad size and position. The
 * position is computed from the size, so asking for it first fills both, and a non-zero value is
 * kept even if the screen size changes later. Number texts go through ParseNumber, which answers
 * bad text with nullopt; its callers turn that into a log line and their own fallback.
 */
#include "ui/CommonTools.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The printable ASCII characters that are neither letters, digits nor the space, in code order.
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
static_assert(kPunctuation.size() == 32);

// Number texts as the game's data writes them: blanks around the number and a leading '+'
// are accepted, anything else after the number is not.
std::string_view Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  // from_chars takes no leading '+', so "+5" becomes "5". In "+-5" the plus stays, which makes the
  // parse fail instead of reading -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

template <typename N>
std::optional<N> ParseNumber(std::string_view str) {
  std::string_view s = Trimmed(str);
  if (s.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<N>) {
    // The browser build's standard library has no floating-point from_chars, so every
    // build reads reals with strtod (the game keeps the "C" locale), refusing the hex
    // forms from_chars would not take and values beyond the type's range.
    if (s.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(s);
    char* end = nullptr;
    // strtod sets errno on failure but does not clear it on success, so a leftover ERANGE would
    // reject a good number.
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    // ERANGE was judged for double, so a narrower type needs its own limit: 1e39 is a valid double
    // but above float's maximum of about 3.4e38. A written "inf" is let through and stays
    // infinite.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<N>::max())) return std::nullopt;
    return static_cast<N>(d);
  } else {
    N value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: "3000000000" overflows int and sets `ec`, while "12.5" parses as 12
    // and stops at the point.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
  }
}

bool Unset(Vector2 v) { return v.x == 0 && v.y == 0; }

// Truncates toward zero, as the whole-pixel geometry asks.
float Whole(double v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

Vector2 CommonTools::NativeAdSize() {
  if (Unset(nativeSize)) nativeSize = GetNativeAdSize();
  return nativeSize;
}

Vector2 CommonTools::NativeAdPos() {
  if (Unset(nativePos)) nativePos = GetNativeAdPos(kNativeAdPosRatio);
  return nativePos;
}

Vector2 CommonTools::GetNativeAdSize() {
  // Dividing first drops the last digit of the width: 1080 and 1085 both give 972. The height is
  // then 972 × 0.56 = 544.32, cut to 544.
  const int w = Engine::Get().screenWidth / 10 * 9;
  return {static_cast<float>(w), Whole(static_cast<double>(w) * kNativeAdAspect)};
}

Vector2 CommonTools::GetNativeAdPos(double ratio) {
  const Engine& engine = Engine::Get();
  const Vector2 size = NativeAdSize();
  const double x = (engine.screenWidth - static_cast<double>(size.x)) * 0.5;
  // This is the block's top edge, measured down from the top. For a height of 1920, ratio 1.7 and
  // a block 544 high: 1920 − 192 × 1.7 − 544 = 1049.6, cut to 1049.
  const double y = engine.screenHeight - static_cast<double>(engine.screenHeight / 10) * ratio -
                   static_cast<double>(size.y);
  return {Whole(x), Whole(y)};
}

std::array<int, 4> CommonTools::GetNativeAdPosAndSize() {
  const Vector2 size = NativeAdSize();
  const Vector2 pos = NativeAdPos();
  return {static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(pos.x), static_cast<int>(pos.y)};
}

std::int32_t CommonTools::EntropySeed() {
  // std::random_device reads the platform's entropy (getrandom / the browser's crypto).
  std::random_device entropy;
  const std::uint32_t word = entropy();
  const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                  static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
  const std::uint32_t le = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  // Words from 2^31 up come out negative; GetRandomString casts back to unsigned before seeding,
  // so no bits are lost.
  return static_cast<std::int32_t>(le);
}

std::string CommonTools::GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                         std::string_view custom) {
  // Duplicates are kept, so a character that is both in `custom` and in a chosen class is drawn
  // twice as often.
  std::string alphabet(custom);
  if (useNum) alphabet += kDigits;
  if (useLow) alphabet += kLower;
  if (useUpp) alphabet += kUpper;
  if (useSpe) alphabet += kPunctuation;
  if (length <= 0) return {};
  if (alphabet.empty()) {
    ss::Log::Error("GetRandomString: no characters to draw from (no custom characters and no class chosen)");
    return {};
  }
  std::mt19937 generator(static_cast<std::uint32_t>(EntropySeed()));
  // Both bounds are inclusive, hence the − 1. With an empty alphabet it would wrap to a huge
  // index, so that case must return earlier.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) out += alphabet[pick(generator)];
  return out;
}

// With 50, the draws 1 to 49 succeed, 49 out of 99. A value of 1 or less never succeeds, and 100
// or more always does.
bool CommonTools::RandomProbability(int probability) { return Random::Range(1, 100) < probability; }

int CommonTools::StringConverInt(std::string_view str) {
  if (auto v = ParseNumber<int>(str)) return *v;
  ss::Log::Error("string can't convert to int");
  return 0;
}

float CommonTools::StringConverFloat(std::string_view str) {
  if (auto v = ParseNumber<float>(str)) return *v;
  ss::Log::Error("string can't convert to float");
  return 0;
}

bool CommonTools::StringConverBool(std::string_view str) {
  constexpr std::string_view kTrue = "true";
  // Blanks are not trimmed, unlike in the number conversions, so " true" is false.
  if (str.size() != kTrue.size()) return false;
  for (std::size_t i = 0; i < str.size(); ++i) {
    char c = str[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTrue[i]) return false;
  }
  return true;
}

void CommonTools::EnumError(std::string_view str) {
  ss::Log::Error("\"" + std::string(str) + "\" is not a member of the enumeration");
}

std::optional<std::vector<int>> CommonTools::SplitIntBySign(std::string_view str, char sign) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = str.find(sign, start);
    // Empty pieces are kept: "1,,2" split at ',' gives three, and the empty one fails to parse
    // below, so the whole call returns nullopt. A trailing sign has the same effect.
    pieces.push_back(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  // A single piece means the sign never occurred, so even a lone valid number such as "5" is
  // refused.
  if (pieces.size() < 2) {
    ss::Log::Warning("check the sign");
    return std::nullopt;
  }
  std::vector<int> out;
  out.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    auto v = ParseNumber<int>(piece);
    if (!v) {
      ss::Log::Error(std::string(piece) + "can't parse to int");
      return std::nullopt;
    }
    out.push_back(*v);
  }
  return out;
}

bool CommonTools::IsSameDay(DateTime time1, DateTime time2) {
  // At −1 ms the quotient is 0 and the remainder −1, giving day −1; without the step down, the
  // days on either side of the epoch would count as one.
  auto day = [](DateTime t) {
    std::int64_t d = t.localMs / DateTime::kMsPerDay;
    if (t.localMs % DateTime::kMsPerDay < 0) --d;  // before 1970: floor, not toward zero
    return d;
  };
  return day(time1) == day(time2);
}

bool CommonTools::IsNewDay(DateTime before, DateTime after) { return after.WholeDaysSince(before) > 0; }

double CommonTools::InverseHours(DateTime before, DateTime after) {
  return static_cast<double>(after.localMs - before.localMs) / static_cast<double>(DateTime::kMsPerHour);
}

std::string CommonTools::FloatToTimeFormat(double seconds, bool hasHour) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Beyond this the hour count no longer fits the text's integer.
  seconds = std::min(seconds, 3600.0 * 1e9);
  // For 3725.9 seconds: ss is 5, mm is 125.9 / 60 floored to 2, and hh is 1, giving "01:02:05".
  // Without `hasHour` the hour is dropped, not added to the minutes, giving "02:05".
  const auto ss = static_cast<long long>(std::fmod(seconds, 60.0));
  const auto mm = static_cast<long long>(std::floor(std::fmod(seconds, 3600.0) / 60.0));
  const auto hh = static_cast<long long>(std::floor(seconds / 3600.0));
  char buf[48];
  if (hasHour)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hh, mm, ss);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", mm, ss);
  return buf;
}

float CommonTools::GetAcceleratedSpeed(float initSpeed, float lastSpeed, float dis) {
  // Solves v² = u² + 2ad for a: from 0 to 10 over a distance of 25 gives 100 / 50 = 2. `dis` must
  // not be zero.
  return (lastSpeed * lastSpeed - initSpeed * initSpeed) / (2 * dis);
}

Vector3 CommonTools::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  // Lerps along both sides, then between the two results. At t = 0.5 that is p0 / 4 + p1 / 2 + p2
  // / 4, so p1 pulls the curve without generally lying on it.
  return Vector3::Lerp(Vector3::Lerp(p0, p1, t), Vector3::Lerp(p1, p2, t), t);
}

std::string CommonTools::ShowColorStr(std::string_view str, Color color) {
  return "<color=" + color.ToHexRGB() + ">" + std::string(str) + "</color>";
}

void CommonTools::Log(std::string_view log, Color) { ss::Log::Info("======> Radevur " + std::string(log)); }

void CommonTools::NullRefError(std::string_view type, std::string_view msg) {
  ss::Log::Error(std::string(type) + " " + std::string(msg) + " is null");
}

bool CommonTools::IsInsideAssets(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  // A zero byte would end the path early once it is used as a C string. A backslash separates
  // directories on Windows, where the split at '/' below would miss a ".." next to it.
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = path.find('/', start);
    std::string_view piece = path.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    // Pieces are compared whole, so "a..b/c" passes, while "a/../b", "a//b" and the trailing slash
    // of "a/" are refused.
    if (piece.empty() || piece == "..") return false;
    if (at == std::string_view::npos) return true;
    start = at + 1;
  }
}

std::string CommonTools::GetStrFromStreamAsset(std::string_view path) {
  if (!IsInsideAssets(path)) {
    ss::Log::Error("GetStrFromStreamAsset: \"" + std::string(path) +
                   "\" is refused: only a relative path inside the asset directory is read");
    return {};
  }
  if (auto text = Files::ReadAssetText(std::string(path))) return *text;
  // Refusal and a failed read both give empty text; only the log line tells them apart.
  ss::Log::Error("GetStrFromStreamAsset: cannot read \"" + Files::AssetPath(std::string(path)) + "\"");
  return {};
}

}  // namespace ss
