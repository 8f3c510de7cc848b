// Our cream skin builder as a small WebAssembly module for the peer comparison in
// tube.mjs: the same CreamSkinBuilder the game runs, over a polyline the caller writes
// into memory the module keeps, rebuilt into the lists of the previous build. Built by
// bench/peer/build-skin-wasm into build/bench-wasm.
//
//   id = ss_skin_case(n, sides)       a strand of n points (one builder per case)
//   ss_skin_points(id)                its n * 3 floats, for the caller to fill
//   ss_skin_build(id)                 one rebuild; returns the vertex count (0: nothing built)
//   ss_skin_positions(id) / ss_skin_normals(id)   the last build's floats, 3 per vertex
#include <emscripten/emscripten.h>

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "skin/CreamSkinBuilder.h"

namespace {

struct Case {
  std::vector<ss::Vector3> points;
  ss::CreamSkinBuilder builder;
  ss::CreamSkinShape shape;
  ss::Matrix4x4 localToWorld, worldToLocal;
  ss::MeshPtr mesh;
};

std::vector<std::unique_ptr<Case>> gCases;

Case* Get(int id) { return id >= 0 && id < static_cast<int>(gCases.size()) ? gCases[id].get() : nullptr; }

}  // namespace

extern "C" {

// -1 when n or sides are out of bounds.
EMSCRIPTEN_KEEPALIVE int ss_skin_case(int n, int sides) {
  if (n < 2 || n > (1 << 20) || sides < 3 || sides > ss::CircularRing::kMaxSides) return -1;
  auto c = std::make_unique<Case>();
  c->points.resize(static_cast<std::size_t>(n));
  c->shape.sides = sides;
  c->shape.radius = 0.075f;
  // The strand object's matrix of the native benchmark.
  c->localToWorld = ss::Matrix4x4::TRS({0, 0.5f, 0}, ss::Quaternion::identity(), ss::Vector3::one());
  c->worldToLocal = c->localToWorld.inverse();
  gCases.push_back(std::move(c));
  return static_cast<int>(gCases.size()) - 1;
}

EMSCRIPTEN_KEEPALIVE float* ss_skin_points(int id) {
  Case* c = Get(id);
  return c ? &c->points.data()->x : nullptr;
}

EMSCRIPTEN_KEEPALIVE int ss_skin_build(int id) {
  Case* c = Get(id);
  if (!c) return 0;
  c->mesh = c->builder.Generate(c->shape, c->points, c->localToWorld, c->worldToLocal, std::move(c->mesh));
  return c->mesh ? c->mesh->vertexCount() : 0;
}

EMSCRIPTEN_KEEPALIVE const float* ss_skin_positions(int id) {
  Case* c = Get(id);
  return c && c->mesh ? &c->mesh->vertices().data()->x : nullptr;
}

EMSCRIPTEN_KEEPALIVE const float* ss_skin_normals(int id) {
  Case* c = Get(id);
  return c && c->mesh ? &c->mesh->normals().data()->x : nullptr;
}
}
