#pragma once
// Wafer cones built from code: a lathed wall wearing a waffle texture, a rolled rim and
// a shallow well under the cream. Every cone style is these three pieces in its own
// colours, so a cone stays recognisable in a small picture whatever it is dyed.
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace ss {

struct WaferConeStyle {
  Color wafer = Color(0.96f, 0.78f, 0.5f);  // the cells between the ridges
  Color ridge = Color(0.78f, 0.55f, 0.3f);  // the baked ridges of the waffle
  Color rim = Color::Hex("E9B979");         // the rolled lip, lighter where it catches the light
  float rimRadius = 4.0f;                   // outer radius of the wall at the top, y = 0
  float depth = 10.4f;                      // from the rim down to the tip
};

// A square waffle tile: light cells between darker diagonal ridges; it repeats both ways.
TexturePtr WaffleTexture(Color wafer = Color(0.96f, 0.78f, 0.5f), Color ridge = Color(0.78f, 0.55f, 0.3f));

// The cone with its rim at the parent's y = 0 and its tip at y = −depth; its pieces are
// children of the returned object.
GameObject* BuildWaferCone(const char* name, const WaferConeStyle& style, GameObject* parent = nullptr);

}  // namespace ss
