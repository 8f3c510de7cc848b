#pragma once
// The game scene's palette, layers and the places every screen agrees on. Colours are the
// art direction's; layouts are in reference pixels of the 1080 × 1920 canvas.
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ss::look {

// --- palette ---
inline const Color kSky = Color::Hex("FFD9E6");
inline const Color kCream = Color::Hex("FFF5E1");
inline const Color kCounterTop = Color::Hex("FFFFFF");
inline const Color kCounterFront = Color::Hex("A8E6CF");
inline const Color kWall = Color::Hex("FFF0F5");
inline const Color kAwning = Color::Hex("FF8FA3");
inline const Color kPrimary = Color::Hex("FF6F61");
inline const Color kPrimaryPressed = Color::Hex("E85A4F");
inline const Color kSecondary = Color::Hex("4FC3F7");
inline const Color kMoney = Color::Hex("FFC93C");
inline const Color kGem = Color::Hex("7C4DFF");
inline const Color kGemHighlight = Color::Hex("00E5FF");
inline const Color kTextOnLight = Color::Hex("5D4037");
inline const Color kTextShadow = Color::Hex("00000033");
inline const Color kCard = Color::white();
inline const Color kSoftShadow = Color(0, 0, 0, 0.14f);
inline const Color kDim = Color(0.18f, 0.1f, 0.14f, 0.55f);

// --- layers (bit n of a camera's culling mask) ---
// Cones and decorations stay on the default layer and the cream strands on the
// dispenser's own, so the cameras that film the creation can leave the shop out.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kStrandLayer = 8;  // CreamDispenser::kStrandLayer
inline constexpr int kStudioLayer = 9;  // the off-screen target studio
inline constexpr int kSetLayer = 10;    // the shop, the counter, the machine, customers
inline constexpr unsigned LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }
// What the pictures of the finished ice cream show: the cone, its cream, decorations.
inline constexpr unsigned kCreationMask = LayerBit(kDefaultLayer) | LayerBit(kStrandLayer);

// --- world ---
// The cone's rim is at the origin and the cream starts on it; its tip and the counter
// are below.
inline constexpr float kConeRimRadius = 4.0f;
inline constexpr float kConeDepth = 10.4f;
inline constexpr float kCounterTopY = -kConeDepth - 0.6f;
inline constexpr float kDispenserY = 0.2f;

// --- canvas ---
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
// The pour-button bar along the bottom: three slots 330 apart, buttons 260 across.
inline constexpr float kPourBarBottom = 40;
inline constexpr float kPourBarHeight = 420;
inline constexpr float kPourSlotSpacing = 330;
inline constexpr float kPourButtonSize = 260;
// How far above the bar's middle the slots sit (their names go under them).
inline constexpr float kPourSlotRaise = 60;
// Centre of pour button i raised `upHeight` in its slot, on a 1080 × 1920 canvas from the
// top-left corner, y down: where a finger or a replay presses it.
inline Vector2 PourButtonCentre(int i, float upHeight) {
  return {kCanvasWidth * 0.5f + kPourSlotSpacing * static_cast<float>(i - 1),
          kCanvasHeight - kPourBarBottom - kPourBarHeight * 0.5f - kPourSlotRaise - upHeight};
}
// Draw order of the canvases: the counters and effects draw over every panel.
inline constexpr int kMainCanvasOrder = 0;
inline constexpr int kCounterCanvasOrder = 2;
inline constexpr int kEffectsCanvasOrder = 3;

}  // namespace ss::look
