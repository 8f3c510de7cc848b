#include "content/ConePattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace ss {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

float Frac(float x) { return x - std::floor(x); }
// Distance to the nearest whole number, 0 to 0.5.
float ToWhole(float x) { return std::fabs(x - std::round(x)); }
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
int Mod(int a, int n) { return n > 0 ? ((a % n) + n) % n : 0; }

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                    static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
float Rand(int x, int y, std::uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / 16777216.0f; }

// Value noise on a lattice that wraps every `period` cells in x, so it closes around the wall.
float Noise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) { return Rand(Mod(i, period), j, seed); };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
float Fbm(float u, float v, int period, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < 4; ++o) {
    const int p = period << o;
    sum += amp * Noise(u * static_cast<float>(p), v * static_cast<float>(p) * 0.5f, p, seed + static_cast<std::uint32_t>(o));
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// One texel of a pattern: how much of it is mark (0 base … 1 mark), which mark colour,
// and a shade on the base (the baked hollows of a waffle's cells).
struct Mark {
  float amount = 0;
  int colour = -1;  // an index into the extra colours; −1 the pattern colour
  float shade = 1;
};

// Lines where `x` crosses a whole number, `width` either side, with a soft edge.
float Ridge(float distance, float width) { return 1 - Smooth(width, width + 0.05f, distance); }

// A cell of a scattered pattern: its centre (jittered) and a random number of its own.
struct Cell {
  float dx, dy;  // texel's offset from the centre, in cell units
  float r;       // the cell's random number
  int ix, iy;
};
Cell ScatterCell(float x, float y, int period, std::uint32_t seed, float jitter) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const int wx = Mod(ix, period);
  const float cx = 0.5f + (Rand(wx, iy, seed) - 0.5f) * jitter;
  const float cy = 0.5f + (Rand(wx, iy, seed + 7) - 0.5f) * jitter;
  return {x - static_cast<float>(ix) - cx, y - static_cast<float>(iy) - cy, Rand(wx, iy, seed + 13), wx, iy};
}

