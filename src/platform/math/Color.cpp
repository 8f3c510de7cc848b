/*
 * Converts float colours to and from bytes, hex text and HSV, and blends them. ToColor32 is the
 * one place where floats are clamped and rounded, so ToHex, ToHexRGB and equality all agree.
 * Parsing runs through FromHex, which Hex wraps with a magenta fallback.
 */
#include "platform/math/Color.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace ss {

static std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(v) * 255.0f)); }

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::string Color::ToHex() const {
  Color32 c = ToColor32();
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

std::string Color::ToHexRGB() const { return ToHex().substr(0, 6); }

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8800" ends as 255, 136, 0, 255.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return FromColor32({bytes[0], bytes[1], bytes[2], bytes[3]});
}

Color Color::Hex(std::string_view text) { return FromHex(text).value_or(Color(1, 0, 1, 1)); }

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::fmax(c.r, std::fmax(c.g, c.b));
  float mn = std::fmin(c.r, std::fmin(c.g, c.b));
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  // Each branch places the hue, in sixths of a turn, around the dominant channel. For (1, 0.5, 0)
  // this is 0.5, then 0.5 / 6 = 0.083. Red with more blue than green comes out negative and is
  // wrapped up by one turn below.
  if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
  else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
  else h = (c.r - c.g) / d + 4.0f;
  h /= 6.0f;
  if (h < 0) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, float a) {
  // Keeps the fraction only, so 1.25 and -0.75 both mean 0.25.
  h = h - std::floor(h);
  float c = v * s;
  float hp = h * 6.0f;
  float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  // Lifts all channels equally so that the largest equals v.
  float m = v - c;
  return {r + m, g + m, b + m, a};
}

bool operator==(Color a, Color b) {
  Color32 x = a.ToColor32(), y = b.ToColor32();
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace ss
