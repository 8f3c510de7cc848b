#pragma once
// Colours are four floats in [0, 1]; the game compares them as eight-digit RRGGBBAA text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  // "RRGGBBAA", upper case; each channel clamped and rounded to 0..255.
  std::string ToHex() const;
  std::string ToHexRGB() const;
  // Accepts "RRGGBB", "RRGGBBAA", with or without '#'.
  static std::optional<Color> FromHex(std::string_view text);
  // For literals in code: FromHex or magenta when malformed.
  static Color Hex(std::string_view text);
  Color32 ToColor32() const;
  static Color FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

  static Color Lerp(Color a, Color b, float t);
  static void RGBToHSV(Color c, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, float a = 1.0f);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Equal as the game compares colours: same eight-digit text.
bool operator==(Color a, Color b);
inline bool operator!=(Color a, Color b) { return !(a == b); }

}  // namespace ss