Mark PatternAt(const WaferConeStyle& s, float u, float v) {
  const float ru = std::max(1.0f, std::round(s.repeat.x)), rv = std::max(1.0f, s.repeat.y);
  const int period = static_cast<int>(ru);
  const float x = u * ru, y = v * rv;
  const int colours = static_cast<int>(s.colors.size());
  switch (s.pattern) {
    case ConePattern::Waffle: {
      const float d = std::min(ToWhole(x + y), ToWhole(x - y));
      return {Ridge(d, 0.08f), -1, 0.88f + 0.12f * Smooth(0.13f, 0.34f, d)};
    }
    case ConePattern::Grid: {
      const float d = std::min(ToWhole(x), ToWhole(y));
      return {Ridge(d, 0.08f), -1, 0.86f + 0.14f * Smooth(0.13f, 0.34f, d)};
    }
    case ConePattern::Ribs: {
      const float c = 0.5f + 0.5f * std::cos(kTau * x);
      return {Smooth(0.35f, 0.95f, c), -1, 1};
    }
    case ConePattern::Stripes:
    case ConePattern::Spiral:
    case ConePattern::Zigzag: {
      float t = y;
      if (s.pattern == ConePattern::Spiral) t = x + y;
      if (s.pattern == ConePattern::Zigzag) t = y + 0.6f * std::fabs(Frac(x) * 2 - 1);
      const int band = static_cast<int>(std::floor(t));
      // With colours every band is a mark in the next colour; without, base and mark alternate.
      if (colours > 0) return {1, Mod(band, colours), 1};
      return {static_cast<float>(Mod(band, 2)), -1, 1};
    }
    case ConePattern::Dots: {
      const float row = std::floor(y);
      const float ox = Mod(static_cast<int>(row), 2) ? 0.5f : 0.0f;
      const float dx = ToWhole(x + ox - 0.5f), dy = Frac(y) - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const int cell = static_cast<int>(std::floor(x + ox)) + static_cast<int>(row) * 7;
      return {1 - Smooth(0.22f, 0.27f, d), colours > 0 ? Mod(cell, colours) : -1, 1};
    }
    case ConePattern::Checker: {
      const int k = static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y));
      return {static_cast<float>(Mod(k, 2)), -1, 1};
    }
    case ConePattern::Honeycomb: {
      // Two offset grids of hexagon centres; the nearer centre owns the texel.
      const float h = 1.7320508f;
      auto local = [&](float px, float py, float& ax, float& ay) {
        ax = px - std::floor(px) - 0.5f;
        ay = py / h - std::floor(py / h) - 0.5f;
        ay *= h;
      };
      float ax, ay, bx, by;
      local(x, y * h, ax, ay);
      local(x - 0.5f, y * h - h * 0.5f, bx, by);
      const bool a = ax * ax + ay * ay < bx * bx + by * by;
      const float gx = std::fabs(a ? ax : bx), gy = std::fabs(a ? ay : by);
      const float edge = std::max(gx, gx * 0.5f + gy * 0.8660254f);  // 0.5 on the hexagon's side
      return {1 - Smooth(0.40f, 0.45f, edge), -1, 0.88f + 0.12f * Smooth(0.43f, 0.2f, edge)};
    }
    case ConePattern::Galaxy: {
      // Stars on clouds: the clouds are the extra colours, the stars the pattern colour.
      const Cell c = ScatterCell(x, y, period, s.seed, 0.7f);
      const float size = 0.05f + 0.1f * c.r * c.r;
      const float d = std::sqrt(c.dx * c.dx + c.dy * c.dy);
      const float twinkle = std::max(0.0f, 1 - (std::fabs(c.dx) + std::fabs(c.dy) * 6) / (size * 3)) +
                            std::max(0.0f, 1 - (std::fabs(c.dy) + std::fabs(c.dx) * 6) / (size * 3));
      const float star = c.r > 0.35f ? std::max(1 - Smooth(size * 0.5f, size, d), std::min(1.0f, twinkle)) : 0;
      return {star, -1, 1};
    }
    case ConePattern::Marble: {
      const float n = Fbm(u, v, 3, s.seed);
      const float vein = std::fabs(std::sin((x + y) * Mathf::PI + n * 9));
      const float m = 1 - Smooth(0.0f, 0.16f, vein);
      const float fine = 1 - Smooth(0.0f, 0.07f, std::fabs(std::sin((x - y * 0.7f) * Mathf::PI * 2 + n * 14)));
      return {std::max(m, fine * 0.55f), m >= fine * 0.55f ? -1 : 0, 1};
    }
    case ConePattern::Crackle: {
      // The edges between the cells of a scatter: cracks in a crust.
      float f1 = 9, f2 = 9;
      const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const int cx = ix + i, cy = iy + j;
          const float px = static_cast<float>(cx) + 0.15f + 0.7f * Rand(Mod(cx, period), cy, s.seed);
          const float py = static_cast<float>(cy) + 0.15f + 0.7f * Rand(Mod(cx, period), cy, s.seed + 5);
          const float d = std::hypot(x - px, (y - py));
          if (d < f1) {
            f2 = f1;
            f1 = d;
          } else if (d < f2) {
            f2 = d;
          }
        }
      return {1 - Smooth(0.03f, 0.09f, f2 - f1), -1, 0.8f + 0.2f * Smooth(0.0f, 0.5f, f2 - f1)};
    }
    case ConePattern::Blossoms:
    case ConePattern::Stars: {
      const Cell c = ScatterCell(x, y, period, s.seed, 0.35f);
      const float d = std::sqrt(c.dx * c.dx + c.dy * c.dy);
      const float a = std::atan2(c.dy, c.dx) + c.r * kTau;
      if (s.pattern == ConePattern::Blossoms) {
        const float petal = 0.32f * (0.55f + 0.45f * std::fabs(std::cos(2.5f * a)));
        const float heart = 1 - Smooth(0.06f, 0.09f, d);
        if (heart > 0.5f && colours > 0) return {1, 0, 1};
        return {1 - Smooth(petal - 0.03f, petal, d), -1, 1};
      }
      const float spike = std::pow(0.5f + 0.5f * std::cos(5 * a), 3.0f);
      const float edge = 0.13f + 0.17f * spike;
      return {c.r > 0.3f ? 1 - Smooth(edge - 0.025f, edge, d) : 0, -1, 1};
    }
    case ConePattern::Plain:
      return {0, -1, 1};
  }
  return {};
}

Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// The base at height v: the wafer colour, running through the gradient's colours up to
// the rim when there is one; the tip's row is the wafer colour exactly.
Color BaseAt(const WaferConeStyle& s, float rowFraction) {
  if (s.gradient.empty()) return s.wafer;
  const float t = std::clamp(rowFraction, 0.0f, 1.0f) * static_cast<float>(s.gradient.size());
  const std::size_t k = std::min(static_cast<std::size_t>(t), s.gradient.size() - 1);
  const Color from = k == 0 ? s.wafer : s.gradient[k - 1];
  return Lerp(from, s.gradient[k], Smooth(0, 1, t - static_cast<float>(k)));
}

}  // namespace

