#pragma once
// Procedural meshes for content (wafer cones, customers, shop dressing). All have
// normals and uv and wind their front faces clockwise as seen from outside, like every
// mesh of the game: for a front triangle (a, b, c), (b − a) × (c − a) points outwards.
// Lathes and spheres are quad meshes (drawn as (a, b, c) + (a, c, d)).
#include <vector>

#include "platform/render/Mesh.h"

namespace ss::Primitives {

// Rotates a profile of (radius, height) points around the y axis. The outside is on the
// right of the profile's direction of travel: walk it upwards for an outer wall,
// downwards for an inner one. A point given twice makes a sharp crease there (a cone's
// rim); elsewhere normals are smooth. uv: u = angle / 360°, v = length along the
// profile from its start, 0 to 1. The seam vertex is repeated for the texture.
MeshPtr Lathe(const std::vector<Vector2>& profile, int segments = 32, const char* name = "Lathe");
// Centred on the origin.
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along y, total height includes both caps.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
// Along y, with flat capped ends.
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Six quad faces with their own normals; uv covers each face.
MeshPtr Box(Vector3 size = Vector3::one());
// A single quad in the xy plane, its front facing −z (towards a camera looking along +z).
MeshPtr Quad(float width = 1.0f, float height = 1.0f);

}  // namespace ss::Primitives
