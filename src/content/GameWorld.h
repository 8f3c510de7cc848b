#pragma once
// Shared pieces of the game scene's 3D builders.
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

}  // namespace ss::gameworld