ConeWallPaint PaintConeWall(const WaferConeStyle& s, int width, int height) {
  ConeWallPaint out;
  out.albedo = std::make_shared<Texture2D>(width, height);
  if (s.glow > 0) out.glow = std::make_shared<Texture2D>(width, height, Color::black());
  const float ru = std::max(1.0f, std::round(s.repeat.x));
  const int speckleColumns = static_cast<int>(ru) * 9;
  for (int py = 0; py < height; ++py) {
    const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(height);
    const Color base = BaseAt(s, height > 1 ? static_cast<float>(py) / static_cast<float>(height - 1) : 0);
    for (int px = 0; px < width; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(width);
      Mark m = PatternAt(s, u, v);
      // Marks take the pattern colour, or the extra colour the pattern names.
      const Color mark = m.colour >= 0 && !s.colors.empty()
                             ? s.colors[static_cast<std::size_t>(m.colour) % s.colors.size()]
                             : s.ridge;
      Color c = base;
      if (m.shade < 1) c = Color(base.r * m.shade, base.g * m.shade, base.b * m.shade, base.a);
      if (s.pattern == ConePattern::Galaxy && !s.colors.empty()) {
        // Clouds drift across the dark: each extra colour a veil of its own.
        for (std::size_t k = 0; k < s.colors.size(); ++k) {
          const float n = Fbm(u, v, 2 + static_cast<int>(k), s.seed + 31 * static_cast<std::uint32_t>(k + 1));
          c = Lerp(c, s.colors[k], 0.75f * Smooth(0.48f, 0.78f, n));
        }
      }
      if (m.amount > 0) c = m.amount >= 1 ? mark : Lerp(c, mark, m.amount);
      if (!s.speckles.empty()) {
        const Cell cell = ScatterCell(u * static_cast<float>(speckleColumns), v * static_cast<float>(speckleColumns) * 0.5f,
                                      speckleColumns, s.seed + 101, 0.6f);
        const float d = std::hypot(cell.dx, cell.dy * 1.6f);
        if (cell.r > 0.55f && d < 0.16f + 0.1f * cell.r)
          c = s.speckles[static_cast<std::size_t>(Hash(cell.ix, cell.iy, s.seed + 3) % s.speckles.size())];
      }
      c.a = 1;
      out.albedo->SetPixel(px, py, c);
      if (out.glow && m.amount > 0) {
        const float g = std::clamp(s.glow, 0.0f, 1.0f) * m.amount;
        out.glow->SetPixel(px, py, Color(mark.r * g, mark.g * g, mark.b * g, 1));
      }
    }
  }
  return out;
}

}  // namespace ss
