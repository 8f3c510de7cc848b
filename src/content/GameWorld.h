#pragma once
// Shared pieces of the 3D builders of the scenes that show the shop (the game, pour-demo).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ss::gameworld {

// A mesh in one colour, with a material of its own.
GameObject* Model(const std::string& name, MeshPtr mesh, Color color, GameObject* parent = nullptr,
                  ShaderKind shader = ShaderKind::Standard);

// Warm key from the upper left over a cool ambient; together they stay near 1.2 so the
// pastel cream keeps its colour instead of burning out on the lit side.
void BuildKeyLight();

// The sky behind everything: a quad `distance` in front of `eye`, square to it so the
// gradient (sky to cream, top to bottom) runs straight down the screen, tall enough for
// a field of view of `fieldOfView` degrees; unlit so its colours are the palette's own.
GameObject* BuildSkyQuad(const std::string& name, const Transform& eye, float fieldOfView, float distance);

// The cone's stand on the counter (a small cup on a foot, so the cone does not balance on
// its tip) and the soft shadow that grounds it, under `parent`.
void BuildConeStand(GameObject* parent);

}  // namespace ss::gameworld
